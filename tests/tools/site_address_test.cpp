/*
 * Checks how the site's address is put into a text and which texts may serve as such an address.
 * Both tests walk a table of inputs, and a failing row prints its input.
 */
#include "site_address.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

// A match counts only where the host name ends: a quote, a semicolon, a slash, a space or the end
// of the text may follow. A dot, a hyphen or a port makes it another address, which stays as
// written.
TEST(SiteAddress, ReplacesOnlyTheWholeWrittenAddress) {
  struct Case {
    std::string text, packed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"const SITE = 'https://tavilab.com';", "const SITE = 'https://sites.example';"},
           {"img-src 'self' https://tavilab.com; font-src",
            "img-src 'self' https://sites.example; font-src"},
           {"https://tavilab.com/terms and https://tavilab.com",
            "https://sites.example/terms and https://sites.example"},
           {"https://tavilab.com.evil https://tavilab.com-x https://tavilab.com:8443",
            "https://tavilab.com.evil https://tavilab.com-x https://tavilab.com:8443"},
           {"http://tavilab.com tavilab.com/terms", "http://tavilab.com tavilab.com/terms"},
           {"", ""},
       }) {
    EXPECT_EQ(with_site_address(c.text, "https://sites.example"), c.packed) << c.text;
  }
}

// A port may follow the host, but no path, not even a single slash. Quotes and spaces are refused,
// as they would end the script string or policy entry that holds the address.
TEST(SiteAddress, IsHttpsAndAHostName) {
  for (const char* address :
       {"https://tavilab.com", "https://localhost:8443", "https://a-b.example"})
    EXPECT_TRUE(is_site_address(address)) << address;
  for (const char* address : {"", "https://", "http://tavilab.com", "https://tavilab.com/",
                              "https://x';alert(1)//", "https://a b", "https://a\"b"})
    EXPECT_FALSE(is_site_address(address)) << address;
}

}  // namespace
}  // namespace tavi
