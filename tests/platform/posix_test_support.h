#pragma once

#include "test_support.h"

#include <filesystem>
#include <optional>
#include <string>

// Helpers of the Linux platform tests: variables, scripts and stand-in programs.
namespace tavi::platform::testing {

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

// A shell script with the executable bit set.
void write_script(const std::filesystem::path& path, const std::string& body);

// A script body that writes its arguments, one a line, to the file in one step.
std::string record_arguments(const std::filesystem::path& record);

// Puts a folder of stand-in programs in front of PATH for the scope.
class FakePrograms {
 public:
  FakePrograms();
  void add(const std::string& name, const std::string& body) { write_script(folder_ / name, body); }

 private:
  TempFolder folder_;
  ScopedVariable path_;
};

// The standard output of a shell command line.
std::string run_command(const std::string& command);

}  // namespace tavi::platform::testing
