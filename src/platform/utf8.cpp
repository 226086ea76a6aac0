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
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned lead = byte(0);
  if (lead < 0x80) return {1, true};
  std::size_t needed = 0;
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

}  // namespace tavi
