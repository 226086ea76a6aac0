#pragma once

#include "os_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Helpers of the platform tests on Linux and on Windows.
namespace tavi::platform::testing {

// A fresh folder in the user's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

// Polls until the file exists and holds something (a program started without waiting
// writes it), at most 10 s.
bool wait_for_file(const std::filesystem::path& path);

// Fails the test with the system's text unless the operation succeeded.
void expect_done(const OsStatus& status);

// The value, or a failure of the test with the system's text (and an empty value).
template <class T>
T value_of(const OsResult<T>& result) {
  if (auto* error = std::get_if<OsError>(&result)) ADD_FAILURE() << error->text;
  return std::holds_alternative<T>(result) ? std::get<T>(result) : T{};
}

}  // namespace tavi::platform::testing
