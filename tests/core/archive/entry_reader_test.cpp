#include "archive/archive.h"

#include "archive/entry_buffers.h"
#include "plugin_fixture.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace tavi {
namespace {

using namespace tavi::testing;

// Every step-th byte random, the others 'a'.
std::string mixed_bytes(std::size_t size, std::size_t step) {
  std::mt19937 random(7);
  std::string bytes(size, 'a');
  for (std::size_t i = 0; i < size; i += step) bytes[i] = static_cast<char>(random());
  return bytes;
}

TEST(EntryReader, UnpacksEveryMethodTheReaderKnows) {
  const std::string bytes = mixed_bytes(3 << 20, 3);  // larger than the pieces it is read in
  for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_BZIP2}) {
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    write_zip(zip, {{"Plug.vst3/big.bin", bytes, 0, method}, {"Plug.vst3/empty.txt", "", 0, method}});
    ASSERT_TRUE(extract_archive(zip, target)) << method;
    EXPECT_EQ(read_file(target / "Plug.vst3" / "big.bin"), bytes) << method;
    EXPECT_EQ(fs::file_size(target / "Plug.vst3" / "empty.txt"), 0u) << method;
  }
}

// The inflater may take in the last of an entry's data while the piece it fills is full,
// holding output back; with fixed codes that happens at some last bytes of a piece's size.
TEST(EntryReader, UnpacksADeflatedEntryWhoseDataEndsAsAPieceFills) {
  std::mt19937 random(11);
  std::string bytes = mixed_bytes(EntryBuffers::piece_size + 1, 3);
  for (int variant = 0; variant < 16; ++variant) {
    for (std::size_t i = bytes.size() - 8; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    write_deflated_zip(zip, "Plug.vst3/a.bin", raw_deflate(bytes, Z_FIXED), bytes);
    Status status = extract_archive(zip, target);
    ASSERT_TRUE(status) << "variant " << variant << ": " << status.error().message();
    EXPECT_EQ(read_file(target / "Plug.vst3" / "a.bin"), bytes) << "variant " << variant;
  }
}

// Ends the test program when an unpack does not end: a reader that misses the end of a
// deflate stream loops without one, and ctest would wait for its time-out.
class UnpackDeadline {
public:
  UnpackDeadline(const char* what, unsigned seconds) {
    std::snprintf(message_, sizeof message_, "The unpack did not end within %u s: %s\n", seconds, what);
    std::signal(SIGALRM, &expired);
    ::alarm(seconds);
  }
  ~UnpackDeadline() { ::alarm(0); }
  UnpackDeadline(const UnpackDeadline&) = delete;
  UnpackDeadline& operator=(const UnpackDeadline&) = delete;

private:
  static void expired(int) {
    if (::write(STDERR_FILENO, message_, std::strlen(message_)) < 0) std::_Exit(2);
    std::_Exit(1);
  }
  static inline char message_[256] = "";
};

// A deflated entry ends where its deflate stream ends: bytes after it, a second stream
// too, are not the entry's, and its CRC-32 then decides.
TEST(EntryReader, ADeflatedEntryEndsWhereItsStreamEnds) {
  const std::string first = mixed_bytes(5000, 3), second = mixed_bytes(3000, 2);
  struct Case {
    const char* what;
    std::string data;      // the entry's compressed bytes
    std::string declared;  // the bytes whose CRC-32 and size the archive gives
    std::optional<std::string> refusal;
  } cases[] = {
      {"bytes after the stream", raw_deflate(first) + "not deflate data", first, std::nullopt},
      {"a second stream, the first one's CRC-32", raw_deflate(first) + raw_deflate(second), first, std::nullopt},
      {"a second stream, the CRC-32 of both", raw_deflate(first) + raw_deflate(second), first + second, "CRC error"},
  };
  for (const auto& [what, data, declared, refusal] : cases) {
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    write_deflated_zip(zip, "Plug.vst3/a.bin", data, declared);
    Status status = success();
    {
      UnpackDeadline deadline(what, 10);
      status = extract_archive(zip, target);
    }
    if (refusal) {
      ASSERT_FALSE(status) << what;
      EXPECT_EQ(status.error().message(), *refusal) << what;
    } else {
      ASSERT_TRUE(status) << what << ": " << status.error().message();
      EXPECT_EQ(read_file(target / "Plug.vst3" / "a.bin"), first) << what;
    }
  }
}

TEST(EntryReader, ADamagedOrEncryptedEntryIsTheReadersFailure) {
  struct Case {
    const char* what;
    zip_int32_t method;
    const char* password;
    unsigned char mask;  // flipped in the entry's data
    std::size_t at;
    std::string message;
  } cases[] = {
      {"stored, a byte changed", ZIP_CM_STORE, nullptr, 0x01, 1000, "CRC error"},
      {"deflated, a byte changed", ZIP_CM_DEFLATE, nullptr, 0x01, 1000, "CRC error"},
      {"deflated, a block of no known type", ZIP_CM_DEFLATE, nullptr, 0x06, 0, "Zlib error: data error"},
      {"bzip2, a byte changed", ZIP_CM_BZIP2, nullptr, 0x01, 1000, "Compressed data invalid"},
      {"encrypted", ZIP_CM_DEFLATE, "secret", 0, 0, "No password provided"},
  };
  for (const auto& [what, method, password, mask, at, message] : cases) {
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    ZipEntry entry{"Plug.vst3/a.bin", mixed_bytes(4096, 1), 0, method};  // deflate stores it as it is
    entry.password = password;
    write_zip(zip, {entry});
    if (mask) flip_entry_bits(zip, entry.name, at, mask);
    Status status = extract_archive(zip, target);
    ASSERT_FALSE(status) << what;
    EXPECT_EQ(status.error().message(), message) << what;
  }
}

}  // namespace
}  // namespace tavi
