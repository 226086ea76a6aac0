/*
 * Temporary folders, whole-file reading and writing, and the polling that tests of started
 * programs need.
 */
#include "test_support.h"

#include "folders.h"

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace tavi::platform::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device random;
  // False means the name is taken, so another number is drawn; other failures throw.
  do {
    path_ = temporary_folder() / ("platform-test-" + std::to_string(random()));
  } while (!fs::create_directory(path_));
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // A test may have taken rights away from the folder; errors are ignored because a destructor
  // must not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// A file that can't be opened reads as empty text.
std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

bool wait_for_file(const fs::path& path) {
  for (int i = 0; i < 1000; ++i) {
    // A file can exist before its first byte is written, so emptiness counts as not ready.
    if (fs::exists(path) && !read_file(path).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void expect_done(const OsStatus& status) {
  if (auto* error = std::get_if<OsError>(&status)) ADD_FAILURE() << error->text;
}

}  // namespace tavi::platform::testing
