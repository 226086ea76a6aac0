// The packed page's site address is the one its build packed it with (PACKED_SITE_ADDRESS).
#include "packed_ui.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

constexpr std::string_view site_address = PACKED_SITE_ADDRESS;

// The table is built on the first call and kept. A file that is missing or does not unpack gives
// an empty text, in which the searches for the address fail.
std::string packed_file(std::string_view key) {
  static const EmbeddedAssets assets(packed_ui_files());
  return assets.get(key).value_or("");
}

// Searches from the start after each cut, so text joined by a cut is looked at as well. The
// address must not be empty: find would match it without end.
std::string without_site_address(std::string text) {
  for (auto at = text.find(site_address); at != std::string::npos; at = text.find(site_address))
    text.erase(at, site_address.size());
  return text;
}

TEST(PackedSite, TheThumbnailsAndProductPagesComeFromTheBuildsSite) {
  const std::string page = packed_file("/index.html");
  const std::string script = packed_file("/hub.js");
  EXPECT_NE(page.find("img-src 'self' data: blob: " + std::string(site_address) + ";"),
            std::string::npos);
  // The quotes and semicolon are part of the search, so an address with anything after it does not
  // match.
  EXPECT_NE(script.find("const SITE = '" + std::string(site_address) + "';"), std::string::npos);
  EXPECT_EQ(without_site_address(page).find("tavilab.com"), std::string::npos);
  EXPECT_EQ(without_site_address(script).find("tavilab.com"), std::string::npos);
}

}  // namespace
}  // namespace tavi
