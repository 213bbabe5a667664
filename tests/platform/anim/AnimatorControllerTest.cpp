/*
 * Checks how an AnimatorController is built from JSON and how mistakes are reported. Most tests
 * parse kZombieController, change one thing in the copy and pass it to FromJson, or write it to a
 * temporary folder for Load. A refused document gives a null controller and a message with the
 * path of the field, such as "states[1].clip". Load puts the file name in front, and the line and
 * column where it reports them.
 */
#include <fstream>

#include "platform/core/Log.h"
#include "tests/platform/anim/AnimatorFixture.h"

namespace anim_test {
namespace {

using engine::AnimatorController;
using nlohmann::json;

// The good controller with one field replaced (a JSON pointer and its new value).
std::string ErrorOf(const std::string& pointer, const json& value) {
  json doc = json::parse(kZombieController);
  // Assigning through a pointer adds a member that is not there yet, which is how a misspelt field
  // gets into the document.
  doc[json::json_pointer(pointer)] = value;
  std::string error;
  EXPECT_FALSE(AnimatorController::FromJson(doc, &error)) << pointer;
  return error;
}

TEST(AnimatorControllerTest, ReadsParametersStatesClipsAndTransitions) {
  auto c = ZombieController();
  ASSERT_TRUE(c);
  // Parameters keep the order of the document, so index 2 is "Hit" and FindParameter gives 4 for
  // "Level".
  ASSERT_EQ(c->parameters().size(), 5u);
  EXPECT_EQ(c->parameters()[2].type, AnimatorController::ParameterType::Trigger);
  EXPECT_EQ(c->parameters()[0].id, engine::Animator::StringToHash("Attack"));
  EXPECT_EQ(c->FindParameter(engine::Animator::StringToHash("Level")), 4);
  EXPECT_EQ(c->states().size(), 4u);
  EXPECT_EQ(c->defaultState(), c->FindState("Walk"));
  EXPECT_EQ(c->transitions()[0].from, AnimatorController::kAnyState);
  // One for each pair of path and property that the curves name: the leg's angles and the body's
  // position.
  EXPECT_EQ(c->bindings().size(), 2u);
  const engine::AnimationClip* walk = c->ClipOf(c->FindState("Walk"));
  ASSERT_TRUE(walk);
  EXPECT_TRUE(walk->isLooping());
  EXPECT_EQ(walk->events()[0].function, "Step");
}

TEST(AnimatorControllerTest, ABadFieldIsNamedInTheError) {
  // Each row spoils one field, and names is the part of the message that must appear. Some rows
  // break a rule between fields: an event at 1.5 lies outside a clip of length 1, and turning off
  // hasExitTime on transition 1 leaves it nothing to wait for, as it has no conditions.
  struct Case {
    const char* pointer;
    json value;
    const char* names;
  } cases[] = {
      {"/parameters/1/type", "boolean", "parameters[1].type: \"boolean\" is not bool, float, int or trigger"},
      {"/parameters/3/default", "fast", "parameters[3].default: must be a number"},
      {"/parameters/1/name", "Attack", "parameters[1].name: \"Attack\" is named twice"},
      {"/clips/0/length", 0, "clips[0].length: must be more than 0"},
      {"/clips/0/events/0/time", 1.5, "clips[0].events[0].time: must lie within the clip"},
      {"/clips/0/curves/0/keys/1/t", 0, "clips[0].curves[0].keys[1].t: keys must go forward in time"},
      {"/clips/0/curves/0/keys/1/value", json::array({1, 2}), "clips[0].curves[0].keys[1].value: must be an array of three"},
      {"/clips/0/curves/0/property", "rotation", "clips[0].curves[0].property: \"rotation\" is not"},
      {"/states/1/clip", "Run", "states[1].clip: no clip is named \"Run\""},
      {"/states/1/name", "Any", "states[1].name: \"Any\" is kept"},
      {"/states/2/speed", -1, "states[2].speed: must not be negative"},
      {"/states", json::array(), "states: must hold at least one state"},
      {"/transitions/2/from", "Swim", "transitions[2].from: no state is named \"Swim\""},
      {"/transitions/2/conditions/0/mode", "Greater", "transitions[2].conditions[0].mode: Greater does not apply"},
      {"/transitions/3/conditions/0/param", "Run", "transitions[3].conditions[0].param: no parameter is named \"Run\""},
      {"/transitions/1/hasExitime", true, "transitions[1].hasExitime: unknown field"},
      {"/transitions/1/hasExitTime", false, "transitions[1]: needs a condition or an exit time"},
      {"/transitions/4/duration", "short", "transitions[4].duration: must be a number"},
      {"/defaultState", "Idle", "defaultState: no state is named \"Idle\""},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.pointer, c.value);
    EXPECT_NE(error.find(c.names), std::string::npos) << c.pointer << " gave: " << error;
  }
}

TEST(AnimatorControllerTest, CommentsAreAllowedAndTheFirstStateIsTheDefault) {
  json doc = json::parse(kZombieController);
  // With no defaultState given, the first listed state is taken, which is "Walk" at index 0.
  doc.erase("defaultState");
  // Names that begin with an underscore are let through as notes, where another unknown name is an
  // error for FromJson.
  doc["_note"] = "walk first";
  doc["states"][0]["_why"] = "the zombie's usual gait";
  auto c = AnimatorController::FromJson(doc);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->defaultState(), 0);
}

TEST(AnimatorControllerTest, HermiteCurvesAreSmoothAndTakeGivenTangents) {
  json doc = json::parse(kZombieController);
  auto& curve = doc["clips"][1]["curves"][0];
  curve["interpolation"] = "hermite";
  curve["keys"] = json::parse(R"([{"t": 0, "value": [0, 0, 0]}, {"t": 1, "value": [0, 0, 1], "inTangent": [0, 0, -2]},
                                  {"t": 2, "value": [0, 0, 0]}])");
  std::string error;
  auto c = AnimatorController::FromJson(doc, &error);
  ASSERT_TRUE(c) << error;
  // Each axis has a curve of its own; z is the one whose values change here.
  const auto& z = c->clips()[1].curves()[0].z;
  EXPECT_EQ(z[0].outTangent, 0.f);   // flat at the ends
  EXPECT_EQ(z[1].inTangent, -2.f);   // as given
  EXPECT_EQ(z[1].outTangent, 0.f);   // smooth through the key: (0 - 0) / 2
  // Halfway along, the rise from 0 to 1 gives 0.5, and the arriving slope of -2 adds -0.125 * -2 =
  // 0.25.
  EXPECT_NEAR(z.Evaluate(0.5f), 0.75f, 1e-5f);  // a falling arrival bows the segment upwards

  // The second key still has its inTangent, and a linear curve does not accept one.
  curve["interpolation"] = "linear";
  EXPECT_FALSE(AnimatorController::FromJson(doc, &error));
  EXPECT_NE(error.find("tangents need"), std::string::npos);
}

TEST(AnimatorControllerTest, LoadNamesTheFileInEveryError) {
  const auto dir = testing_support::MakeTempDir("anim");
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  };
  std::string error;
  EXPECT_FALSE(AnimatorController::Load(dir / "missing.json", &error));
  EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;

  EXPECT_FALSE(AnimatorController::Load(write("broken.json", "{\"states\": ["), &error));
  // The text is 12 characters long, so column 13 is the place just past its end.
  EXPECT_NE(error.find("broken.json:1:13: not valid JSON: the text ends before the document does"), std::string::npos) << error;

  json doc = json::parse(kZombieController);
  doc["clips"][2]["events"][0]["function"] = "";
  EXPECT_FALSE(AnimatorController::Load(write("zombie.json", doc.dump()), &error));
  EXPECT_NE(error.find("zombie.json: clips[2].events[0].function: must not be empty"), std::string::npos) << error;

  {
    // The inner scope ends this capture before the next one is made.
    engine::LogCapture log;  // without an error string the log hears it
    EXPECT_FALSE(AnimatorController::Load(dir / "missing.json"));
    EXPECT_TRUE(log.Contains("missing.json: cannot be read"));
  }
  auto good = AnimatorController::Load(write("Walker.json", kZombieController), &error);
  ASSERT_TRUE(good) << error;
  // The controller takes its name from the file, without the extension.
  EXPECT_EQ(good->name, "Walker");

  engine::LogCapture log;  // a misspelt field read from a file is told, placed, and the rest loads
  doc = json::parse(kZombieController);
  // FromJson refuses an unknown field when called directly; Load only logs it and carries on.
  doc["states"][0]["sped"] = 2;
  const std::string text = doc.dump();
  // dump writes a single line, so the line number is 1. The column is that of the value: find
  // counts from 0, the key with its quotes and colon is 7 characters long, and columns count from
  // 1, hence 8.
  const auto column = text.find("\"sped\":") + 8;
  EXPECT_TRUE(AnimatorController::Load(write("Typo.json", text), &error)) << error;
  EXPECT_TRUE(log.Contains("Typo.json:1:" + std::to_string(column) + ": states[0].sped: unknown field, ignored")) << log.text();
}

}  // namespace
}  // namespace anim_test
