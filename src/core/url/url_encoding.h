#pragma once

#include <string>
#include <string_view>

// Percent-encoding and -decoding as the WHATWG URL Standard defines it.
namespace tavi::url_encoding {

enum class EncodeSet { c0_control, fragment, query, special_query, path, userinfo };

bool in_set(unsigned char c, EncodeSet set);
void append_encoded(std::string& out, unsigned char c);
std::string encode(std::string_view text, EncodeSet set);
// "%XX" with two hex digits becomes that byte; any other "%" stays as it is.
std::string decode(std::string_view text);

}  // namespace tavi::url_encoding
