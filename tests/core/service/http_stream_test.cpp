/*
 * Checks HttpClient::stream, which hands over a status and then the body piece by piece, and how
 * it reports its end. The helper get collects the callbacks in a Seen, which the tests compare
 * with the scripted answer. Two short checks of fetch cover addresses that cannot be requested.
 */
#include "service_fixture.h"

namespace tavi::testing {
namespace {

using nlohmann::json;

// A streamed GET as the downloads use it: the final status first, then the body in chunks.
class HttpStream : public ServiceTest {
protected:
  struct Seen {
    // A list and not a single number, so that a status reported twice would show.
    std::vector<int> statuses;
    std::string body;
    StreamEnd end = StreamEnd::complete;
  };

  // With want_body false the status handler returns false, which asks the client to stop before
  // the body.
  Seen get(const std::string& path, bool want_body = true) {
    Seen seen;
    HttpRequest request;
    request.url = service().api() + path;
    seen.end = service().client().stream(
        request,
        [&](int status) {
          seen.statuses.push_back(status);
          return want_body;
        },
        [&](std::string_view chunk) {
          // The status has to come first, so a receiver can decide what to do before it gets
          // bytes.
          EXPECT_FALSE(seen.statuses.empty());
          seen.body += chunk;
          return true;
        });
    return seen;
  }
};

// The statuses of the three redirects must not reach the handler; just the final 200 does.
TEST_F(HttpStream, StatusOnceThenTheWholeBody) {
  std::string large(300'000, 'v');
  service().fail({{"path", "/large.zip"}, {"redirects", 3}, {"status", 200}, {"body", large}});
  Seen seen = get("/large.zip");
  EXPECT_EQ(seen.end, StreamEnd::complete);
  EXPECT_EQ(seen.statuses, std::vector<int>{200});
  EXPECT_EQ(seen.body, large);
}

TEST_F(HttpStream, StatusHandlerCanSkipTheBody) {
  service().fail({{"path", "/gone.zip"}, {"status", 404}, {"body", "<html>gone</html>"}});
  Seen seen = get("/gone.zip", false);
  EXPECT_EQ(seen.end, StreamEnd::stopped);
  EXPECT_EQ(seen.statuses, std::vector<int>{404});
  EXPECT_EQ(seen.body, "");
}

// The service breaks off halfway, after 500 of 1000 bytes. Those have already been handed over, so
// a caller must look at the end value before it trusts what it has collected.
TEST_F(HttpStream, BodyThatBreaksOff) {
  service().fail(
      {{"path", "/cut.zip"}, {"status", 200}, {"body", std::string(1000, 'x')}, {"cut", true}});
  Seen seen = get("/cut.zip");
  EXPECT_EQ(seen.end, StreamEnd::broken_off);
  EXPECT_EQ(seen.body, std::string(500, 'x'));
}

// A redirect loop never reaches a final answer. Text that is no address gives an empty fetch in
// the same quiet way.
TEST_F(HttpStream, NoAnswer) {
  service().fail({{"path", "/loop.zip"}, {"redirect", "loop"}});
  EXPECT_EQ(get("/loop.zip").end, StreamEnd::no_answer);
  HttpRequest not_a_url;
  not_a_url.url = "not a url";
  EXPECT_EQ(service().client().fetch(not_a_url), std::nullopt);
}

// A local file address must not be read through the HTTP client.
TEST_F(HttpStream, OtherSchemesAreRefused) {
  HttpRequest file;
  file.url = "file:///etc/hostname";
  EXPECT_EQ(service().client().fetch(file), std::nullopt);
}

}  // namespace
}  // namespace tavi::testing
