/*
 * Plays the fixture's zombie and checks clip events, transitions, parameters, posing and changes
 * made while it plays. Advance moves one animator by an exact time; Step and StepSeconds go
 * through the frame loop, where the time scale and the other animators count as well. Many of the
 * numbers rest on the Walk clip, which lasts 1 s and raises "Step" at 0.5 s. Small components
 * further down answer that event by stopping, changing or throwing, because an event runs in the
 * middle of the animators' update.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tests/platform/anim/AnimatorFixture.h"

namespace anim_test {
namespace {

using engine::Animator;
using engine::Vector3;

class AnimatorTest : public AnimatorFixture {};

TEST_F(AnimatorTest, AnEventFiresAtItsClipTime) {
  animator().Advance(0.49f);
  EXPECT_TRUE(listener().heard.empty());
  // From 0.49 to 0.51, across the event at 0.5.
  animator().Advance(0.02f);
  EXPECT_EQ(listener().heard.size(), 1u);
  // Through the frame loop as well.
  listener().heard.clear();
  // Back to time 0; otherwise the clip would go on from 0.51 and the next event would be almost a
  // second away.
  animator().Rebind();
  // 0.45 and then 0.55 stay clear of 0.5 by more than a frame, so it does not matter on which
  // frame the event falls.
  StepSeconds(0.45f);
  EXPECT_TRUE(listener().heard.empty());
  StepSeconds(0.1f);
  EXPECT_EQ(listener().heard.size(), 1u);
}

TEST_F(AnimatorTest, ALoopingClipFiresOncePerLoop) {
  StepSeconds(3.2f);
  EXPECT_EQ(listener().heard.size(), 3u);  // at 0.5, 1.5 and 2.5
  // One long step over two loops still fires once for each.
  listener().heard.clear();
  // From about 3.2 to 5.2, across the events at 3.5 and 4.5.
  animator().Advance(2.f);
  EXPECT_EQ(listener().heard.size(), 2u);
}

TEST_F(AnimatorTest, NothingAdvancesOrFiresAtSpeedZeroOrWhileDisabled) {
  animator().SetSpeed(0);
  StepSeconds(3);
  EXPECT_TRUE(listener().heard.empty());
  EXPECT_EQ(normalizedTime(), 0.f);

  animator().SetSpeed(1);
  StepSeconds(0.25f);
  const float at = normalizedTime();
  // Keeps the clip at about 0.25, so that the 0.3 s after enabling cross the event at 0.5.
  // Starting over, they would end at 0.3 and nothing would be heard.
  animator().SetKeepAnimatorStateOnDisable(true);
  animator().SetEnabled(false);
  StepSeconds(3);
  EXPECT_TRUE(listener().heard.empty());
  EXPECT_EQ(normalizedTime(), at);

  animator().SetEnabled(true);
  StepSeconds(0.3f);
  EXPECT_EQ(listener().heard.size(), 1u);
}

TEST_F(AnimatorTest, ReEnablingStartsOverUnlessTheStateIsKept) {
  animator().SetBool("Attack", true);
  Step();
  ASSERT_EQ(state(), "Attack");
  animator().SetEnabled(false);
  // No frame runs in between: switching off and on is enough to bring back the default state and
  // the default parameters.
  animator().SetEnabled(true);
  EXPECT_EQ(state(), "Walk");
  EXPECT_FALSE(animator().GetBool("Attack"));
}

TEST_F(AnimatorTest, ABoolDrivesAnExitTimedTransition) {
  // Set before the exit time: the switch comes at it. Set after: at the next loop's.
  struct Case {
    // The walk may leave only at half its length. Set at 0.1, the bool is used at 0.5; set at 0.7,
    // that point has passed and the next is 1.5. The checks stand 0.02 s to either side, at 0.48
    // and 0.52 or at 1.48 and 1.52.
    float setAt, switchesBy;
  } cases[] = {{0.1f, 0.5f}, {0.7f, 1.5f}};
  for (const Case& c : cases) {
    animator().Rebind();
    animator().Advance(c.setAt);
    animator().SetBool("NoLegs", true);
    animator().Advance(c.switchesBy - c.setAt - 0.02f);
    EXPECT_EQ(state(), "Walk") << "set at " << c.setAt;
    animator().Advance(0.04f);
    EXPECT_EQ(state(), "Crawl") << "set at " << c.setAt;
    EXPECT_TRUE(animator().GetBool("NoLegs"));  // bools are not used up
  }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
  animator().SetTrigger("Hit");
  // A pending trigger reads as true through GetBool until a transition uses it.
  EXPECT_TRUE(animator().GetBool("Hit"));
  Step();
  EXPECT_EQ(state(), "Flinch");
  EXPECT_FALSE(animator().GetBool("Hit"));
  // Flinch lasts 0.5 s and leaves at its end, so 0.6 s are enough to be walking again.
  StepSeconds(0.6f);
  EXPECT_EQ(state(), "Walk");

  animator().SetTrigger(Animator::StringToHash("Hit"));
  // Taken back before any frame could use it, so no flinch follows.
  animator().ResetTrigger("Hit");
  Step();
  EXPECT_EQ(state(), "Walk");
}

// While attacking, no transition waits on time, so frames with nothing
// written take none; any write after such frames must still be seen.
TEST_F(AnimatorTest, AValueWrittenAfterQuietFramesStillSwitches) {
  struct Case {
    const char* what;
    void (*write)(Animator&);
    const char* state;
  };
  const Case cases[] = {
      {"bool by name", [](Animator& a) { a.SetBool("Attack", false); }, "Walk"},
      {"bool by id", [](Animator& a) { a.SetBool(Animator::StringToHash("Attack"), false); }, "Walk"},
      {"trigger by name", [](Animator& a) { a.SetTrigger("Hit"); }, "Flinch"},
      {"trigger by id", [](Animator& a) { a.SetTrigger(Animator::StringToHash("Hit")); }, "Flinch"},
  };
  for (const Case& c : cases) {
    // Each case leaves the zombie in another state; this brings it back to the attack.
    animator().Play("Attack");
    // Needed with every Play: with the bool still false, the first frame would take the transition
    // back to Walk.
    animator().SetBool("Attack", true);
    // The quiet frames. They stop short of the attack's event at 0.6, which nobody here answers.
    StepSeconds(0.3f);
    ASSERT_EQ(state(), "Attack") << c.what;
    c.write(animator());
    Step();
    EXPECT_EQ(state(), c.state) << c.what;
  }
  animator().SetBool("Attack", true);
  StepSeconds(0.3f);
  animator().Play("Walk");  // "Attack" still holds: straight back to attacking
  Step();
  EXPECT_EQ(state(), "Attack");
}

TEST_F(AnimatorTest, ParametersByNameAndByIdAreTheSame) {
  EXPECT_EQ(animator().GetFloat("Velocity"), 1.5f);
  EXPECT_EQ(animator().GetInteger(Animator::StringToHash("Level")), 2);
  // Each value is written by one key and read by the other, so both must lead to the same
  // parameter.
  animator().SetFloat(Animator::StringToHash("Velocity"), 3.f);
  animator().SetInteger("Level", 5);
  animator().SetBool(Animator::StringToHash("Attack"), true);
  EXPECT_EQ(animator().GetFloat("Velocity"), 3.f);
  EXPECT_EQ(animator().GetInteger("Level"), 5);
  EXPECT_TRUE(animator().GetBool("Attack"));
  // The hash tells upper case from lower case.
  EXPECT_NE(Animator::StringToHash("Attack"), Animator::StringToHash("attack"));
}

TEST_F(AnimatorTest, AMissingParameterOrAWrongTypeIsLoggedOnceAndChangesNothing) {
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) animator().SetBool("Run", true);
  EXPECT_FALSE(animator().GetBool("Run"));
  // "Attack" is a bool, so the float is turned down and does not count as true.
  animator().SetFloat("Attack", 2.f);
  EXPECT_FALSE(animator().GetBool("Attack"));
  EXPECT_TRUE(log.Contains("no parameter \"Run\""));
  EXPECT_TRUE(log.Contains("parameter \"Attack\" is of another type"));
  // First and last occurrence are at the same place, so three calls left one message. That holds
  // for an empty log too, which is why the text is looked for first.
  EXPECT_EQ(log.text().find("\"Run\""), log.text().rfind("\"Run\""));
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultStateValuesAndPose) {
  const Vector3 bodyAt = body().localPosition();
  animator().SetBool("NoLegs", true);
  animator().SetFloat("Velocity", 9.f);
  // Half a second of walking up to the exit time, then about a second of crawling, which moves the
  // body off its rest position.
  StepSeconds(1.5f);
  ASSERT_EQ(state(), "Crawl");
  ASSERT_NE(body().localPosition(), bodyAt);

  animator().Rebind();
  EXPECT_EQ(state(), "Walk");
  EXPECT_EQ(normalizedTime(), 0.f);
  EXPECT_FALSE(animator().GetBool("NoLegs"));
  EXPECT_EQ(animator().GetFloat("Velocity"), 1.5f);
  EXPECT_EQ(body().localPosition(), bodyAt);
  EXPECT_EQ(leg().localRotation(), engine::Quaternion::identity());
}

TEST_F(AnimatorTest, APosedChildMovesWithTheClipAndWhatHangsOnIt) {
  const Vector3 footAt = foot().position();
  animator().Advance(0.25f);
  // Halfway between the keys 0 at 0 s and 40 at 0.5 s.
  EXPECT_NEAR(leg().localEulerAngles().x, 20.f, 0.01f);
  animator().Advance(0.25f);
  EXPECT_NEAR(leg().localEulerAngles().x, 40.f, 0.01f);
  // A point one unit from the pivot moves 2 * sin(20 degrees), about 0.68, when turned by 40
  // degrees.
  EXPECT_GT(Vector3::Distance(foot().position(), footAt), 0.5f);  // the foot swings with the leg

  // Entering the crawl puts the leg back, then the crawl poses the body.
  animator().SetBool("NoLegs", true);
  animator().Advance(1.f);
  ASSERT_EQ(state(), "Crawl");
  EXPECT_EQ(leg().localRotation(), engine::Quaternion::identity());
  animator().Advance(1.f);
  // After 1 s of the 2 s crawl, z is halfway from 0 to 0.5. So the step that entered the crawl
  // left it at its start and did not spend its remaining time on it.
  EXPECT_NEAR(body().localPosition().z, 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, APartThatCameOffIsNoLongerPosed) {
  animator().Advance(0.1f);
  leg().SetParent(nullptr, true);
  // Read after the leg came off: this is the rotation it must keep while the clip plays on.
  const auto held = leg().localRotation();
  animator().Advance(0.3f);
  EXPECT_EQ(leg().localRotation(), held);
}

// Bindings are kept between frames: every change of the tree after they were
// resolved must still reach them, and a change elsewhere must not lose them.
// The leg may also leave with the body it hangs on.
enum class TreeChange {
  LegOffToTheRoot,
  LegUnderAnotherObject,
  LegDestroyed,
  BodyOffToTheRoot,
  BodyDestroyed,
  OtherObjectReparented,
  ZombieReparented,
};
class AnimatorTreeChange : public AnimatorFixture, public ::testing::WithParamInterface<TreeChange> {};

TEST_P(AnimatorTreeChange, OnlyPartsStillInTheTreeArePosed) {
  animator().Advance(0.1f);  // bindings resolved and used
  engine::GameObject* stranger = Make("Stranger");
  engine::GameObject* other = Make("Other");
  // True where the leg is still reached by "Body/Leg" from the animator, so posing must go on.
  bool legStays = false;
  switch (GetParam()) {
    case TreeChange::LegOffToTheRoot: leg().SetParent(nullptr, true); break;
    case TreeChange::LegUnderAnotherObject: leg().SetParent(&stranger->transform(), true); break;
    case TreeChange::LegDestroyed: world().Destroy(&leg().gameObject()); break;
    case TreeChange::BodyOffToTheRoot: body().SetParent(nullptr, true); break;
    case TreeChange::BodyDestroyed: world().Destroy(&body().gameObject()); break;
    case TreeChange::OtherObjectReparented:
      other->transform().SetParent(&stranger->transform(), true);
      legStays = true;
      break;
    case TreeChange::ZombieReparented:
      // The whole zombie moves, and paths start at the animator's own object, so they still lead
      // to the same parts.
      animator().transform().SetParent(&stranger->transform(), true);
      legStays = true;
      break;
  }
  // These two cases end early: leg(), and body() once the body is gone, would reach into a
  // destroyed object. The leg goes with the body, being its child.
  if (GetParam() == TreeChange::LegDestroyed || GetParam() == TreeChange::BodyDestroyed) {
    Step();  // gone at the frame's end
    animator().Advance(0.3f);  // nothing touches the freed leg (the sanitizers' build tells)
    if (GetParam() == TreeChange::LegDestroyed) {
      // The walk has no curve for the body, so losing the leg must not send the leg's values
      // there.
      EXPECT_NEAR(body().localPosition().z, 0.f, 1e-4f);
    }
    return;
  }
  const auto held = leg().localRotation();
  // Takes the walk from 0.1 to 0.4, still on the way up to the key at 0.5, so a leg that is posed
  // is sure to have turned.
  animator().Advance(0.3f);
  if (legStays) {
    EXPECT_NE(leg().localRotation(), held);
  } else {
    EXPECT_EQ(leg().localRotation(), held);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, AnimatorTreeChange,
                         ::testing::Values(TreeChange::LegOffToTheRoot, TreeChange::LegUnderAnotherObject,
                                           TreeChange::LegDestroyed, TreeChange::BodyOffToTheRoot,
                                           TreeChange::BodyDestroyed, TreeChange::OtherObjectReparented,
                                           TreeChange::ZombieReparented));

TEST_F(AnimatorTest, EventsGoToEveryComponentThatAnswersAndAreReportedWhenNoneDoes) {
  // Both listeners sit on the animator's object and both answer "Step"; the first to answer does
  // not use the event up.
  auto* second = animator().gameObject().AddComponent<Listener>();
  animator().Advance(0.6f);
  EXPECT_EQ(listener().heard.size(), 1u);
  EXPECT_EQ(second->heard.size(), 1u);

  engine::LogCapture log;
  animator().SetBool("Attack", true);
  animator().Advance(0.01f);  // into the attack
  // Passes the attack's event at 0.6, which both listeners turn down.
  animator().Advance(0.7f);
  EXPECT_TRUE(log.Contains("animation event 'Attack' has no receiver"));
}

// Switches its animator off from inside an event.
struct Stopper : engine::Component {
  int calls = 0;
  bool ReceiveMessage(std::string_view function) override {
    if (function != "Step") return false;
    ++calls;
    // Runs while the animator is still inside its own update, so it has to cope with being
    // switched off there.
    GetComponent<Animator>()->SetEnabled(false);
    return true;
  }
};

TEST_F(AnimatorTest, AnAnimatorSwitchedOffByAnEventRaisesNoMore) {
  auto* stopper = animator().gameObject().AddComponent<Stopper>();
  StepSeconds(0.55f);
  ASSERT_EQ(stopper->calls, 1);
  // Five seconds of walking would raise the event five more times.
  animator().Advance(5.f);  // straight calls are refused too once the system has let it go
  StepSeconds(3);
  EXPECT_EQ(stopper->calls, 1);
}

// What an event does to an animator further on in the frame's walk, which
// reads a few animators ahead of the one it advances.
enum class FurtherOn { SwitchedOff, Destroyed, GivenAnotherController, LegTakenOff };

// Does one thing to another animator on the first "Step" it hears. The test fills in the target
// before any frame runs.
struct Meddler : engine::Component {
  engine::Animator* target = nullptr;
  engine::Transform* targetLeg = nullptr;
  FurtherOn what = FurtherOn::SwitchedOff;
  std::shared_ptr<engine::AnimatorController> other;
  // Limits the change to one event, and tells the test's loop in which frame it happened.
  bool fired = false;
  bool ReceiveMessage(std::string_view function) override {
    if (function != "Step" || fired) return false;
    fired = true;
    switch (what) {
      case FurtherOn::SwitchedOff: target->SetEnabled(false); break;
      // Destroys the animator alone and not its object, so the test can still read the leg.
      case FurtherOn::Destroyed: world().Destroy(target); break;
      case FurtherOn::GivenAnotherController: target->SetRuntimeAnimatorController(other); break;
      case FurtherOn::LegTakenOff: targetLeg->SetParent(nullptr, true); break;
    }
    return true;
  }
};

class AnimatorFurtherOn : public AnimatorFixture, public ::testing::WithParamInterface<FurtherOn> {};

TEST_P(AnimatorFurtherOn, IsPosedAsTheEventLeftIt) {
  // A crowd after the fixture's animator, longer than the walk reads ahead.
  constexpr int kCrowd = 12, kMeddled = 5;
  std::vector<Animator*> crowd;
  std::vector<engine::Transform*> bodies, legs;
  for (int i = 0; i < kCrowd; ++i) {
    // Every zombie gets the same part names, because the curves look for "Body" and "Body/Leg".
    engine::GameObject* zombie = Make("Zombie " + std::to_string(i));
    bodies.push_back(&Make("Body", &zombie->transform())->transform());
    legs.push_back(&Make("Leg", bodies.back())->transform());
    // Made after the fixture's animator, so the walk reaches these later and the event at the
    // front can still affect them in the same frame.
    crowd.push_back(zombie->AddComponent<Animator>(ZombieController()));
  }
  auto* meddler = animator().gameObject().AddComponent<Meddler>();
  meddler->target = crowd[kMeddled];
  meddler->targetLeg = legs[kMeddled];
  meddler->what = GetParam();
  auto crawler = nlohmann::json::parse(kZombieController);
  // This controller starts in the crawl, which poses the body and not the leg, so its effect can
  // be told from the walk's.
  crawler["defaultState"] = "Crawl";
  std::string error;
  meddler->other = engine::AnimatorController::FromJson(crawler, &error);
  ASSERT_TRUE(meddler->other) << error;

  std::vector<engine::Quaternion> held(kCrowd);
  for (int frame = 0; frame < 60 && !meddler->fired; ++frame) {
    // Taken before each frame, so when the loop ends held has the rotations from just before the
    // frame in which the event fired. The 60 frames are only an upper limit; the event is due
    // after about half a second.
    for (int i = 0; i < kCrowd; ++i) held[i] = legs[i]->localRotation();
    Step();
  }
  ASSERT_TRUE(meddler->fired);
  for (int i = 0; i < kCrowd; ++i) {
    // Judged below. The rest of the crowd must have been posed in the frame of the event, even
    // those right beside the changed one.
    if (i == kMeddled) continue;
    EXPECT_NE(legs[i]->localRotation(), held[i]) << "zombie " << i << " was not posed";
  }
  switch (GetParam()) {
    case FurtherOn::SwitchedOff:
    case FurtherOn::Destroyed:
    // The change came before this animator's turn, so its leg has to stand as it did before the
    // frame, even if its data had been read ahead.
    case FurtherOn::LegTakenOff: EXPECT_EQ(legs[kMeddled]->localRotation(), held[kMeddled]); break;
    case FurtherOn::GivenAnotherController:
      // Posed by the new clip in the same frame, through its own bindings only.
      EXPECT_NEAR(bodies[kMeddled]->localPosition().y, 0.3f, 1e-5f);
      // The leg is back at rest: the old walk must not have turned it in this frame.
      EXPECT_EQ(legs[kMeddled]->localRotation(), engine::Quaternion::identity());
      break;
  }
  Step(30);  // and the frames after (the sanitizers' build tells of any stale read)
  if (GetParam() == FurtherOn::GivenAnotherController) {
    // Half a second on, the new crawl has moved the body forwards from z = 0, so it keeps playing
    // and was not posed just once.
    EXPECT_GT(bodies[kMeddled]->localPosition().z, 0.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Events, AnimatorFurtherOn,
                         ::testing::Values(FurtherOn::SwitchedOff, FurtherOn::Destroyed,
                                           FurtherOn::GivenAnotherController, FurtherOn::LegTakenOff));

struct Thrower : engine::Component {
  bool ReceiveMessage(std::string_view function) override {
    // Throws in place of answering, so the exception comes out in the middle of handing the event
    // round.
    if (function == "Step") throw std::runtime_error("boom");
    return false;
  }
};

TEST_F(AnimatorTest, AThrowingReceiverIsLoggedAndTheOthersStillHear) {
  engine::GameObject& zombie = animator().gameObject();
  zombie.AddComponent<Thrower>();
  // Added after the thrower, so it hears the event only if the round goes on past the exception.
  auto* after = zombie.AddComponent<Listener>();
  engine::LogCapture log;
  StepSeconds(0.55f);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_EQ(after->heard.size(), 1u);
}

TEST_F(AnimatorTest, UnscaledAnimatorsPlayWhileTheGameIsPaused) {
  world().time().SetTimeScale(0.f);
  StepSeconds(0.6f);
  EXPECT_TRUE(listener().heard.empty());
  animator().SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
  // The same 0.6 s as before: at time scale 0 they came to nothing, unscaled they cross the event
  // at 0.5.
  StepSeconds(0.6f);
  EXPECT_EQ(listener().heard.size(), 1u);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndAnUnknownOneIsLogged) {
  // The second argument is a fraction of the clip, so the crawl starts 1 s into its 2 s.
  animator().Play("Crawl", 0.5f);
  EXPECT_EQ(state(), "Crawl");
  EXPECT_NEAR(normalizedTime(), 0.5f, 1e-6f);
  engine::LogCapture log;
  animator().Play("Fly");
  // An unknown name leaves the current state playing.
  EXPECT_EQ(state(), "Crawl");
  EXPECT_TRUE(log.Contains("no state \"Fly\""));
}

TEST_F(AnimatorTest, AnAnimatorWithoutAControllerDoesNothingAndSaysSo) {
  engine::GameObject* go = Make("Panel");
  auto* bare = go->AddComponent<Animator>();
  engine::LogCapture log;
  bare->SetTrigger("Open");
  EXPECT_FALSE(bare->GetBool("Open"));
  StepSeconds(0.1f);
  EXPECT_TRUE(log.Contains("no controller"));
  bare->SetRuntimeAnimatorController(ZombieController());
  // The defaults are there as soon as a controller is given, with no frame in between.
  EXPECT_EQ(bare->GetFloat("Velocity"), 1.5f);
}

}  // namespace
}  // namespace anim_test
