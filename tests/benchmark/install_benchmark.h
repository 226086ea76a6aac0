#pragma once

// The install of an archive of that many megabytes from the local service, run that many
// times: the page call "install" as a whole, its phases driven one by one, and the fast
// tools doing the same work one after another; prints the medians.
int install_benchmark(int megabytes, int runs);
