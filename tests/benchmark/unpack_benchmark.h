#pragma once

// Unpacking an archive that holds a plug-in binary of that many megabytes of random bytes,
// stored and deflated, run that many times beside bsdtar -xf of the same archive; prints
// the medians.
int unpack_benchmark(int megabytes, int runs);
