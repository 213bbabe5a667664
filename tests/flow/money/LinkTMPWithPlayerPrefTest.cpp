/*
 * Checks two small components. The first writes a stored preference into a text between a prefix
 * and a suffix, when enabled, on request or every frame; the second raises an event when an object
 * with the right tag enters. Links share one preference key, and each expected text can be derived
 * from the value under it.
 */
#include "flow/money/LinkTMPWithPlayerPref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/money/TriggerHelper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace {

class LinkTMPWithPlayerPrefTest : public testing_support::SceneFixture {
 protected:
  LinkTMPWithPlayerPref* MakeLink(LinkTMPWithPlayerPref::Type type, bool everyFrame = false) {
    // The scope ends when the function returns, after the fields are filled in, so the text
    // written on enabling already uses them. Without it the component could start with its
    // defaults.
    engine::World::ConstructionScope scope(world());
    engine::GameObject* go = Make("Label");
    text_ = go->AddComponent<engine::Text>();
    auto* link = go->AddComponent<LinkTMPWithPlayerPref>();
    link->type = type;
    link->before = "L";
    link->playerPrefName = "Key";
    link->after = "!";
    link->updateInUpdate = everyFrame;
    return link;
  }
  // Points to the label made last. A test with several links must save the earlier pointer before
  // calling MakeLink again.
  engine::Text* text_ = nullptr;
};

// Numbers are shown one higher than stored: 4 becomes 5 and 0.25 becomes 1.25. A missing number
// shows 2, as if 1 were stored. Strings are shown unchanged, and a missing one leaves just the
// prefix and suffix.
TEST_F(LinkTMPWithPlayerPrefTest, ShowsTheStoredValueWhenEnabled) {
  using Type = LinkTMPWithPlayerPref::Type;
  struct Case {
    Type type;
    std::function<void(engine::PreferenceStore&)> store;
    const char* shown;
  };
  const Case cases[] = {
      {Type::Int, [](engine::PreferenceStore&) {}, "L2!"},
      {Type::Int, [](engine::PreferenceStore& p) { p.SetInt("Key", 4); }, "L5!"},
      {Type::Float, [](engine::PreferenceStore&) {}, "L2!"},
      {Type::Float, [](engine::PreferenceStore& p) { p.SetFloat("Key", 0.25f); }, "L1.25!"},
      {Type::String, [](engine::PreferenceStore&) {}, "L!"},
      {Type::String, [](engine::PreferenceStore& p) { p.SetString("Key", "Bob"); }, "LBob!"},
  };
  for (const Case& c : cases) {
    // All rows use the same key, so a value from the row before would otherwise hide the
    // missing-key case.
    world().prefs().DeleteAll();
    c.store(world().prefs());
    MakeLink(c.type);
    EXPECT_EQ(text_->text(), c.shown);
  }
}

// Both links start at "L2!". After 9 is stored, one frame updates the second link alone to 10; the
// first stays behind until UpdateText is called.
TEST_F(LinkTMPWithPlayerPrefTest, RefreshesEveryFrameOnlyWhenAsked) {
  auto* once = MakeLink(LinkTMPWithPlayerPref::Type::Int);
  engine::Text* onceText = text_;
  MakeLink(LinkTMPWithPlayerPref::Type::Int, true);
  world().prefs().SetInt("Key", 9);
  Step();
  EXPECT_EQ(onceText->text(), "L2!");
  EXPECT_EQ(text_->text(), "L10!");
  once->UpdateText();
  EXPECT_EQ(onceText->text(), "L10!");
}

TEST_F(LinkTMPWithPlayerPrefTest, ATypeOutsideTheThreeLeavesTheText) {
  auto* link = MakeLink(LinkTMPWithPlayerPref::Type::Int);
  link->type = static_cast<LinkTMPWithPlayerPref::Type>(7);
  text_->SetText("as designed");
  link->UpdateText();
  EXPECT_EQ(text_->text(), "as designed");
}

class TriggerHelperTest : public testing_support::SceneFixture {};

TEST_F(TriggerHelperTest, RaisesOnlyForTheTaggedObject) {
  auto* helper = Make("Zone")->AddComponent<TriggerHelper>();
  helper->tagFilter = "Player";
  int raised = 0;
  helper->onTrigger.AddListener([&] { ++raised; });
  engine::GameObject* player = Make("Player");
  player->SetTag("Player");
  engine::GameObject* crate = Make("Crate");
  // The trigger callback is called directly, so no physics step is needed. The crate was given no
  // tag, and only the player's entry counts.
  helper->OnTriggerEnter(*player->AddComponent<engine::BoxCollider>());
  helper->OnTriggerEnter(*crate->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(raised, 1);
}

}  // namespace
