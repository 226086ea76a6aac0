/*
 * Checks the URL parser by writing each parsed address out again and comparing the text, so
 * parse_url() and serialize_url() are tested together. One suite takes links with the hub's own
 * scheme and the other web and file addresses, for which stricter host rules hold. The form tests
 * cover decoding and encoding of query pairs separately.
 */
#include "url/url.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

struct ParseCase {
  const char* input;
  const char* expected;  // nullptr: not a URL
};

class UrlParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(UrlParse, FollowsTheUrlStandard) {
  std::optional<Url> url = parse_url(GetParam().input);
  if (GetParam().expected == nullptr) {
    // The streamed text is evaluated only when the expectation fails, and then url has a value, so
    // the dereference is valid.
    EXPECT_FALSE(url.has_value()) << serialize_url(*url);
  } else {
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(serialize_url(*url), GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, UrlParse,
    ::testing::Values(ParseCase{"tavihub://signin?code=a%2Bb", "tavihub://signin?code=a%2Bb"},
                      ParseCase{"tavihub:signin?code=x", "tavihub:signin?code=x"},
                      ParseCase{" \x01tavihub://signin?code=x \n", "tavihub://signin?code=x"},
                      ParseCase{"tavi\thub://sig\nnin?co\rde=x", "tavihub://signin?code=x"},
                      ParseCase{"TAVIHUB://SignIn", "tavihub://SignIn"},
                      ParseCase{"tavihub://", "tavihub://"},
                      ParseCase{"tavihub:///path/../x", "tavihub:///x"},
                      ParseCase{"tavihub:/.//p", "tavihub:/.//p"},
                      ParseCase{"tavihub://h?q='x' y#a b", "tavihub://h?q='x'%20y#a%20b"},
                      ParseCase{"tavihub://sign in", nullptr}, ParseCase{"tavihub://[::1", nullptr},
                      ParseCase{"tavihub://a:b", nullptr}, ParseCase{"mailto:a@b", "mailto:a@b"},
                      ParseCase{"tavihub", nullptr}, ParseCase{"1tavihub:x", nullptr},
                      ParseCase{":x", nullptr}, ParseCase{"", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    WebAddresses, UrlParse,
    ::testing::Values(ParseCase{"HTTPS://Tavilab.COM:443/a/./b/../c", "https://tavilab.com/a/c"},
                      ParseCase{"https://tavilab.com:8443", "https://tavilab.com:8443/"},
                      ParseCase{"https:tavilab.com/x", "https://tavilab.com/x"},
                      ParseCase{"https:\\\\h\\a\\b", "https://h/a/b"},
                      ParseCase{"https://h/%2e%2E/x/%2e", "https://h/x/"},
                      ParseCase{"https://h/a b?c d#e f", "https://h/a%20b?c%20d#e%20f"},
                      ParseCase{"https://h?q='x'", "https://h/?q=%27x%27"},
                      ParseCase{"https://h/\xC3\xBC", "https://h/%C3%BC"},
                      ParseCase{"https://user:pa ss@h/", "https://user:pa%20ss@h/"},
                      ParseCase{"https://a@b@c/", "https://a%40b@c/"},
                      ParseCase{"https://ex%41mple.com/", "https://example.com/"},
                      ParseCase{"https://0x7f.1/", "https://127.0.0.1/"},
                      ParseCase{"https://3232235521/", "https://192.168.0.1/"},
                      ParseCase{"https://192.168.0.257/", nullptr},
                      ParseCase{"https://1.2.3.4.5/", nullptr},
                      ParseCase{"https://[::1]:8080/", "https://[::1]:8080/"},
                      ParseCase{"https://[2001:DB8:0:0:1:0:0:1]/", "https://[2001:db8::1:0:0:1]/"},
                      ParseCase{"https://[::ffff:192.168.0.1]/", "https://[::ffff:c0a8:1]/"},
                      ParseCase{"https://[1:2:3:4:5:6:7:8:9]/", nullptr},
                      ParseCase{"https://exa mple.com/", nullptr},
                      ParseCase{"https://h%00/", nullptr}, ParseCase{"https://h:99999/", nullptr},
                      // A port's digits are a number: leading zeros do not count.
                      ParseCase{"http://f:00000000000000/c", "http://f:0/c"},
                      ParseCase{"http://f:00000000000000000000080/c", "http://f/c"},
                      ParseCase{"https://h:000000000000000008443/", "https://h:8443/"},
                      ParseCase{"https://h:0000000000000000065536/", nullptr},
                      ParseCase{"http://f:/c", "http://f/c"},
                      ParseCase{"https://h:12a/", nullptr}, ParseCase{"https:///", nullptr},
                      ParseCase{"https://u@/", nullptr},
                      // Domains that need IDNA are refused rather than converted.
                      ParseCase{"https://m\xC3\xBCnchen.de/", nullptr},
                      ParseCase{"file:///etc/hosts", "file:///etc/hosts"},
                      ParseCase{"file://localhost/x", "file:///x"}));

TEST(FormUrlencoded, DecodesPairsAsForms) {
  EXPECT_EQ(parse_form_urlencoded("code=a&code=b"), (FormPairs{{"code", "a"}, {"code", "b"}}));
  EXPECT_EQ(parse_form_urlencoded("code=a+b%21"), (FormPairs{{"code", "a b!"}}));
  // Empty pieces between "&" are skipped, but a piece with only a name or only a value still makes
  // a pair.
  EXPECT_EQ(parse_form_urlencoded("&&x&=y&z=&"), (FormPairs{{"x", ""}, {"", "y"}, {"z", ""}}));
  // Only the first "=" splits a pair; later ones belong to the value.
  EXPECT_EQ(parse_form_urlencoded("a=b=c"), (FormPairs{{"a", "b=c"}}));
  // %FF decodes to a byte that is not valid UTF-8 and becomes U+FFFD, written EF BF BD. "%zz" and
  // the cut-off "%4" are no escapes and stay as they are.
  EXPECT_EQ(parse_form_urlencoded("a=%FF%zz%4"), (FormPairs{{"a", "\xEF\xBF\xBD%zz%4"}}));
  EXPECT_EQ(parse_form_urlencoded(""), FormPairs{});
}

TEST(FormUrlencoded, EncodesAsForms) {
  // "&" and "=" inside a value are escaped so that they cannot split it, and a space becomes "+".
  // Of "*-._~" only the tilde is escaped, unlike in many other URL encoders.
  EXPECT_EQ(form_urlencode({{"hub", "a b&c=d"}, {"via", "\xC3\xBC*-._~"}}),
            "hub=a+b%26c%3Dd&via=%C3%BC*-._%7E");
}

}  // namespace
}  // namespace tavi
