/*
 * Environment, script and process helpers for the tests. A scoped variable keeps the old value and
 * puts it back, and the fake programs build on that: scripts written into a temporary folder
 * shadow the real ones while PATH starts with that folder.
 */
#include "posix_test_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavi::platform::testing {
namespace fs = std::filesystem;

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value)
    : name_(name) {
  // Copied at once, since the setenv below may invalidate the pointer from getenv.
  if (const char* old = std::getenv(name)) saved_ = old;
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

ScopedVariable::~ScopedVariable() {
  if (saved_) {
    setenv(name_.c_str(), saved_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

void write_script(const fs::path& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body + "\n");
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

std::string record_arguments(const fs::path& record) {
  // The rename within one folder means a test polling for the record never reads it half written.
  const std::string partial = "'" + record.string() + ".partial'";
  return "printf '%s\\n' \"$@\" > " + partial + " && mv " + partial + " '" + record.string() + "'";
}

// The folder is declared before the variable, so it exists when PATH is built and outlives PATH's
// restoring.
FakePrograms::FakePrograms()
    : path_("PATH", folder_.path().string() + ":" +
                        (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {}

std::string run_command(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 256> buffer{};
  while (std::size_t got = fread(buffer.data(), 1, buffer.size(), pipe.get())) {
    output.append(buffer.data(), got);
  }
  return output;
}

}  // namespace tavi::platform::testing
