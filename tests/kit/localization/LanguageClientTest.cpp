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
        "Key,English\nplay,TAP_TO_PLAY\nshop,SHOP";
  }
};

TEST_F(LanguageClientTest, PutsItsTextIntoTheFirstTextBelowOnItsFirstFrame) {
  engine::GameObject* root = Make("Button");
  auto* text = Make("Label", &root->transform())->AddComponent<engine::Text>();
  auto* client = root->AddComponent<LanguageClient>();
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
  client->TMProTxt = other;
  Step();
  EXPECT_EQ(own->text(), "TAP\nTO\nPLAY");
  EXPECT_EQ(other->text(), "TAP\nTO\nPLAY");
}

}  // namespace
}  // namespace ZIDIV
