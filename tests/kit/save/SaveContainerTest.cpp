/*
 * Checks how a save record is written to XML, read back and stored in a file. One test fixes the
 * exact bytes of a fresh record, so a change to field order, indentation or header shows up there.
 * Others send values through Serialize and Parse, or feed Parse documents written by hand to see
 * what it tolerates and what it refuses. On refusal the result is an empty optional and the error
 * string says why.
 */
#include "kit/save/SaveContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/compat/BitCast.h"
#include "tests/platform/TempFolder.h"

namespace ZIDIV {
namespace {

// Starts with the three bytes of the UTF-8 byte order mark. The last escape ends at '<', which is
// not a hex digit, so the literal needs no split there.
constexpr const char* kHead =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<SaveContainer xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

// Apart from the version, which the test sets, these are the defaults of a new record, such as
// level 1 and both settings on. The two-space indentation and the final newline are part of the
// comparison.
const std::string kFreshRecord = std::string(kHead) +
                                 "  <appVersion>1.0</appVersion>\n"
                                 "  <noads>false</noads>\n"
                                 "  <isGdprAccepted>true</isGdprAccepted>\n"
                                 "  <listenToGdprEvent>true</listenToGdprEvent>\n"
                                 "  <isFirstLaunch>true</isFirstLaunch>\n"
                                 "  <settings>\n"
                                 "    <isVibrationsOn>true</isVibrationsOn>\n"
                                 "    <isSoundsOn>true</isSoundsOn>\n"
                                 "  </settings>\n"
                                 "  <progression>\n"
                                 "    <highScore>0</highScore>\n"
                                 "    <coins>0</coins>\n"
                                 "    <level>1</level>\n"
                                 "    <levelDuration>0</levelDuration>\n"
                                 "  </progression>\n"
                                 "</SaveContainer>\n";

// After a failed parse this records the failure and returns a default record, so the caller's
// later checks run without touching an empty optional.
SaveContainer ParseOrFail(const std::string& bytes) {
  std::string error;
  std::optional<SaveContainer> record = SaveContainer::Parse(bytes, &error);
  EXPECT_TRUE(record.has_value()) << error;
  return record.value_or(SaveContainer{});
}

// Wraps hand-written children in a root without a byte order mark or namespace declarations, so
// tests that use it also show that Parse needs neither.
std::string Document(const std::string& children) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SaveContainer>" + children + "</SaveContainer>";
}

// Returns the text written for a duration by cutting it out between its tags; 15 is the length of
// "<levelDuration>".
std::string DurationText(float seconds) {
  SaveContainer record;
  record.progression.levelDuration = seconds;
  const std::string bytes = record.Serialize();
  const auto start = bytes.find("<levelDuration>") + 15;
  return bytes.substr(start, bytes.find("</levelDuration>") - start);
}

TEST(SaveContainer, FreshRecordIsWrittenByteForByte) {
  SaveContainer record;
  record.appVersion = "1.0";
  EXPECT_EQ(record.Serialize(), kFreshRecord);
}

TEST(SaveContainer, EveryFieldSurvivesTheRoundTrip) {
  SaveContainer record;
  // Holds characters that XML would change or misread if written raw: markup signs, quotes, a
  // carriage return, which a parser turns into a line feed, a control character and a space at the
  // end.
  record.appVersion = "2.3 <beta> & \"more\"\r\n\t\x01 ";
  // Each flag gets the opposite of its default, so a field that was skipped in writing or reading
  // would come back with the wrong value.
  record.noads = true;
  record.isGdprAccepted = false;
  record.listenToGdprEvent = false;
  record.isFirstLaunch = false;
  record.settings.isVibrationsOn = false;
  record.settings.isSoundsOn = false;
  record.progression.highScore = -42;
  // Three times 2^31 is 6442450944, which does not fit in 32 bits; the LL suffix makes the
  // multiplication itself 64 bits wide. The level below is the largest 32-bit value.
  record.progression.coins = 2'147'483'648LL * 3;
  record.progression.level = 2'147'483'647;
  record.progression.levelDuration = 12.5f;

  const SaveContainer back = ParseOrFail(record.Serialize());
  EXPECT_EQ(back.appVersion, record.appVersion);
  EXPECT_TRUE(back.noads);
  EXPECT_FALSE(back.isGdprAccepted);
  EXPECT_FALSE(back.listenToGdprEvent);
  EXPECT_FALSE(back.isFirstLaunch);
  EXPECT_FALSE(back.settings.isVibrationsOn);
  EXPECT_FALSE(back.settings.isSoundsOn);
  EXPECT_EQ(back.progression.highScore, -42);
  EXPECT_EQ(back.progression.coins, 6'442'450'944LL);
  EXPECT_EQ(back.progression.level, 2'147'483'647);
  EXPECT_EQ(back.progression.levelDuration, 12.5f);
  EXPECT_NE(record.Serialize().find("<coins>6442450944</coins>"), std::string::npos);
}

TEST(SaveContainer, FloatsAreWrittenInTheirSchemaFormsAndReadBackToTheSameBits) {
  const float inf = std::numeric_limits<float>::infinity();
  // 16777217 has no exact float and is already 16777216 when it reaches the record. Values such as
  // 3.40282347E+38 need nine digits to come back as the same float, while 0.1 is written short.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.f, "0"},           {-0.f, "-0"},         {12.5f, "12.5"},
      {0.1f, "0.1"},        {1e7f, "1E+07"},      {1.5e-5f, "1.5E-05"},
      {inf, "INF"},         {-inf, "-INF"},       {3.40282347e38f, "3.40282347E+38"},
      {123456792.f, "123456792"}, {1.17549435e-38f, "1.17549435E-38"}, {16777217.f, "16777216"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DurationText(c.value), c.text);
    SaveContainer record;
    record.progression.levelDuration = c.value;
    const float back = ParseOrFail(record.Serialize()).progression.levelDuration;
    // Compares bits because -0 equals 0 as a number, so a lost sign would otherwise go unnoticed.
    EXPECT_EQ(engine::BitCast<std::uint32_t>(back), engine::BitCast<std::uint32_t>(c.value)) << c.text;
  }
  // NaN is not equal to itself, so it is kept out of the table and tested with isnan.
  EXPECT_EQ(DurationText(std::numeric_limits<float>::quiet_NaN()), "NaN");
  SaveContainer nan;
  nan.progression.levelDuration = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(ParseOrFail(nan.Serialize()).progression.levelDuration));
}

TEST(SaveContainer, ReadsFieldsInAnyOrderKeepsDefaultsAndSkipsTheUnknown) {
  // Level appears twice, once inside an unknown element and once in a foreign namespace, and
  // neither may be taken, so it stays at 1. The other fields show that spaces around a number, a
  // leading plus and 1 or 0 for a flag are accepted.
  const SaveContainer record = ParseOrFail(Document(
      "<progression><levelDuration> 2.25 </levelDuration><future>x</future><coins>+7</coins></progression>"
      "<unknown><level>99</level></unknown>"
      "<noads>1</noads><isGdprAccepted>0</isGdprAccepted>"
      "<other:level xmlns:other=\"urn:x\">5</other:level>"));
  EXPECT_TRUE(record.noads);
  EXPECT_FALSE(record.isGdprAccepted);
  EXPECT_TRUE(record.listenToGdprEvent);
  EXPECT_TRUE(record.isFirstLaunch);
  EXPECT_TRUE(record.settings.isVibrationsOn);
  EXPECT_TRUE(record.settings.isSoundsOn);
  EXPECT_EQ(record.progression.coins, 7);
  EXPECT_EQ(record.progression.level, 1);
  EXPECT_EQ(record.progression.levelDuration, 2.25f);
  EXPECT_EQ(record.appVersion, "");
}

TEST(SaveContainer, ReadsWithoutBomOrDeclarationAndWithCarriageReturns) {
  // The carriage returns and spaces lie between elements and must not be taken for content.
  const SaveContainer record =
      ParseOrFail("<SaveContainer>\r\n  <progression>\r\n    <level>4</level>\r\n  </progression>\r\n</SaveContainer>");
  EXPECT_EQ(record.progression.level, 4);
}

TEST(SaveContainer, RefusesWhatIsNotItsDocumentAndSaysWhy) {
  // The first six fail as documents: empty, a lone byte order mark, an unclosed root, a wrong root
  // name, and a right name in a foreign namespace, by prefix or by default. The rest have a sound
  // root but one bad value, which is enough to refuse the whole record: 2147483648 is one above
  // the 32-bit maximum, lowercase "inf" is not the accepted "INF", and 1e99 is too large for a
  // float.
  const std::string refused[] = {
      "",
      "\xEF\xBB\xBF",
      "<SaveContainer><noads>true</noads>",
      "<Other/>",
      "<x:SaveContainer xmlns:x=\"urn:x\"/>",
      "<SaveContainer xmlns=\"urn:x\"/>",
      Document("<noads>yes</noads>"),
      Document("<progression><level>2147483648</level></progression>"),
      Document("<progression><coins>12x</coins></progression>"),
      Document("<progression><levelDuration>inf</levelDuration></progression>"),
      Document("<progression><levelDuration>1e99</levelDuration></progression>"),
  };
  for (const std::string& bytes : refused) {
    std::string error;
    EXPECT_FALSE(SaveContainer::Parse(bytes, &error).has_value()) << bytes;
    EXPECT_FALSE(error.empty()) << bytes;
  }
}

TEST(SaveContainer, SaveAndLoadGoThroughTheFile) {
  engine::testing::TempFolder temp;
  SaveContainer record;
  record.progression.coins = 250;
  std::string error;
  // ASSERT stops the test here, since without a saved file the load below would have nothing to
  // read.
  ASSERT_TRUE(record.Save(temp / "Save.s", &error)) << error;
  std::optional<SaveContainer> back = SaveContainer::Load(temp / "Save.s", &error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(back->progression.coins, 250);
  // A missing file gives an empty result and not a default record, so the caller can tell the two
  // apart.
  EXPECT_FALSE(SaveContainer::Load(temp / "missing.s", &error).has_value());
  EXPECT_FALSE(record.Save(temp.path(), &error));  // a folder is in the way
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace ZIDIV
