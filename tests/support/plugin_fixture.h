/*
 * Gives a test a private directory tree, points environment variables at it and undoes both at the
 * end. PluginFolders joins a TempFolder with two ScopedVariables, and the free functions write
 * files and bundles into such a tree. The clean-up lives in destructors, so it also runs when a
 * test returns early. The environment belongs to the whole process, so objects that set the same
 * variable must be nested, not overlap.
 */
#pragma once

// Folders for the plug-in tests: a private VST3 folder and temporary folder per test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace tavi::testing {

namespace fs = std::filesystem;

inline void write_file(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string module_info_json(const std::string& name, const std::string& version,
                                    const std::string& vendor = "QUILLON FOX") {
  // The commas before the closing braces are not strict JSON, so a reader has to accept them. The
  // arguments go in unescaped: a quote or backslash in one changes the JSON around it.
  return R"({"Name": ")" + name + R"(", "Version": ")" + version +
         R"(", "Factory Info": {"Vendor": ")" + vendor + R"(", "URL": "https://tavilab.com",},})";
}

// A bundle folder with its module description.
inline fs::path write_bundle(const fs::path& bundle, const std::string& module_info) {
  write_file(bundle / "Contents" / "Resources" / "moduleinfo.json", module_info);
  write_file(bundle / "Contents" / "x86_64-linux" / "plugin.so", "binary");
  return bundle;
}

class ScopedVariable {
public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    // Copied before setenv, which may invalidate the pointer getenv gave. An empty old_ means the
    // variable was unset, which differs from set to an empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
  // Only the pointer is kept, so the name must outlive this object; a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
public:
  TempFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("tavi-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(path_);
    // Resolves links in the temporary folder's path, so it compares equal to paths that were made
    // canonical. The folder has to exist by now.
    path_ = fs::canonical(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // A test may have taken away the owner's rights to this folder, which would stop the removal.
    // Errors are ignored because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// The VST3 folder and the temporary folder of one test, through the variables the hub reads.
class PluginFolders {
public:
  // The order of the members counts: root_ is made while TMPDIR still has its old value, and the
  // variables are put back before root_ is removed.
  PluginFolders()
      : common_(root_.path() / "Common Files"),
        temp_(root_.path() / "tmp"),
        common_variable_("CommonProgramW6432", common_.string()),
        temp_variable_("TMPDIR", temp_.string()) {
    fs::create_directories(vst3());
    fs::create_directories(temp_);
  }
  fs::path vst3() const { return common_ / "VST3"; }
  fs::path maker() const { return vst3() / "Tavilab"; }
  const fs::path& temp() const { return temp_; }

private:
  TempFolder root_;
  fs::path common_;
  fs::path temp_;
  ScopedVariable common_variable_;
  ScopedVariable temp_variable_;
};

}  // namespace tavi::testing
