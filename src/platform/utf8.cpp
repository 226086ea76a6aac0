/*
 * Turns byte strings and native paths into well-formed UTF-8 text. Bytes are consumed from the
 * front one sequence at a time: next_sequence judges the start of the rest, and utf8_lossy copies
 * that piece or puts U+FFFD in its place. Where paths are stored as bytes, path_text is the same
 * routine; on Windows it joins UTF-16 surrogate pairs itself and encodes each resulting code
 * point.
 */
#include "utf8.h"

namespace tavi {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

struct Sequence {
  std::size_t length;  // bytes taken from the input
  bool valid;
};

// The sequence at the start of s; an ill-formed one takes its maximal subpart,
// so each becomes one replacement character (as the WHATWG decoder does).
Sequence next_sequence(std::string_view s) {
  // The cast keeps bytes from 0x80 up positive where char is signed; the range comparisons rely on
  // it.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned lead = byte(0);
  if (lead < 0x80) return {1, true};
  std::size_t needed = 0;
  // These bounds apply to the second byte only. E0 and F0 raise the lower one to refuse overlong
  // forms, ED lowers the upper one to refuse surrogates, and F4 lowers it to stop at U+10FFFF.
  unsigned lo = 0x80, hi = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t i = 1; i <= needed; ++i) {
    // The offending byte is not counted, so it starts the next sequence: E2 82 2F stops at i = 2,
    // takes two bytes and leaves the slash. Since i starts at 1, the caller always advances.
    if (i >= s.size() || byte(i) < lo || byte(i) > hi) return {i, false};
    lo = 0x80;
    hi = 0xBF;
  }
  return {needed + 1, true};
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    Sequence sequence = next_sequence(bytes);
    text += sequence.valid ? bytes.substr(0, sequence.length) : replacement;
    bytes.remove_prefix(sequence.length);
  }
  return text;
}

#ifdef _WIN32
namespace {

void append_code_point(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string path_text(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  std::string text;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    bool high = c >= 0xD800 && c <= 0xDBFF;
    bool low_next = i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
    if (high && low_next) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The increment consumes the
      // low half, which would otherwise be read again as unpaired.
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // an unpaired surrogate
    }
    append_code_point(text, c);
  }
  return text;
}
#else
std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }
#endif

}  // namespace tavi
