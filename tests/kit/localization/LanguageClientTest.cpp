/*
 * Checks that a client writes its text into the text components it serves, found by numeric id or
 * by key, and keeps a keyed text current. The constructor puts a manager with a small table into
 * the world before the test body runs, so clients have a table to read. Each Step is one frame: a
 * client with an id writes nothing before the first.
 */
#include "kit/localization/LanguageClient.h"

#include <gtest/gtest.h>

#include "kit/localization/LanguageManager.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

class LanguageClientTest : public testing_support::SceneFixture {
 protected:
  LanguageClientTest() {
    engine::World::ConstructionScope scope(world());
    Make("LanguageManager")->AddComponent<LanguageManager>()->localizationText =
        "Key,English,French\nplay,TAP_TO_PLAY,TOUCHE_POUR_JOUER\nshop,SHOP,BOUTIQUE\nlevel,Level {0},Niveau {0}";
  }
};

TEST_F(LanguageClientTest, PutsItsTextIntoTheFirstTextBelowOnItsFirstFrame) {
  engine::GameObject* root = Make("Button");
  auto* text = Make("Label", &root->transform())->AddComponent<engine::Text>();
  auto* client = root->AddComponent<LanguageClient>();
  // Ids count rows from the header, which is 0, so 2 is the shop row.
  client->id = 2;
  EXPECT_EQ(text->text(), "");
  Step();
  EXPECT_EQ(text->text(), "SHOP");
}

TEST_F(LanguageClientTest, UnderscoresBecomeLineBreaksWhenAsked) {
  auto* own = Make("Own")->AddComponent<engine::Text>();
  auto* other = Make("Other")->AddComponent<engine::Text>();
  auto* client = own->gameObject().AddComponent<LanguageClient>();
  client->id = 1;
  client->isReplaceUnderscores = true;
  // The field adds a target: the text on the client's own object is still expected to change as
  // well.
  client->TMProTxt = other;
  Step();
  EXPECT_EQ(own->text(), "TAP\nTO\nPLAY");
  EXPECT_EQ(other->text(), "TAP\nTO\nPLAY");
}

TEST_F(LanguageClientTest, AKeyedClientFollowsTheLanguageAndItsArgumentsEvenWhileHidden) {
  auto* text = Make("Level")->AddComponent<engine::Text>();
  auto* client = text->gameObject().AddComponent<LanguageClient>();
  client->key = "level";
  client->SetArguments({"3"});
  EXPECT_EQ(text->text(), "Level 3");  // at once, not a frame late
  Step();
  text->gameObject().SetActive(false);
  // No frame passes before the check, so the hidden text must be rewritten during the call itself.
  ASSERT_TRUE(LanguageManager::SetLanguage(SystemLanguage::French));
  EXPECT_EQ(text->text(), "Niveau 3");
  client->SetArguments({"4"});
  EXPECT_EQ(text->text(), "Niveau 4");
  world().Destroy(&text->gameObject());
  Step();
  EXPECT_TRUE(LanguageManager::SetLanguage(SystemLanguage::English));  // a gone client is no longer told
}

}  // namespace
}  // namespace ZIDIV
