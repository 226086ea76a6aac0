/*
 * Checks what the program writes to the current user's registry: its path, the tavihub link scheme
 * and the Run value for opening at login. The tests call the program's functions and read the raw
 * values back, or plant values and ask open_at_login_enabled() about them. They work on the real
 * keys of the user running them, so an actual registration of the hub is lost.
 */
#include "desktop_integration.h"
#include "test_support.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <optional>

namespace tavi::platform {
namespace {

constexpr const wchar_t* run_key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct Value {
  DWORD type;
  std::wstring data;
  friend bool operator==(const Value&, const Value&) = default;
};

// GoogleTest finds this by its name and uses it in failure messages; the wide text goes through
// PrintToString because a narrow stream does not print it as text.
void PrintTo(const Value& value, std::ostream* out) {
  *out << "type " << value.type << " \"" << ::testing::PrintToString(value.data) << "\"";
}

// Asks for the size first and then for the data. A null name means the default value of the key,
// and RRF_NOEXPAND keeps variables such as %ProgramFiles% as they are stored.
std::optional<Value> read_value(const wchar_t* subkey, const wchar_t* name) {
  DWORD type = 0, bytes = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, subkey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                   &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
  RegGetValueW(HKEY_CURRENT_USER, subkey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
               &bytes);
  data.resize(bytes / sizeof(wchar_t));
  // Only one terminating null is taken off, so an empty string value gives empty data.
  if (!data.empty() && data.back() == L'\0') data.pop_back();
  return Value{type, data};
}

void write_raw_value(const wchar_t* subkey, const wchar_t* name, DWORD type, const void* data,
                     DWORD bytes) {
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, subkey, name, type, data, bytes), ERROR_SUCCESS);
}

// Each test starts and ends without the hub's keys and Run value.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  // The results are ignored because the keys may be missing. The Run key is shared with other
  // programs, so only the hub's own value is deleted there.
  static void clear() {
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tavilab");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\tavihub");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, run_key, L"Tavilab Hub");
  }
};

TEST_F(Registry, RegistersThePathAndTheLinkScheme) {
  // An older path is registered first to prove that the second call replaces it everywhere.
  testing::expect_done(register_program("C:\\Old\\tavilab-hub.exe"));
  testing::expect_done(register_program("C:\\Program Files\\Tavilab Hüb\\tavilab-hub.exe"));
  const std::wstring path = L"C:\\Program Files\\Tavilab H\u00fcb\\tavilab-hub.exe";
  EXPECT_EQ(read_value(L"Software\\Tavilab\\Hub", L"Path"), (Value{REG_SZ, path}));
  EXPECT_EQ(read_value(L"Software\\Classes\\tavihub", nullptr),
            (Value{REG_SZ, L"URL:Tavilab Hub"}));
  EXPECT_EQ(read_value(L"Software\\Classes\\tavihub", L"URL Protocol"), (Value{REG_SZ, L""}));
  // The quotes keep the path, which has spaces, and the link put in place of %1 as one argument
  // each.
  EXPECT_EQ(read_value(L"Software\\Classes\\tavihub\\shell\\open\\command", nullptr),
            (Value{REG_SZ, L"\"" + path + L"\" \"%1\""}));
  EXPECT_EQ(read_value(L"Software\\Classes\\tavihub\\DefaultIcon", nullptr),
            (Value{REG_SZ, L"\"" + path + L"\",0"}));
}

// Windows refuses a lasting key under a volatile one: the link scheme's subkeys fail,
// and every other value is still written.
TEST_F(Registry, ARefusedKeyLeavesTheOtherValuesWritten) {
  HKEY volatile_key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\tavihub", 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatile_key, nullptr),
            ERROR_SUCCESS);
  // Closing the handle leaves the key in place, so register_program() meets an existing volatile
  // key.
  RegCloseKey(volatile_key);

  auto status = register_program("C:\\Hub\\tavilab-hub.exe");
  ASSERT_TRUE(std::holds_alternative<OsError>(status));
  EXPECT_EQ(std::get<OsError>(status).code, ERROR_CHILD_MUST_BE_VOLATILE);
  EXPECT_TRUE(std::get<OsError>(status).text.ends_with(" (os error 1021)"));
  EXPECT_EQ(read_value(L"Software\\Tavilab\\Hub", L"Path"),
            (Value{REG_SZ, L"C:\\Hub\\tavilab-hub.exe"}));
  // This value sits directly in the volatile key, so it can be written; DefaultIcon needs a subkey
  // of its own and is refused.
  EXPECT_EQ(read_value(L"Software\\Classes\\tavihub", L"URL Protocol"), (Value{REG_SZ, L""}));
  EXPECT_EQ(read_value(L"Software\\Classes\\tavihub\\DefaultIcon", nullptr), std::nullopt);
}

TEST_F(Registry, OpenAtLoginWritesAndDeletesTheRunValue) {
  EXPECT_FALSE(open_at_login_enabled());
  // Switching off what is already off must succeed.
  testing::expect_done(set_open_at_login(false, "C:\\Hub\\tavilab-hub.exe"));

  testing::expect_done(set_open_at_login(true, "C:\\Hub\\tavilab-hub.exe"));
  EXPECT_EQ(read_value(run_key, L"Tavilab Hub"),
            (Value{REG_SZ, L"\"C:\\Hub\\tavilab-hub.exe\" --background"}));
  EXPECT_TRUE(open_at_login_enabled());

  testing::expect_done(set_open_at_login(false, "C:\\Hub\\tavilab-hub.exe"));
  EXPECT_EQ(read_value(run_key, L"Tavilab Hub"), std::nullopt);
  EXPECT_FALSE(open_at_login_enabled());
}

// The value's type decides, not its content: a path to some other program still counts as enabled,
// while binary data does not, even when it spells a file name.
TEST_F(Registry, OpenAtLoginCountsOnlyAStringRunValue) {
  struct Case {
    DWORD type;
    std::wstring data;
    bool enabled;
  };
  const DWORD number = 1;
  for (const Case& c : {Case{REG_SZ, L"\"D:\\Elsewhere\\hub.exe\"", true},
                        Case{REG_EXPAND_SZ, L"%ProgramFiles%\\hub.exe", true},
                        Case{REG_MULTI_SZ, std::wstring(L"hub.exe\0", 8), true},
                        Case{REG_BINARY, L"hub.exe", false}}) {
    // The added unit is the null that c_str() supplies: "hub.exe" is written as 16 bytes. The
    // REG_MULTI_SZ case already holds one null, so it ends in the two that this type needs.
    write_raw_value(run_key, L"Tavilab Hub", c.type, c.data.c_str(),
                    static_cast<DWORD>((c.data.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(open_at_login_enabled(), c.enabled) << "type " << c.type;
  }
  // The number replaces the binary value of the last round and has its own call because its data
  // is not text.
  write_raw_value(run_key, L"Tavilab Hub", REG_DWORD, &number, sizeof number);
  EXPECT_FALSE(open_at_login_enabled());
}

}  // namespace
}  // namespace tavi::platform
