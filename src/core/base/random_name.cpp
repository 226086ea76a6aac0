#include "base/random_name.h"

#include "base/digest.h"

namespace tavi {

std::string random_name_digits() {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char byte : secure_random_bytes(8)) {
    text += digits[byte >> 4];
    text += digits[byte & 0xF];
  }
  return text;
}

bool is_random_name_digits(std::string_view text) {
  return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace tavi
