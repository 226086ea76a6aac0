/*
 * Checks how page addresses are answered from the packed interface files, plus the percent
 * decoding, content typing and unpacking beneath that. The parameterised cases send an address
 * through page_asset_resolve and compare the answer with the bytes that the same table returns for
 * the expected key. That comparison only proves the lookup, so separate tests check unpacked sizes
 * and a damaged stream.
 */
#include "packed_ui.h"
#include "page/page_asset.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

// Built on first use and then shared by the tests that call it, so none may depend on changing it.
const EmbeddedAssets& packed() {
  static const EmbeddedAssets assets(packed_ui_files());
  return assets;
}

std::string origin(std::string_view path) { return std::string(asset_origin) + std::string(path); }

struct ResolveCase {
  std::string address;
  std::string key;
  std::string content_type;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ResolveCase. Without it a failing case is named by a dump of its raw bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.address; }

class ResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTest, AnswersWithTheRightFile) {
  const ResolveCase& c = GetParam();
  AssetResponse response = page_asset_resolve(packed(), c.address);
  // The status is 200 even where the index page stands in for an unknown path.
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.bytes, packed().get(c.key).value()) << c.address;
  EXPECT_EQ(response.content_type, c.content_type) << c.address;
}

INSTANTIATE_TEST_SUITE_P(
    PackedTable, ResolveTest,
    testing::Values(ResolveCase{origin(""), "/index.html", "text/html"},
                    ResolveCase{origin("/"), "/index.html", "text/html"},
                    ResolveCase{origin("/index.html"), "/index.html", "text/html"},
                    ResolveCase{origin("/splash"), "/splash.html", "text/html"},
                    ResolveCase{origin("/splash/"), "/splash.html", "text/html"},
                    ResolveCase{origin("/img"), "/index.html", "text/html"},
                    ResolveCase{origin("/Index.html"), "/index.html", "text/html"},
                    ResolveCase{origin("/index.html?x=1#top"), "/index.html", "text/html"},
                    ResolveCase{origin("/spl%61sh.html"), "/splash.html", "text/html"},
                    ResolveCase{"https://elsewhere.example/splash.html", "/index.html", "text/html"},
                    ResolveCase{origin("/img/sf/folder.svg?x=1#y"), "/img/sf/folder.svg", "image/svg+xml"},
                    ResolveCase{origin("/img%2Fsf%2Ffolder.svg"), "/img/sf/folder.svg", "image/svg+xml"},
                    ResolveCase{origin("/img/tavi.png"), "/img/tavi.png", "image/png"},
                    ResolveCase{origin("/fonts/inter-latin.woff2"), "/fonts/inter-latin.woff2", "font/woff2"},
                    // a picture the package lacks gets the page, typed by the address
                    ResolveCase{origin("/img/photo/newer.webp"), "/index.html", "image/webp"}));

TEST(PercentDecode, ReplacesBytesThatAreNotUtf8) {
  EXPECT_EQ(percent_decode_lossy("img%2Fsf%2Ffolder.svg"), "img/sf/folder.svg");
  EXPECT_EQ(percent_decode_lossy("%C3%A9"), "\xC3\xA9");
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xBD
  // escape.
  EXPECT_EQ(percent_decode_lossy("a%FFb"), "a\xEF\xBF\xBD" "b");
  // A character cut short after two bytes becomes one replacement character, not one per byte.
  EXPECT_EQ(percent_decode_lossy("%E2%82"), "\xEF\xBF\xBD");
  EXPECT_EQ(percent_decode_lossy("100%"), "100%");
  EXPECT_EQ(percent_decode_lossy("%zz"), "%zz");
}

TEST(ContentType, PicturesFontsAndSoundsByTheirBytes) {
  EXPECT_EQ(content_type_for("\x89PNG\r\n\x1a\nrest", "a.txt"), "image/png");
  // The length is given because the text holds zero bytes: 4 + 4 + 8 = 16. Without it the string
  // would end after RIFF.
  EXPECT_EQ(content_type_for(std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "x"), "image/webp");
  EXPECT_EQ(content_type_for("wOF2....", "x"), "font/woff2");
  EXPECT_EQ(content_type_for("ID3\x04", "x"), "audio/mpeg");
  // These bytes carry no known signature, so the name's extension decides.
  EXPECT_EQ(content_type_for("body{}", "hub.css"), "text/css");
  EXPECT_EQ(content_type_for("{}", "tavi.json"), "application/json");
}

TEST(EmbeddedAssets, EveryPackedFileUnpacksToItsSize) {
  for (const PackedFile& file : packed().files()) {
    auto bytes = packed().get(file.key);
    ASSERT_TRUE(bytes.has_value()) << file.key;
    EXPECT_EQ(bytes->size(), file.size) << file.key;
  }
  EXPECT_FALSE(packed().get("/missing").has_value());
}

TEST(EmbeddedAssets, DamagedStreamGivesNothing) {
  const PackedFile damaged[] = {{"/a", "not brotli at all", 10}};
  EXPECT_FALSE(EmbeddedAssets(damaged).get("/a").has_value());
}

}  // namespace
}  // namespace tavi
