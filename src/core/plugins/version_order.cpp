/*
 * Orders version texts by number, part by part, so that "1.10" is newer than "1.9". Texts are
 * split at the dots into integers first, and the comparison then works on those alone.
 */
#include "plugins/version_order.h"

#include <algorithm>
#include <charconv>

namespace tavi {
namespace {

// An optional '+' or '-' and one or more ASCII digits, within the signed 64-bit range.
std::int64_t version_part(std::string_view piece) {
  std::string_view digits = piece;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // A suffix spoils its whole part: "5b" counts 0, so "2.5b" equals "2.0". An empty piece also
  // returns here, which is why front() below has a character to read.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  // from_chars takes a leading '-' but not a '+'.
  std::string_view number = piece.front() == '+' ? digits : piece;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // A number too large for 64 bits gives an error and counts 0.
  return (error == std::errc() && end == number.data() + number.size()) ? value : 0;
}

}  // namespace

std::vector<std::int64_t> parse_version(std::string_view text) {
  std::vector<std::int64_t> parts;
  for (;;) {
    std::size_t dot = text.find('.');
    // Without a dot the rest of the text is the last part, so an empty text gives one part, 0.
    parts.push_back(version_part(text.substr(0, dot)));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

int compare_versions(std::string_view a, std::string_view b) {
  std::vector<std::int64_t> left = parse_version(a), right = parse_version(b);
  std::size_t length = std::max(left.size(), right.size());
  for (std::size_t i = 0; i < length; ++i) {
    std::int64_t x = i < left.size() ? left[i] : 0;
    std::int64_t y = i < right.size() ? right[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace tavi
