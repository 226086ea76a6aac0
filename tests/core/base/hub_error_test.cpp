/*
 * Checks how a HubError is built from a plain text, a text with a code or a system error, and how
 * its message and code become the JSON answer.
 */
#include "base/hub_error.h"
#include "base/messages.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tavi {
namespace {

TEST(HubError, PlainMessageHasTheDefaultCode) {
  EXPECT_EQ(HubError("Anything").code(), "error");
  EXPECT_EQ(HubError::with_code("Wrong", "login").code(), "login");
}

TEST(HubError, IoErrorCarriesTheSystemTextAndNumber) {
  HubError error = HubError::from_io(std::error_code(EACCES, std::system_category()));
  EXPECT_EQ(error.message(), "Permission denied (os error 13)");
  EXPECT_EQ(error.code(), "error");
}

TEST(HubError, AnswerIsCompactWithSortedKeys) {
  EXPECT_EQ(HubError(messages::unknown_call("lens")).answer().dump(),
            R"({"code":"error","error":"Unknown call lens","ok":false})");
}

TEST(HubError, AnswerKeepsQuotesBackslashesAndLineBreaks) {
  const std::string message = "a \"quoted\" \\ path\nnext line";
  nlohmann::json answer = HubError(message).answer();
  EXPECT_EQ(answer.dump(), R"({"code":"error","error":"a \"quoted\" \\ path\nnext line","ok":false})");
  // Parsing the dump must give back the very message, so the escapes are only a matter of the
  // written form.
  EXPECT_EQ(nlohmann::json::parse(answer.dump())["error"], message);
}

TEST(HubError, LongMessagesAreCutBetweenCharacters) {
  auto repeated = [](std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  // The bound is 200 characters, not bytes, and the ellipsis is one of them: 201 letters become
  // 199 and the ellipsis, and 198 letters with three euro signs keep one of the signs. A cut by
  // bytes could split a character of two or three bytes and leave invalid UTF-8.
  struct Case {
    std::string message;
    std::string shown;
  } cases[] = {
      {repeated("a", 200), repeated("a", 200)},
      {repeated("a", 201), repeated("a", 199) + "…"},
      {repeated("é", 5000), repeated("é", 199) + "…"},
      {repeated("a", 198) + "€€€", repeated("a", 198) + "€…"},
  };
  for (const auto& [message, shown] : cases) {
    EXPECT_EQ(HubError(message).message(), shown);
    EXPECT_EQ(HubError::with_code(message, "x").message(), shown);
  }
}

}  // namespace
}  // namespace tavi
