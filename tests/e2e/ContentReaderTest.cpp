/*
 * Pins down the exact wording of the errors that reading content can raise. The first test reads a
 * parsed JSON value through ContentReader, where a message holds the file and the path. The others
 * go through ContentDocument, which keeps track of the text and so adds line and column, also for
 * text that is not JSON at all. Reads are stored as functions in tables and run one by one, and
 * the message of the error each one throws is compared whole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content/ContentDocument.h"
#include "app/content/ContentReader.h"

namespace {

using nlohmann::json;
using R = ContentRange;

// Turns a read into text that can be compared: the error's message, or a fixed phrase if nothing
// was thrown. Only ContentError is caught, so an exception of another type escapes and fails the
// test.
std::string MessageOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(ContentReader, AFaultNamesTheFileThePathAndWhatIsWrong) {
  // The numbers are picked for the edges: 5000000000 does not fit an int, 1e300 does not fit a
  // float, and the last is the largest unsigned 64-bit value, which must not turn negative on its
  // way into the message.
  const json doc = json::parse(R"({"a": {"list": [1, {"b": "x"}], "n": 0.005, "whole": 7, "big": 5000000000,
                                         "huge": 1e300, "top": 18446744073709551615}})");
  const std::string file = "f.json";
  const ContentReader root(doc, file);
  // The library keeps an object's members sorted by key, not in the order written, which is why
  // the first member of "a" is "big" in the case that asks for the front one.
  const struct {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { root.At("a").At("missing"); }, "f.json: a.missing: missing field"},
      {[&] { root.At("a").At("list").Items()[1].At("b").Float(); }, "f.json: a.list[1].b: expected a number, not \"x\""},
      {[&] { root.At("a").At("list").Items()[0].At("b"); }, "f.json: a.list[0]: expected an object, not 1"},
      {[&] { root.At("a").At("n").Float(0.01f, 3600); }, "f.json: a.n: must lie between 0.01 and 3600, not 0.005"},
      {[&] { root.At("a").At("n").Above(0.5f); }, "f.json: a.n: must be above 0.5, not 0.005"},
      {[&] { root.At("a").At("n").Float(R::Above(0, 0.001)); }, "f.json: a.n: must be above 0 and at most 0.001, not 0.005"},
      {[&] { root.At("a").At("huge").Float(); }, "f.json: a.huge: must be a number a float holds, not 1e+300"},
      {[&] { root.At("a").At("n").Int(); }, "f.json: a.n: expected a whole number, not 0.005"},
      {[&] { root.At("a").At("whole").Int(0, 5); }, "f.json: a.whole: must lie between 0 and 5, not 7"},
      {[&] { root.At("a").At("big").Int(); }, "f.json: a.big: must lie between -2147483648 and 2147483647, not 5000000000"},
      {[&] { root.At("a").At("top").Int(R::AtLeast(0)); }, "f.json: a.top: must be at least 0, not 18446744073709551615"},
      {[&] { root.At("a").IntOr("whole", R::Between(8, 9), 8); }, "f.json: a.whole: must lie between 8 and 9, not 7"},
      {[&] { root.At("a").At("whole").Items(); }, "f.json: a.whole: expected a list, not 7"},
      {[&] { root.At("a").At("whole").Has("x"); }, "f.json: a.whole: expected an object, not 7"},
      {[&] { root.At("a").At("list").Vec3(); }, "f.json: a.list: expected 3 numbers, not a list of 2"},
      {[&] { root.At("a").Members().front().second.String(); }, "f.json: a.big: expected a text, not 5000000000"},
      {[&] { root.At("a").At("list").Items()[1].At("b").OneOf<int>({{"one", 1}, {"two", 2}}); },
       "f.json: a.list[1].b: unknown value \"x\" (one of one, two)"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.read), c.message);
  // An absent optional member takes its fallback; one present is checked.
  EXPECT_EQ(root.At("a").IntOr("absent", R::Between(8, 9), 3), 3);
  // The fallback of 3 is not used, because the member is there.
  EXPECT_EQ(root.At("a").IntOr("whole", R::Between(0, 9), 3), 7);
}

TEST(ContentDocument, SaysTheLineAndColumnOfABadValueInItsOwnWords) {
  // Far longer than a message should be: the quote is cut to 80 characters and three dots.
  const std::string longText(100000, 'z');
  // A case without a read must fail while the text is parsed. In the accented case the value is
  // the 17th character of its line, though two letters before it take two bytes each, so counting
  // bytes would give 19. The text with a zero byte is built with its length of 12, since the
  // literal would otherwise end at that byte.
  const struct {
    std::string text;
    std::function<void(const ContentReader&)> read;
    std::string message;
  } cases[] = {
      {"{\n  \"w\": {\n    \"rate\": -3\n  }\n}", [](const ContentReader& r) { r.At("w").At("rate").Float(R::Above(0, 100)); },
       "g.json:3:13: w.rate: must be above 0 and at most 100, not -3"},
      {"{\"w\": {\"a\": 1, \"b\": [0, {\"c\": true}]}}", [](const ContentReader& r) { r.At("w").At("b").Items()[1].At("c").String(); },
       "g.json:1:31: w.b[1].c: expected a text, not true"},
      // A missing member is placed at the object it is missing from.
      {"{\"w\":\n   {\"a\": 1}}", [](const ContentReader& r) { r.At("w").At("rate"); }, "g.json:2:4: w.rate: missing field"},
      // Columns count characters, not bytes.
      {"{\"é\": \"ü\", \"n\": \"x\"}", [](const ContentReader& r) { r.At("n").Float(); }, "g.json:1:17: n: expected a number, not \"x\""},
      {"{\"name\": \"" + longText + "\"}", [](const ContentReader& r) { r.At("name").Float(); },
       "g.json:1:10: name: expected a number, not \"" + std::string(80, 'z') + "...\""},
      {"{\"n\": 1e999}", nullptr, "g.json:1:7: the number 1e999 is too large"},
      {"{\"a\": [1,\n -2E+400]}", nullptr, "g.json:2:2: the number -2E+400 is too large"},
      {"{\"a\": 1,", nullptr, "g.json:1:9: not valid JSON: the text ends before the document does"},
      {"{\"a\": tru}", nullptr, "g.json:1:10: not valid JSON at \"}\""},
      {"\n\n  [1, 2 3]", nullptr, "g.json:3:9: not valid JSON at \"3]\""},
      {"{\"a\": \"\xff\"}", nullptr, "g.json:1:8: not valid JSON at \"\xff\"}\""},
      {"", nullptr, "g.json:1:1: not valid JSON: the text ends before the document does"},
      {"{\"a\": 1\n\n x}", nullptr, "g.json:3:2: not valid JSON at \"x}\""},
      {"{\"a\":\n}", nullptr, "g.json:2:1: not valid JSON at \"}\""},
      {std::string("{\"a\": \"b\0c\"}", 12), nullptr, "g.json:1:9: not valid JSON at \"\\x00c\"}\""},
  };
  for (const auto& c : cases) {
    // Building the document and reading from it share one call, so an error from either step is
    // caught the same way.
    EXPECT_EQ(MessageOf([&] {
                const ContentDocument doc(c.text, "g.json");
                if (c.read) c.read(doc.Root());
              }),
              c.message)
        << c.text.substr(0, 40);
  }
}

TEST(ContentDocument, AFileThatIsMissingOrNoFileSaysSo) {
  EXPECT_EQ(MessageOf([] { ContentDocument::Load("/nonexistent/game.json"); }), "/nonexistent/game.json: not found");
  // This path and the next exist but are a device and a folder, so they get a message of their
  // own, not "not found".
  EXPECT_EQ(MessageOf([] { ContentDocument::Load("/dev/null"); }), "/dev/null: not a regular file");
  EXPECT_EQ(MessageOf([] { ContentDocument::Load("/"); }), "/: not a regular file");
}

TEST(ContentDocument, WherePlacesAPathOfAReaderOfItsOwn) {
  const ContentDocument doc("{\n  \"clips\": [\n    {},\n    {\"events\": [{\"time\": 9}]}\n  ]\n}", "a.json");
  // The 9 is the 26th character of the fourth line. The missing member below falls back to the
  // object that lacks it, whose brace is the 17th.
  EXPECT_EQ(doc.Where("clips[1].events[0].time"), "a.json:4:26: ");
  EXPECT_EQ(doc.Where("clips[1].events[0].missing"), "a.json:4:17: ") << "as far down as it leads";
  // The empty path is the document itself. The result ends in a colon and a space, ready to stand
  // before a message.
  EXPECT_EQ(doc.Where(""), "a.json:1:1: ");
}

}  // namespace
