// A stop's message for a terminal: which bytes of a file name show as '?'
// (every control character a terminal could obey) and which stay.
#include "records/run_stop.h"

#include <gtest/gtest.h>

#include <string>

namespace kavenor {
namespace {

using namespace std::string_literals;

struct ShownCase {
  const char* what;
  std::string name;
  std::string shown;
};

TEST(StopMessageForTerminal, ShowsEveryControlCharacterAsAQuestionMark) {
  const ShownCase cases[] = {
      {"plain text", "C60.w0d", "C60.w0d"},
      {"C0 and DEL", "\x1b[2J\tx\x7f", "?[2J?x?"},
      {"NUL", "a\0b"s, "a?b"},
      {"a lone CSI byte", "a\x9b" "2Jb", "a?2Jb"},
      {"the ends of the lone C1 range", "\x80\x9f", "??"},
      {"the UTF-8 CSI as one mark", "a\xc2\x9b" "2Jb", "a?2Jb"},
      {"the ends of the UTF-8 C1 range", "\xc2\x80\xc2\x9f", "??"},
      {"the UTF-8 character after C1 stays", "\xc2\xa0" "x", "\xc2\xa0" "x"},
      {"a letter whose second byte is in 80-9F stays", "\xc4\x80\xc5\x9b", "\xc4\x80\xc5\x9b"},
      {"three and four bytes stay", "\xe2\x82\xac\xf0\x9f\x99\x82", "\xe2\x82\xac\xf0\x9f\x99\x82"},
      {"an overlong form is no sequence", "\xe0\x82\x9b", "\xe0??"},
      {"a lead byte cut off by the end", "x\xc2", "x\xc2"},
      {"a lead byte before C0", "\xc2\x1b", "\xc2?"},
      {"Latin-1 letters stay", "\xe9t\xe9", "\xe9t\xe9"},
  };
  for (const ShownCase& c : cases) {
    RunStop stop(StopCode::kMissingFile, "", StopPlace{10, c.name}, "");
    EXPECT_EQ(stop.messageForTerminal(), "file not found, unit 10, file " + c.shown) << c.what;
    // message() must keep the raw bytes of the name; only the text for the terminal has them
    // replaced.
    EXPECT_EQ(stop.message(), "file not found, unit 10, file " + c.name) << c.what;
  }
}

// This stop names no file, so there is nothing to replace and both texts must be equal.
TEST(StopMessageForTerminal, WithoutAFileIsTheMessage) {
  RunStop stop = slotlessStop(StopCode::kEndOfFile);
  EXPECT_EQ(stop.messageForTerminal(), stop.message());
}

}  // namespace
}  // namespace kavenor
