/*
 * Checks the arithmetic and text rules around downloads without any network. Progress runs from a
 * usable total, through a capped percentage, to a filter that passes on only changed values. The
 * rest covers comparing digests, cleaning version texts and accepting package addresses.
 */
#include "plugins/download.h"
#include "plugins/hub_update.h"

#include <gtest/gtest.h>

#include <climits>

namespace tavi {
namespace {

using nlohmann::json;

TEST(DownloadProgress, SizeForProgress) {
  EXPECT_EQ(progress_size(json(5000)), 5000);
  // Anything but a positive integer becomes 1, so the total can be divided by. 1e3 is a whole
  // number, but it parses as floating point and is turned down too.
  for (const json& one : {json(0), json(-4), json(2.5), json::parse("1e3"), json("5"), json()}) {
    EXPECT_EQ(progress_size(one), 1) << one.dump();
  }
}

TEST(DownloadProgress, InstallPercentRoundsAndStopsAt90) {
  EXPECT_EQ(rounded_percent(0, 1000, 90, 90), 0);
  EXPECT_EQ(rounded_percent(1, 4, 90, 90), 23);  // 22.5 rounds away from zero
  // 4 * 90 / 900 is 0.4, which rounds down.
  EXPECT_EQ(rounded_percent(4, 900, 90, 90), 0);
  EXPECT_EQ(rounded_percent(1000, 1000, 90, 90), 90);
  EXPECT_EQ(rounded_percent(5000, 1000, 90, 90), 90);
  EXPECT_EQ(rounded_percent(1, 1, 90, 90), 90);
  // Multiplying this count by 90 in 64 bits would wrap, so the cap has to hold without that.
  EXPECT_EQ(rounded_percent(UINT64_MAX, 1, 90, 90), 90);
}

TEST(DownloadProgress, HubPercentFloorsAndStopsAt99) {
  // 99.9 is cut to 99, and a complete download is also held at 99.
  EXPECT_EQ(floored_percent(999, 1000, 100, 99), 99);
  EXPECT_EQ(floored_percent(19, 1000, 100, 99), 1);
  EXPECT_EQ(floored_percent(9, 1000, 100, 99), 0);
  EXPECT_EQ(floored_percent(1000, 1000, 100, 99), 99);
  EXPECT_EQ(floored_percent(1, 1, 100, 99), 99);
}

TEST(DownloadProgress, OnlyChangesAreSent) {
  PercentChanges changes;
  EXPECT_TRUE(changes.changed_to(0)) << "the first always counts";
  EXPECT_FALSE(changes.changed_to(0));
  EXPECT_TRUE(changes.changed_to(5));
  EXPECT_FALSE(changes.changed_to(5));
}

TEST(DownloadProgress, DigestsMatchIgnoringAsciiCaseOnly) {
  EXPECT_TRUE(digests_match("abc123", "ABC123"));
  // Nothing is trimmed, so trailing white space makes a digest differ.
  EXPECT_FALSE(digests_match("abc123", "abc123 "));
  EXPECT_FALSE(digests_match("abc123", "abc123\n"));
  EXPECT_FALSE(digests_match("abc123", "abc124"));
  EXPECT_FALSE(digests_match("", "a"));
}

TEST(HubUpdateTexts, SanitizedVersions) {
  EXPECT_EQ(sanitize_version("1.2.0-beta+5"), "1.2.0beta5");
  EXPECT_EQ(sanitize_version("-+ /\\é"), "");
  // Dots stay but slashes go, so the result cannot lead into another folder.
  EXPECT_EQ(sanitize_version("../../x"), "....x");
}

// The host must be the site's own or end in a dot followed by it, which is why a name that merely
// ends in the same letters fails. Scheme and host ignore case, a port is allowed, and text before
// an @ is not taken for the host.
TEST(HubUpdateTexts, PackageAddressOnTheSitesHost) {
  struct Case {
    const char* address;
    bool accepted;
  } cases[] = {
      {"https://tavilab.com/setup.exe", true},
      {"HTTPS://tavilab.com/setup.exe", true},
      {"https://dl.tavilab.com/a/b/setup.exe", true},
      {"https://TAVILAB.com:8443/setup.exe?x=1", true},
      {"https://a.b.tavilab.com/x", true},
      {"https://eviltavilab.com/setup.exe", false},
      {"https://tavilab.com.evil.test/setup.exe", false},
      {"http://tavilab.com/setup.exe", false},
      {"ftp://tavilab.com/setup.exe", false},
      {"https://user@evil.test/tavilab.com", false},
      {"tavilab.com/setup.exe", false},
      {"", false},
  };
  for (const auto& [address, accepted] : cases) {
    EXPECT_EQ(site_package_address(address, "tavilab.com").has_value(), accepted) << address;
  }
}

}  // namespace
}  // namespace tavi
