#pragma once

#include "base/digest.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace tavi {

// Hashes bytes and writes them to a file on a thread of its own, in large blocks, so
// that the bytes keep arriving meanwhile. The file gets exactly the bytes hashed, in the
// order added; memory stays at a few blocks.
class HashedFileWriter {
public:
  // The file is freshly opened and stays the caller's to flush and close.
  explicit HashedFileWriter(std::FILE* file);
  ~HashedFileWriter();
  HashedFileWriter(const HashedFileWriter&) = delete;
  HashedFileWriter& operator=(const HashedFileWriter&) = delete;

  // Queues a copy of the bytes; false once a write has failed.
  bool add(std::string_view bytes);

  // Writes what is queued and waits for it: the first write error, or the SHA-256 of
  // every byte added.
  std::variant<std::error_code, Sha256::Digest> finish();

private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };

  void submit_current();
  void write_blocks();
  void stop();

  std::FILE* file_;
  Sha256 digest_;
  Block current_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Block> free_;  // empty blocks to fill
  std::deque<Block> full_;   // filled blocks, oldest first
  bool closing_ = false;
  std::error_code error_;
  std::thread thread_;
};

}  // namespace tavi
