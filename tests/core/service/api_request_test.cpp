/*
 * Pins down how Api turns HTTP exchanges into results: which bodies become data, which texts and
 * codes errors carry, and when the stored token is dropped. Most cases script an answer for a
 * path, send one request and compare the whole Result. Other tests look at the recorded request,
 * at connection failures, which all end as "offline", and at fetch_me, which tells signed out from
 * failed. The last two use the one client from several threads.
 */
#include "base/messages.h"
#include "json_depth.h"
#include "plugins/download.h"
#include "service_fixture.h"

#include <atomic>
#include <thread>

namespace tavi::testing {
namespace {

using nlohmann::json;

struct AnswerCase {
  const char* name;
  json rule;  // the service's answer on "/probe"
  // Holds either the data or the HubError, so one table serves successes and failures.
  Result<json> expected;
};

// Supplies the suffix of the test name. GoogleTest wants these unique and made of letters, digits
// or underscores.
std::string Name(const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; }

class ApiAnswer : public ServiceTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ApiAnswer, MapsStatusAndBody) {
  const AnswerCase& c = GetParam();
  json rule = c.rule;
  // Every case uses the same path, so it is filled in on a copy here and not repeated in the
  // table.
  rule["path"] = "/probe";
  service().fail(rule);
  Result<json> answer = api.request("GET", "/probe");
  // Must stop the test on a mismatch, because the lines below read the data or the error of both
  // results.
  ASSERT_EQ(answer.ok(), c.expected.ok());
  if (answer.ok()) {
    EXPECT_EQ(*answer, *c.expected);
  } else {
    EXPECT_EQ(answer.error(), c.expected.error());
  }
}

// Expected texts for failures whose body has no usable error text.
const std::string went_wrong_404 = messages::http_status(404);
const std::string went_wrong_500 = messages::http_status(500);

// A success whose body is empty, cut off, too long or not JSON still succeeds, with an empty
// object. On a failure, error and code are each used only if they are texts: with
// {"error":"Boom."} the message is "Boom." and the code falls back to "http-500", while 5 and null
// give both fallbacks. An error of 5000 characters is cut to 199 plus the ellipsis, 200 in all.
// Ten redirects are followed, the eleventh makes it "offline".
INSTANTIATE_TEST_SUITE_P(
    Cases, ApiAnswer,
    ::testing::Values(
        AnswerCase{"EmptyBody", {{"status", 200}, {"body", ""}}, json::object()},
        AnswerCase{"NotJson", {{"status", 200}, {"body", "<p>hello"}}, json::object()},
        AnswerCase{"Array", {{"status", 200}, {"body", "[1,\"a\"]"}}, json::array({1, "a"})},
        AnswerCase{"Text", {{"status", 201}, {"body", "\"fine\""}}, json("fine")},
        AnswerCase{"SuccessIgnoresError",
                   {{"status", 200}, {"body", R"({"error":"x"})"}},
                   json{{"error", "x"}}},
        AnswerCase{"CutOffBodyIsEmpty",
                   {{"status", 200}, {"body", R"({"a":1})"}, {"cut", true}},
                   json::object()},
        AnswerCase{"HtmlNotFound",
                   {{"status", 404},
                    {"body", "<!doctype html><h1>Not found</h1>"},
                    {"content_type", "text/html"}},
                   HubError(went_wrong_404, "http-404")},
        AnswerCase{"ErrorAndCode",
                   {{"status", 500}, {"body", R"({"error":"Boom.","code":"boom"})"}},
                   HubError(std::string("Boom."), "boom")},
        AnswerCase{"ErrorOnly",
                   {{"status", 500}, {"body", R"({"error":"Boom."})"}},
                   HubError(std::string("Boom."), "http-500")},
        AnswerCase{"NumberAndNull",
                   {{"status", 500}, {"body", R"({"error":5,"code":null})"}},
                   HubError(went_wrong_500, "http-500")},
        AnswerCase{"ObjectAndNumber",
                   {{"status", 500}, {"body", R"({"error":{},"code":7})"}},
                   HubError(went_wrong_500, "http-500")},
        AnswerCase{"CutOffErrorBody",
                   {{"status", 500}, {"body", R"({"error":"Boom.","code":"boom"})"}, {"cut", true}},
                   HubError(went_wrong_500, "http-500")},
        AnswerCase{"BodyAboveTheBoundBreaksOff",
                   {{"status", 200}, {"long_error", 5 * 1024 * 1024}},
                   json::object()},
        AnswerCase{"ErrorAboveTheBoundBreaksOff",
                   {{"status", 500}, {"long_error", 10 * 1000 * 1000}},
                   HubError(went_wrong_500, "http-500")},
        AnswerCase{"LongErrorIsCut",
                   {{"status", 500}, {"long_error", 5000}},
                   HubError(std::string(199, 'x') + "…", "http-500")},
        AnswerCase{"TenRedirects",
                   {{"redirects", 10}, {"status", 200}, {"body", "[true]"}},
                   json::array({true})},
        AnswerCase{"ElevenRedirects",
                   {{"redirects", 11}, {"status", 200}, {"body", "[]"}},
                   HubError(std::string(messages::offline), "offline")},
        AnswerCase{"RedirectLoop",
                   {{"redirect", "loop"}},
                   HubError(std::string(messages::offline), "offline")},
        AnswerCase{"SlowAnswer", {{"delay", 1.5}, {"status", 200}, {"body", "[]"}}, json::array()}),
    Name);

class ApiAnswerDepth : public ServiceTest, public ::testing::WithParamInterface<std::size_t> {};

// An answer nested deeper than the bound is not JSON: a success gives an empty object,
// a failure has no texts of its own.
TEST_P(ApiAnswerDepth, DeeperThanTheBoundIsNotJson) {
  const std::size_t depth = GetParam();
  const std::string nested = nesting::arrays(depth);
  service().fail({{"path", "/probe"}, {"status", 200}, {"body", nested}});
  Result<json> answer = api.request("GET", "/probe");
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(*answer, nesting::within_bound(depth) ? json::parse(nested) : json::object());

  // The object around the arrays is a level of its own, so depth - 1 arrays inside it bring the
  // body to exactly depth.
  const std::string error_body = R"({"error":"Boom.","deep":)" + nesting::arrays(depth - 1) + "}";
  service().fail({{"path", "/probe"}, {"status", 500}, {"body", error_body}});
  answer = api.request("GET", "/probe");
  ASSERT_FALSE(answer.ok());
  // Beyond the bound even the readable "Boom." at the top is lost, because the body is refused as
  // a whole.
  EXPECT_EQ(answer.error(), HubError(nesting::within_bound(depth) ? std::string("Boom.") : went_wrong_500, "http-500"));
}

INSTANTIATE_TEST_SUITE_P(Depths, ApiAnswerDepth, nesting::depths(), nesting::name);

// One 401 answer: what it must do to the stored token and which message and code come out.
struct UnauthorizedCase {
  const char* name;
  const char* path;
  const char* body;
  bool forgets_token;
  const char* message;
  const char* code;
};

class ApiUnauthorized : public ServiceTest,
                        public ::testing::WithParamInterface<UnauthorizedCase> {};

// A 401 normally means the session is over, so the token goes and the code becomes "auth". On the
// login path it means wrong credentials, and a token already stored has to stay.
TEST_P(ApiUnauthorized, ForgetsTheTokenOutsideLogin) {
  const UnauthorizedCase& c = GetParam();
  tokens.save("stored-token");
  service().fail({{"path", c.path}, {"status", 401}, {"body", c.body}});
  Result<json> answer = api.request("POST", c.path);
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().message(), c.message);
  EXPECT_EQ(answer.error().code(), c.code);
  EXPECT_EQ(tokens.load(),
            c.forgets_token ? std::nullopt : std::optional<std::string>("stored-token"));
  // Looks at the store behind tokens as well, so that a forgotten token is really deleted there.
  EXPECT_EQ(store.secrets.empty(), c.forgets_token);
}

// The exemption is for the exact path "/auth/login"; with a slash at the end the token is dropped.
// Elsewhere the service's error text is kept but its code is not: "/me" with "Session over." and
// "x" gives that message with "auth".
INSTANTIATE_TEST_SUITE_P(
    Cases, ApiUnauthorized,
    ::testing::Values(UnauthorizedCase{"LoginKeepsToken", "/auth/login",
                                       R"({"error":"No.","code":"nope"})", false, "No.", "nope"},
                      UnauthorizedCase{"LoginWithoutTexts", "/auth/login", "", false,
                                       "Something went wrong (401).", "http-401"},
                      UnauthorizedCase{"LoginWithSlash", "/auth/login/", "", true,
                                       "Please sign in again.", "auth"},
                      UnauthorizedCase{"HubFinish", "/auth/hub/finish", "", true,
                                       "Please sign in again.", "auth"},
                      UnauthorizedCase{"ErrorText", "/me",
                                       R"({"error":"Session over.","code":"x"})", true,
                                       "Session over.", "auth"}),
    [](const auto& info) { return std::string(info.param.name); });

// The keys go in as zeta, alpha and b, a, and must come out sorted at both levels and without
// spaces, so equal data gives an equal body.
TEST_F(ServiceTest, RequestCarriesTheHubsHeadersAndCompactSortedBody) {
  tokens.save("t0ken");
  (void)api.request("POST", "/probe-body", json{{"zeta", 1}, {"alpha", {{"b", 2}, {"a", 1}}}});
  json request = requests_to("/probe-body").at(0);
  EXPECT_EQ(request["method"], "POST");
  EXPECT_EQ(request["body"], R"({"alpha":{"a":1,"b":2},"zeta":1})");
  EXPECT_EQ(request["headers"]["content-type"], "application/json");
  EXPECT_EQ(request["headers"]["accept"], "*/*");
  EXPECT_EQ(request["headers"]["user-agent"], "Tavilab-Hub-Windows/1.1.5");
  EXPECT_EQ(request["headers"]["authorization"], "Bearer t0ken");
  // No compressed answer is asked for.
  EXPECT_FALSE(request["headers"].contains("accept-encoding"));
}

TEST_F(ServiceTest, NoAuthorizationWithoutToken) {
  (void)api.request("GET", "/hub");
  json request = requests_to("/hub").at(0);
  EXPECT_FALSE(request["headers"].contains("authorization"));
  // The content type is sent even on a GET with an empty body.
  EXPECT_EQ(request["headers"]["content-type"], "application/json");
  EXPECT_EQ(request["body"], "");
}

// An empty text, a space or a quote cannot be part of an HTTP method. The call is refused before
// anything is sent, with an error that is given no code.
TEST_F(ServiceTest, BadMethodSendsNothing) {
  for (const char* method : {"", "GE T", "G\"ET"}) {
    Result<json> answer = api.request(method, "/hub");
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), HubError("Bad method"));
  }
  EXPECT_TRUE(service().requests().empty());
}

TEST_F(ServiceTest, TokenThatIsNoHeaderValueIsOfflineAndSendsNothing) {
  // The line break would end the header early and turn the rest into a header of its own, so the
  // request must not go out at all.
  tokens.save("bad\r\nx-injected: 1");
  Result<json> answer = api.request("GET", "/hub");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().code(), "offline");
  EXPECT_TRUE(service().requests().empty());
}

TEST_F(ServiceTest, UnreachableHostIsOffline) {
  // A port that was free a moment ago: nothing listens there.
  Api closed(service().client(), "https://127.0.0.1:1", tokens);
  Result<json> answer = closed.request("GET", "/me");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), HubError(std::string(messages::offline), "offline"));
}

TEST_F(ServiceTest, UntrustedCertificateIsOffline) {
  // Built without the test service's certificate authority, so the TLS handshake fails and the
  // service never sees a request.
  HttpClient system_roots_only({});
  Api untrusting(system_roots_only, service().api(), tokens);
  Result<json> answer = untrusting.request("GET", "/hub");
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().code(), "offline");
  EXPECT_TRUE(service().requests().empty());
}

// Uses a client with a stall time of one second. Three silences have to end the same way: after
// the headers, before any answer, and in the middle of a file download.
TEST_F(ServiceTest, ATransferThatMovesNothingForTheStallTimeIsOffline) {
  const HubError offline(std::string(messages::offline), "offline");
  HttpClient stalling({{}, service().ca(), std::chrono::seconds(1)});
  Api impatient(stalling, service().api(), tokens);
  // Without a token fetch_me would answer at once and send nothing, and no stall would be seen.
  tokens.save(service().session_token("demo@tavilab.test"));

  service().fail({{"path", "/me"}, {"status", 200}, {"body", R"({"email":"a@b.c"})"}, {"stall", true}});
  Result<std::optional<json>> me = impatient.fetch_me();
  ASSERT_FALSE(me.ok()) << "the headers came, then nothing";
  EXPECT_EQ(me.error(), offline);

  // Three seconds of silence against a limit of one.
  service().fail({{"path", "/me"}, {"delay", 3}, {"status", 200}, {"body", "{}"}});
  me = impatient.fetch_me();
  ASSERT_FALSE(me.ok()) << "no answer at all";
  EXPECT_EQ(me.error(), offline);

  service().fail({{"path", "/downloads/stalled.zip"}, {"status", 200}, {"body", "zip"}, {"stall", true}});
  TemporaryFolder folder;
  Result<std::string> download = download_to_file(stalling, service().api() + "/downloads/stalled.zip",
                                                  folder.path() / "stalled.zip", [](std::uint64_t) {});
  ASSERT_FALSE(download.ok());
  EXPECT_EQ(download.error(), offline);
}

// fetch_me has three outcomes: a failure, a success with nothing, meaning signed out, and a
// success with the user record. No token leads straight to the second.
TEST_F(ServiceTest, FetchMeWithoutTokenSendsNoRequest) {
  Result<std::optional<json>> me = api.fetch_me();
  ASSERT_TRUE(me.ok());
  EXPECT_FALSE(me->has_value());
  EXPECT_TRUE(service().requests().empty());
}

TEST_F(ServiceTest, FetchMeAnswersTheUserRecord) {
  tokens.save(service().session_token("demo@tavilab.test"));
  Result<std::optional<json>> me = api.fetch_me();
  ASSERT_TRUE(me.ok());
  ASSERT_TRUE(me->has_value());
  EXPECT_EQ((**me)["email"], "demo@tavilab.test");
}

// A token the service does not accept counts as signed out, not as an error, and is removed from
// the store.
TEST_F(ServiceTest, FetchMeOfALapsedSessionIsSignedOut) {
  tokens.save("lapsed");
  Result<std::optional<json>> me = api.fetch_me();
  ASSERT_TRUE(me.ok());
  EXPECT_FALSE(me->has_value());
  EXPECT_EQ(tokens.load(), std::nullopt);
}

// A body that is no object gives nothing but no error either. A 503 is passed on as a failure, so
// an outage is not mistaken for being signed out; its code comes from the body and its message
// from the status.
TEST_F(ServiceTest, FetchMeTurnsANonObjectIntoNothingAndPassesFailures) {
  tokens.save("any");
  service().fail({{"path", "/me"}, {"status", 200}, {"body", "[1]"}});
  Result<std::optional<json>> array = api.fetch_me();
  ASSERT_TRUE(array.ok());
  EXPECT_FALSE(array->has_value());

  service().fail({{"path", "/me"}, {"status", 503}, {"body", R"({"code":"down"})"}});
  Result<std::optional<json>> failed = api.fetch_me();
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), HubError(messages::http_status(503), "down"));
}

TEST_F(ServiceTest, ConnectionsAreReusedAcrossThreads) {
  // Each thread is joined before the next starts, so the two requests follow one another. The same
  // connection number for both shows that an open connection outlives the thread that made it.
  auto request_on_a_thread = [&] { std::thread([&] { (void)api.request("GET", "/hub"); }).join(); };
  request_on_a_thread();
  request_on_a_thread();
  json seen = requests_to("/hub");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]["connection"], seen[1]["connection"]);
}

TEST_F(ServiceTest, ManyThreadsShareTheClient) {
  tokens.save(service().session_token("ada@tavilab.test"));
  // Atomic, because eight threads add to it at the same time.
  std::atomic<int> succeeded = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10; ++i) succeeded += api.request("GET", "/catalog").ok() ? 1 : 0;
    });
  }
  // All threads must be joined before the count is read, and before the vector is destroyed, since
  // destroying a running std::thread ends the program.
  for (std::thread& thread : threads) thread.join();
  // 8 threads with 10 requests each make 80, and not one may fail.
  EXPECT_EQ(succeeded, 80);
  EXPECT_LE(requests_to("/catalog").size(), 80u);
}

}  // namespace
}  // namespace tavi::testing
