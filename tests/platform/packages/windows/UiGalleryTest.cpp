/*
 * Opens, clicks and closes a gallery that builds one view per item, and checks which views exist
 * and which item is selected. The constructor gives it three items and leaves it inactive, so each
 * test begins with a closed gallery and no views.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/packages/windows/UiGallery.h"
#include "platform/ui/Text.h"
#include "tests/platform/packages/windows/WindowTestScene.h"

namespace engine::testing {
namespace {

class UiGalleryTest : public WindowTestScene {
 protected:
  UiGalleryTest() {
    GameObject* go = Make("Gallery", &canvas().transform());
    RectTransform& rect = RectTransform::Of(*go);
    // Anchors at opposite corners with a size delta of zero stretch the gallery over its whole
    // parent.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    gallery_ = go->AddComponent<UiGallery>();
    gallery_->items = {{"fuel", "Fuel", 200, "fuel"}, {"armor", "Armor", 350, "armor"}, {"ammo", "Ammo", 90, "ammo"}};
    go->SetActive(false);
    Step();
  }

  UiGallery* gallery_;
};

TEST_F(UiGalleryTest, OpeningShowsOneViewAnItemAndClosingHidesThem) {
  EXPECT_TRUE(gallery_->itemViews().empty());
  gallery_->Open();
  EXPECT_TRUE(gallery_->isOpen());
  EXPECT_TRUE(gallery_->gameObject().activeInHierarchy());
  const auto views = gallery_->itemViews();
  ASSERT_EQ(views.size(), 3u);
  std::vector<std::string> texts;
  for (GameObject* view : views)
    for (Text* text : view->GetComponentsInChildren<Text>()) texts.push_back(text->text());
  // The texts come in item order, two per view, so this checks both the content and the sequence.
  EXPECT_EQ(texts, (std::vector<std::string>{"Fuel", "200", "Armor", "350", "Ammo", "90"}));

  gallery_->Close();
  EXPECT_FALSE(gallery_->isOpen());
  EXPECT_FALSE(views[0]->activeInHierarchy());
  gallery_->Open();
  EXPECT_EQ(gallery_->itemViews(), views) << "the views are reused while the items stay";
}

TEST_F(UiGalleryTest, ClickingAnItemSelectsIt) {
  std::vector<std::string> selected;
  gallery_->itemSelected.Subscribe([&selected](const GalleryItem& item) { selected.push_back(item.id); });
  gallery_->Open();
  Step();
  const Rect armor = gallery_->itemViews()[1]->GetComponent<RectTransform>()->GetPixelRect();
  Press(armor.center());
  Release(armor.center());
  // Indexes start at 0, so the second item, armor, is 1.
  EXPECT_EQ(gallery_->selectedIndex(), 1);
  EXPECT_EQ(selected, (std::vector<std::string>{"armor"}));
}

TEST_F(UiGalleryTest, ChangedItemsGetNewViewsAtTheNextOpening) {
  gallery_->Open();
  gallery_->Close();
  gallery_->items.pop_back();
  gallery_->Open();
  Step();
  EXPECT_EQ(gallery_->itemViews().size(), 2u);
  // Two items remain after the pop. If the three old views were still attached, there would be 5
  // children.
  EXPECT_EQ(gallery_->gameObject().transform().children().size(), 2u) << "the old views went";
}

}  // namespace
}  // namespace engine::testing
