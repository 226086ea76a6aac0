/*
 * Passes bytes from the adding thread to a writing thread through a fixed set of blocks. add()
 * fills current_ and queues it when full; write_blocks() hashes and writes each block, then
 * returns it to free_. The mutex guards both lists, closing_ and error_, while changed_ wakes
 * either side; current_ belongs to the adding thread alone.
 */
#include "plugins/hashed_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavi {
namespace {

// Bytes arrive at most four blocks ahead of the file, so a failed write ends the
// transfer within 512 KiB of it.
constexpr std::size_t block_size = std::size_t(128) << 10;
constexpr std::size_t block_count = 4;

}  // namespace

HashedFileWriter::HashedFileWriter(std::FILE* file) : file_(file) {
  std::setvbuf(file_, nullptr, _IONBF, 0);  // whole blocks go to the system as they are
  for (std::size_t i = 0; i < block_count; ++i) free_.push_back(Block{std::make_unique<char[]>(block_size)});
  thread_ = std::thread([this] { write_blocks(); });
}

HashedFileWriter::~HashedFileWriter() { stop(); }

bool HashedFileWriter::add(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!current_.bytes) {
      std::unique_lock lock(mutex_);
      // With all the blocks queued or being written, the caller waits here, which bounds the
      // memory.
      changed_.wait(lock, [&] { return !free_.empty() || error_; });
      if (error_) return false;
      current_ = std::move(free_.back());
      free_.pop_back();
    }
    const std::size_t taken = std::min(bytes.size(), block_size - current_.size);
    std::memcpy(current_.bytes.get() + current_.size, bytes.data(), taken);
    current_.size += taken;
    bytes.remove_prefix(taken);
    if (current_.size == block_size) submit_current();
  }
  std::lock_guard lock(mutex_);
  return !error_;
}

std::variant<std::error_code, Sha256::Digest> HashedFileWriter::finish() {
  // The last block is usually part full and would otherwise never be queued.
  if (current_.size > 0) submit_current();
  stop();
  // The thread has been joined, so error_ and digest_ are read without the mutex.
  if (error_) return error_;
  return digest_.finish();
}

void HashedFileWriter::submit_current() {
  std::lock_guard lock(mutex_);
  full_.push_back(std::move(current_));
  current_ = Block{};
  changed_.notify_all();
}

void HashedFileWriter::write_blocks() {
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !full_.empty() || closing_; });
    // Woken with nothing queued means closing_, so blocks queued before stop() are still handled.
    if (full_.empty()) return;
    Block block = std::move(full_.front());
    full_.pop_front();
    // After a failure blocks are only recycled, not written, so add() never waits forever.
    const bool failed = static_cast<bool>(error_);
    lock.unlock();
    std::error_code error;
    if (!failed) {
      digest_.update(std::string_view(block.bytes.get(), block.size));
      if (std::fwrite(block.bytes.get(), 1, block.size, file_) != block.size) {
        error = std::error_code(errno != 0 ? errno : EIO, std::system_category());
      }
    }
    lock.lock();
    if (error) error_ = error;
    block.size = 0;
    free_.push_back(std::move(block));
    changed_.notify_all();
  }
}

void HashedFileWriter::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  thread_.join();
}

}  // namespace tavi
