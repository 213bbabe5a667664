#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/content/ContentReader.h"

namespace {

using nlohmann::json;

TEST(ContentReader, AFaultNamesTheFileThePathAndWhatIsWrong) {
  const json doc = json::parse(R"({"a": {"list": [1, {"b": "x"}], "n": 0.005, "whole": 7, "big": 5000000000}})");
  const std::string file = "f.json";
  const ContentReader root(doc, file);
  const struct {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { root.At("a").At("missing"); }, "f.json: a.missing: missing field"},
      {[&] { root.At("a").At("list").Items()[1].At("b").Float(); }, "f.json: a.list[1].b: expected a number"},
      {[&] { root.At("a").At("list").Items()[0].At("b"); }, "f.json: a.list[0].b: missing field"},
      {[&] { root.At("a").At("n").Float(0.01f, 3600); }, "f.json: a.n: must lie between 0.01 and 3600"},
      {[&] { root.At("a").At("n").Above(0.5f); }, "f.json: a.n: must be above 0.5"},
      {[&] { root.At("a").At("n").Int(); }, "f.json: a.n: expected a whole number"},
      {[&] { root.At("a").At("whole").Int(0, 5); }, "f.json: a.whole: must lie between 0 and 5"},
      {[&] { root.At("a").At("big").Int(); }, "f.json: a.big: must lie between -2147483648 and 2147483647"},
      {[&] { root.At("a").At("whole").Items(); }, "f.json: a.whole: expected a list"},
      {[&] { root.At("a").At("list").Vec3(); }, "f.json: a.list: expected 3 numbers"},
      {[&] { root.At("a").Members().front().second.String(); }, "f.json: a.big: expected a text"},
      {[&] { root.At("a").At("list").Items()[1].At("b").OneOf<int>({{"one", 1}, {"two", 2}}); },
       "f.json: a.list[1].b: unknown value \"x\" (one of one, two)"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
