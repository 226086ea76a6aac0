/*
 * Checks the pieces of the web sign-in that need no service: making a verifier, deriving its
 * challenge, building the page's address and taking the code out of a returning link. The
 * challenge travels out in the "hub" parameter and the code comes back in a tavihub link, which is
 * parsed by parse_url() before sign_in_code() looks at it.
 */
#include "service/web_sign_in.h"

#include <gtest/gtest.h>

#include <set>

namespace tavi {
namespace {

TEST(WebSignInChallenge, VerifierIs43UrlSafeCharactersAndFresh) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string verifier = make_code_verifier();
    EXPECT_EQ(verifier.size(), 43u);
    EXPECT_EQ(verifier.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    // The set drops repeats, so 20 entries at the end mean that no two verifiers were equal.
    seen.insert(verifier);
  }
  EXPECT_EQ(seen.size(), 20u);
}

TEST(WebSignInChallenge, IsS256OfTheVerifier) {
  // The example of RFC 7636, appendix B.
  EXPECT_EQ(code_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(WebSignInUrl, AddsViaOnlyForAppleAndGoogle) {
  const std::string site = "https://tavilab.com";
  EXPECT_EQ(web_sign_in_url(site, "c-_1", "google"),
            "https://tavilab.com/signup.html?hub=c-_1&via=google");
  EXPECT_EQ(web_sign_in_url(site, "c", "apple"), "https://tavilab.com/signup.html?hub=c&via=apple");
  // The name must match exactly: a capital letter or a trailing space leaves "via" out, and the
  // address is still usable.
  for (const char* other : {"", "Google", "apple ", "github"}) {
    EXPECT_EQ(web_sign_in_url(site, "c", other), "https://tavilab.com/signup.html?hub=c") << other;
  }
}

struct LinkCase {
  const char* link;
  // nullopt means the link carries no sign-in code at all; an empty string means a code pair is
  // there but has no value.
  std::optional<std::string> code;
};

class SignInCode : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SignInCode, ComesFromTheFirstCodePairOfTheSignInHost) {
  std::optional<Url> url = parse_url(GetParam().link);
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(sign_in_code(*url), GetParam().code);
}

// The query is read as a form: "a+b%21" gives "a b!", and in "x=1&&code" the empty piece is
// skipped and the bare name has an empty value. The host must be exactly "signin", case included.
// "tavihub:signin?code=z" has no "//", so "signin" is its path and there is no host to match,
// while a "/" after the host changes nothing.
INSTANTIATE_TEST_SUITE_P(Links, SignInCode,
                         ::testing::Values(LinkCase{"tavihub://signin?code=a&code=b", "a"},
                                           LinkCase{"tavihub://signin?code=a+b%21", "a b!"},
                                           LinkCase{"tavihub://signin?x=1&&code", ""},
                                           LinkCase{"tavihub://signin?code=", ""},
                                           LinkCase{"tavihub:signin?code=z", std::nullopt},
                                           LinkCase{"tavihub://signin/?code=z", "z"},
                                           LinkCase{"tavihub://signin", std::nullopt},
                                           LinkCase{"tavihub://signin?", std::nullopt},
                                           LinkCase{"tavihub://signin?codes=1", std::nullopt},
                                           LinkCase{"tavihub://SIGNIN?code=z", std::nullopt},
                                           LinkCase{"tavihub://open?code=z", std::nullopt},
                                           LinkCase{"tavihub:signin/x?code=z", std::nullopt},
                                           LinkCase{"tavihub:?code=z", std::nullopt}));

}  // namespace
}  // namespace tavi
