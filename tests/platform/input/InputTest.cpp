/*
 * Checks how input fed between frames becomes per-frame readings. The Input tests feed presses,
 * positions, keys or touches, call BeginFrame to latch them, then read edges, held states and
 * touches, which stay put until the next BeginFrame. A press and its release that both fall
 * between two frames are spread over two, so neither edge is lost. The InputFrame tests cover the
 * JSON form of one frame. The random run ties both together: latched frames go through JSON into a
 * second Input, which must give the same readings.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// The three pointer flags of one frame, compared as a whole so that a wrong mix, such as down
// without held, fails too.
struct PointerReading {
  bool down;
  bool held;
  bool up;
  friend bool operator==(const PointerReading&, const PointerReading&) = default;
};

PointerReading Read(const Input& input) { return {input.pointerDown(), input.pointerHeld(), input.pointerUp()}; }

// gtest finds this by argument-dependent lookup and prints named flags in a failure instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const PointerReading& r) {
  return out << "{down " << r.down << ", held " << r.held << ", up " << r.up << "}";
}

constexpr PointerReading kIdle{false, false, false};
// The frame of a press is already a held one, so down and held come together.
constexpr PointerReading kDown{true, true, false};
constexpr PointerReading kHeld{false, true, false};
constexpr PointerReading kUp{false, false, true};
// Let go and pressed again within one frame: both edges show, and the pointer ends up held.
constexpr PointerReading kUpAndDown{true, true, true};

TEST(Input, PointerEdgesOverFrames) {
  struct Case {
    const char* name;
    std::vector<std::function<void(Input&)>> feeds;  // one entry a frame, fed before its BeginFrame
    // Needs one entry for each feed, since the loop below indexes it by the feed's frame number.
    std::vector<PointerReading> readings;
  };
  auto press = [](Input& in) { in.PressPointer(); };
  auto release = [](Input& in) { in.ReleasePointer(); };
  auto nothing = [](Input&) {};
  auto tap = [](Input& in) {
    in.PressPointer();
    in.ReleasePointer();
  };
  auto releaseAndPress = [](Input& in) {
    in.ReleasePointer();
    in.PressPointer();
  };
  // In the third case the tap gives down and held in frame 0, with its release put off. Frame 1
  // gets that release and the new press together, so it reads kUpAndDown, and frame 2, fed
  // nothing, reads kHeld.
  const std::vector<Case> cases = {
      {"press, hold, release", {press, nothing, release, nothing}, {kDown, kHeld, kUp, kIdle}},
      {"quick tap between frames", {tap, nothing, nothing}, {kDown, kUp, kIdle}},
      {"tap, then press before the deferred release", {tap, press, nothing}, {kDown, kUpAndDown, kHeld}},
      {"let go and press again between frames", {press, releaseAndPress, nothing}, {kDown, kUpAndDown, kHeld}},
      {"repeated presses while held count once", {press, press, release, release}, {kDown, kHeld, kUp, kIdle}},
      {"release without a press", {release, nothing}, {kIdle, kIdle}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    for (size_t frame = 0; frame < c.feeds.size(); ++frame) {
      c.feeds[frame](input);
      input.BeginFrame();
      EXPECT_EQ(Read(input), c.readings[frame]) << "frame " << frame;
    }
  }
}

TEST(Input, ReadingsHoldForTheWholeFrameWhileFeedingGoesOn) {
  Input input;
  input.SetPointer({10, 20}, true);
  input.BeginFrame();
  // Fed in the middle of the frame, so the readings below still show the press at x 10; the
  // release and x 30 appear only after the next BeginFrame.
  input.SetPointer({30, 40}, false);
  EXPECT_EQ(Read(input), kDown);
  EXPECT_EQ(input.pointerPosition().x, 10.f);
  input.BeginFrame();
  EXPECT_EQ(Read(input), kUp);
  EXPECT_EQ(input.pointerPosition().x, 30.f);
  EXPECT_EQ(input.pointerPosition().y, 40.f);
}

TEST(Input, NonFinitePositionsAreIgnored) {
  Input input;
  input.MovePointer({5, 6});
  // One bad coordinate drops the whole move, so x stays 5. In the touch set only the bad entry is
  // dropped, which leaves finger 2 at index 0.
  input.MovePointer({std::numeric_limits<float>::quiet_NaN(), 1});
  input.SetTouches({{1, {std::numeric_limits<float>::infinity(), 0}, {}, TouchPhase::Began}, {2, {1, 1}, {}, TouchPhase::Began}});
  input.BeginFrame();
  EXPECT_EQ(input.pointerPosition().x, 5.f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 2);
}

TEST(Input, KeyEdgesAndTapKey) {
  Input input;
  input.PressKey(Key::Space);
  // A tapped key needs no ReleaseKey: it reads down and held in this frame and up in the next.
  // Space, pressed alongside, stays held until it is released.
  input.TapKey(Key::Escape);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  EXPECT_TRUE(input.backKeyDown());
  EXPECT_TRUE(input.GetKey(Key::Escape));
  EXPECT_FALSE(input.GetKeyUp(Key::Escape));
  EXPECT_FALSE(input.GetKey(Key::A));

  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.backKeyDown());
  EXPECT_TRUE(input.GetKeyUp(Key::Escape));
  EXPECT_FALSE(input.GetKey(Key::Escape));

  input.ReleaseKey(Key::Space);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyUp(Key::Escape));

  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyUp(Key::Space));
  EXPECT_FALSE(input.GetKey(Key::Count));
}

TEST(Input, KeyLetGoAndPressedAgainBetweenFramesStaysHeld) {
  Input input;
  input.PressKey(Key::W);
  input.BeginFrame();
  input.ReleaseKey(Key::W);
  input.PressKey(Key::W);
  input.BeginFrame();
  // Both edges are reported although the key was held before and is held after; comparing held
  // states alone would miss them.
  EXPECT_TRUE(input.GetKeyUp(Key::W));
  EXPECT_TRUE(input.GetKeyDown(Key::W));
  EXPECT_TRUE(input.GetKey(Key::W));
  input.BeginFrame();
  EXPECT_TRUE(input.GetKey(Key::W));
  EXPECT_FALSE(input.GetKeyDown(Key::W));
}

TEST(Input, TouchDeltasComeFromTheSameFingerLastFrame) {
  Input input;
  input.SetTouches({{0, {10, 10}, {}, TouchPhase::Began}, {1, {50, 50}, {}, TouchPhase::Began}});
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).deltaPosition.x, 0.f);

  // Finger 1 comes first now; its backend gives its own delta, which stays.
  input.SetTouches({{1, {52, 50}, {9, 9}, TouchPhase::Moved}, {0, {13, 14}, {}, TouchPhase::Moved}});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).deltaPosition.x, 9.f);
  // Finger 0 has moved from index 0 to index 1, so its old position must be found by id: 13 - 10 =
  // 3 across and 14 - 10 = 4 down. Matching by index would measure from finger 1's place at 50,
  // 50.
  EXPECT_EQ(input.GetTouch(1).deltaPosition.x, 3.f);
  EXPECT_EQ(input.GetTouch(1).deltaPosition.y, 4.f);

  // No new set: live fingers carry over as stationary.
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(1).position.x, 13.f);
  EXPECT_EQ(input.GetTouch(1).deltaPosition.x, 0.f);

  // A new set replaces the old one whole: finger 1 is not in it and is gone at once, with no Ended
  // phase. Finger 0 shows Ended for one frame and is not carried over to the next.
  input.SetTouches({{0, {13, 14}, {}, TouchPhase::Ended}});
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_THROW(input.GetTouch(0), std::out_of_range);
  EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

// A frame for the round trip and for Clear. Values such as 0.1f and 1.0f / 3.0f have no exact
// short decimal, so rounding while writing or reading would show up as inequality.
InputFrame FullFrame() {
  InputFrame frame;
  frame.pointerPosition = {0.1f, 959.75f};
  frame.pointerHeld = true;
  frame.pointerPresses = 1;
  frame.pointerReleases = 2;
  frame.touches = {{0, {1.0f / 3.0f, 2}, {-0.5f, 1e-7f}, TouchPhase::Moved}, {7, {3, 4}, {}, TouchPhase::Canceled}};
  frame.keysPressed = {Key::Escape, Key::F12};
  frame.keysReleased = {Key::Alpha0};
  return frame;
}

TEST(InputFrame, JsonRoundTripIsExactAndCompact) {
  const InputFrame frame = FullFrame();
  const nlohmann::json json = ToJson(frame);
  EXPECT_EQ(InputFrameFromJson(json), frame);
  // The same trip through text, where the floats must also survive being printed and parsed.
  EXPECT_EQ(InputFrameFromJson(nlohmann::json::parse(json.dump())), frame);
  EXPECT_EQ(json["kd"], nlohmann::json::parse(R"(["Escape","F12"])"));

  // Members at their defaults are left out, except the pointer position; reading accepts even that
  // one missing.
  EXPECT_EQ(ToJson(InputFrame{}).dump(), R"({"p":[0.0,0.0]})");
  EXPECT_EQ(InputFrameFromJson(nlohmann::json::object()), InputFrame{});
}

TEST(InputFrame, MalformedFramesThrowNamingTheMember) {
  // Each pair is a malformed frame and the text its error must contain. A touch with five entries
  // instead of six is blamed as a whole, t[0], while an unknown phase name is blamed at its own
  // place, t[0][5].
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"([1])", "object"},
      {R"({"p":[1]})", "\"p\""},
      {R"({"p":["a",1]})", "\"p[0]\""},
      {R"({"h":1})", "\"h\""},
      {R"({"d":-1})", "\"d\""},
      {R"({"u":1.5})", "\"u\""},
      {R"({"t":[[0,1,2,3,4]]})", "\"t[0]\""},
      {R"({"t":[[0,1,2,3,4,"Flying"]]})", "\"t[0][5]\""},
      {R"({"kd":["Space","Hyper"]})", "\"kd[1]\""},
      {R"({"ku":"Space"})", "\"ku\""},
      {R"({"extra":0})", "\"extra\""},
  };
  for (const auto& [text, named] : cases) {
    SCOPED_TRACE(text);
    try {
      InputFrameFromJson(nlohmann::json::parse(text));
      // Records a failure without throwing, so the catch below does not see it. An exception of
      // another type leaves the test and fails it there.
      ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
}

// Everything a frame lets a reader see, for comparing a live run with its replay.
std::string Readings(const Input& input) {
  // Touches enter only as a count; the replay test compares their details through ToJson.
  std::string out = std::to_string(input.pointerDown()) + std::to_string(input.pointerHeld()) +
                    std::to_string(input.pointerUp()) + " " + std::to_string(input.pointerPosition().x) + "," +
                    std::to_string(input.pointerPosition().y) + " t" + std::to_string(input.touchCount());
  for (int k = 0; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    out += std::to_string(input.GetKeyDown(key)) + std::to_string(input.GetKey(key)) + std::to_string(input.GetKeyUp(key));
  }
  return out;
}

TEST(Input, FeedingRecordedFramesReproducesTheRunExactly) {
  // A fixed seed makes the run repeat exactly. Plain remainders are used because the output of the
  // standard distributions differs between libraries.
  std::mt19937 random(1234);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  const std::array keys = {Key::Space, Key::Escape, Key::A, Key::Alpha1};

  Input live;
  std::vector<nlohmann::json> recording;
  std::vector<std::string> seen;
  for (int frame = 0; frame < 300; ++frame) {
    // Zero to two rounds, so some frames get no new input and carry the earlier state over.
    for (int event = static_cast<int>(random() % 3); event > 0; --event) {
      if (chance(40)) live.MovePointer({static_cast<float>(random() % 5400) / 10.f, static_cast<float>(random() % 960)});
      if (chance(30)) chance(50) ? live.PressPointer() : live.ReleasePointer();
      const Key key = keys[random() % keys.size()];
      if (chance(20)) chance(50) ? live.PressKey(key) : live.ReleaseKey(key);
      if (chance(5)) live.TapKey(key);
      if (chance(15)) {
        const auto phase = static_cast<TouchPhase>(random() % 5);
        live.SetTouches({{static_cast<int>(random() % 2), {static_cast<float>(random() % 540), 3.25f}, {}, phase}});
      }
    }
    live.BeginFrame();
    // Taken after BeginFrame, so it holds what that frame latched, and it pairs with the readings
    // stored next.
    recording.push_back(ToJson(live.lastFrame()));
    seen.push_back(Readings(live));
  }

  Input replay;
  replay.PressPointer();  // live feeding is replaced by the fed frame
  for (size_t frame = 0; frame < recording.size(); ++frame) {
    replay.FeedFrame(InputFrameFromJson(recording[frame]));
    replay.BeginFrame();
    // ASSERT stops at the first frame that differs, as held state would carry the difference into
    // later ones.
    ASSERT_EQ(ToJson(replay.lastFrame()), recording[frame]) << "frame " << frame;
    ASSERT_EQ(Readings(replay), seen[frame]) << "frame " << frame;
  }
}

TEST(Input, ClearForgetsEverything) {
  Input input;
  input.SetPointer({3, 3}, true);
  input.PressKey(Key::A);
  input.SetTouches({{0, {1, 1}, {}, TouchPhase::Began}});
  input.BeginFrame();
  input.ReleasePointer();
  // Clear now has three things to forget: the latched frame, a release not yet latched and a fed
  // frame still waiting. The second BeginFrame shows that the waiting ones are gone.
  input.FeedFrame(FullFrame());
  input.Clear();
  EXPECT_EQ(input.lastFrame(), InputFrame{});
  EXPECT_FALSE(input.GetKey(Key::A));
  input.BeginFrame();
  EXPECT_EQ(Read(input), kIdle);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.lastFrame(), InputFrame{});
}

}  // namespace
}  // namespace engine
