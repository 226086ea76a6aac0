#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "os_error.h"

namespace tavi::platform::testing {

// A fresh folder of the test's own, removed with everything in it at the end.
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

// Sets (or, with nothing, unsets) an environment variable for the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);
// A shell script with the executable bit set.
void write_script(const std::filesystem::path& path, const std::string& body);

// A script body that writes its arguments, one a line, to the file in one step.
std::string record_arguments(const std::filesystem::path& record);

// Puts a folder of fake programs in front of PATH for the scope.
class FakePrograms {
 public:
  FakePrograms();
  void add(const std::string& name, const std::string& body) { write_script(folder_ / name, body); }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  ScopedVariable path_;
};

// The standard output of a shell command line.
std::string run_command(const std::string& command);

// Fails the test with the system's text unless the operation succeeded.
void expect_done(const OsStatus& status);

// Polls until the file exists (a program started without waiting writes it), at most 10 s.
bool wait_for_file(const std::filesystem::path& path);

}  // namespace tavi::platform::testing
