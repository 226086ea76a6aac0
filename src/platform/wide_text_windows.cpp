/*
 * Converts between UTF-8 and UTF-16 with the Windows API, calling it once to measure and once to
 * fill a string of exactly that length. The lenient and strict conversions to UTF-8 differ only in
 * the flag they pass.
 */
#include "wide_text_windows.h"

#include <windows.h>

namespace tavi::platform {
namespace {

std::optional<std::string> convert_to_utf8(std::wstring_view text, DWORD flags) {
  // The API reports a length of zero as a failure, so empty text must be answered before the call.
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  // With WC_ERR_INVALID_CHARS an unpaired surrogate ends here.
  if (length <= 0) return std::nullopt;
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, flags, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::wstring to_wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string to_utf8(std::wstring_view text) { return convert_to_utf8(text, 0).value_or(""); }

std::optional<std::string> to_utf8_strict(std::wstring_view text) {
  return convert_to_utf8(text, WC_ERR_INVALID_CHARS);
}

}  // namespace tavi::platform
