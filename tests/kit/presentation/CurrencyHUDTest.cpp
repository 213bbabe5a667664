/*
 * Checks the coin images that fly across the currency display. The first frame makes a fixed set
 * of hidden images and writes the balance; CoinMoveAnimation then reuses that set, gives each
 * image its own start and durations, moves it to the target and hides it. A test therefore has to
 * step once before it starts a burst. The balance comes from the static save record, which the
 * fixture fills before building the scene and clears at the end.
 */
#include "kit/presentation/CurrencyHUD.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/save/SaveManager.h"
#include "platform/ui/Image.h"
#include "tests/support/SceneFixture.h"

namespace ZIDIV {
namespace {

// A display with its counter, the burst's parent and a target in the top
// right; both curves are straight lines from 0 to 1.
class CurrencyHUDTest : public testing_support::SceneFixture {
 protected:
  CurrencyHUDTest() {
    SaveManager::saveContainer = SaveContainer{};
    SaveManager::saveContainer.progression.coins = 1250;
    engine::World::ConstructionScope scope(world());
    engine::GameObject* root = Make("CurrencyHUD");
    auto* canvas = root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasGroup>();
    hud_ = root->AddComponent<CurrencyHUD>();
    hud_->enabledOnAwake = true;
    hud_->canvas = canvas;
    hud_->totalCoinsText = Make("Counter", &root->transform())->AddComponent<engine::Text>();
    parent_ = Make("Coins", &root->transform());
    engine::RectTransform::Of(*parent_);
    target_ = Make("Target", &root->transform());
    target_->transform().SetPosition({500, 900, 0});
    hud_->parentCoinAnimation = &parent_->transform();
    hud_->endPositionCoins = &target_->transform();
    hud_->piecePrefab = engine::MakePrefab("CoinImage", [](engine::GameObject& image) {
      engine::RectTransform::Of(image).SetSizeDelta({40, 40});
      image.AddComponent<engine::Image>();
    });
    hud_->animCurveDisplay = engine::AnimationCurve::Linear(0, 0, 1, 1);
    hud_->animCurveMove = engine::AnimationCurve::Linear(0, 0, 1, 1);
  }
  ~CurrencyHUDTest() override { SaveManager::saveContainer = SaveContainer{}; }

  // Built afresh from the display's list at each call, so it keeps that list's order and is empty
  // before the first frame.
  std::vector<engine::GameObject*> images() const {
    std::vector<engine::GameObject*> out;
    for (const auto& coin : hud_->coins()) out.push_back(&coin->CoinRect->gameObject());
    return out;
  }

  CurrencyHUD* hud_ = nullptr;
  engine::GameObject* parent_ = nullptr;
  engine::GameObject* target_ = nullptr;
};

TEST_F(CurrencyHUDTest, TheFirstFrameMakesThirtyHiddenImagesAndShowsTheBalance) {
  // The instance is available without a step, while the images have to wait for the first frame.
  EXPECT_EQ(CurrencyHUD::Instance, hud_);
  EXPECT_TRUE(hud_->coins().empty());
  Step();
  ASSERT_EQ(hud_->coins().size(), 30u);
  EXPECT_EQ(parent_->transform().childCount(), 30u);
  for (engine::GameObject* image : images()) {
    EXPECT_EQ(image->transform().parent(), &parent_->transform());
    EXPECT_FALSE(image->activeSelf());
  }
  EXPECT_EQ(hud_->totalCoinsText->text(), "1250");
}

TEST_F(CurrencyHUDTest, ABurstPlacesEveryImageWithoutMakingAny) {
  Step();
  const std::size_t objects = world().objectCount();
  hud_->StartRoutine(hud_->CoinMoveAnimation());
  // No step has run since the start, so the images are placed during the routine's first stretch.
  // An unchanged count shows that it made no new objects.
  EXPECT_EQ(world().objectCount(), objects);
  for (const auto& coin : hud_->coins()) {
    const engine::Vector2 at = coin->CoinRect->anchoredPosition();
    // Places are whole numbers between -500 and 499; the x checks cover the lower end and the y
    // check the upper.
    EXPECT_EQ(at.x, std::floor(at.x));
    EXPECT_GE(at.x, -500);
    EXPECT_LE(at.y, 499);
    EXPECT_GE(coin->MoveDuration, 0.3f);
    EXPECT_LE(coin->MoveDuration, 1.0f);
    EXPECT_GE(coin->DisplayDuration, 0.1f);
    EXPECT_LE(coin->DisplayDuration, 0.5f);
    EXPECT_TRUE(coin->CoinRect->gameObject().activeSelf());
    // The start has to be read after the image is placed. A position taken earlier would make the
    // move begin from the image's former place.
    EXPECT_EQ(coin->StartPosition, coin->CoinRect->transform().position());
  }
}

// Each image reaches the target when its move curve reaches 1, waits there at
// half size, and is hidden 1.0 s after its move began: one frame after the
// image before it.
TEST_F(CurrencyHUDTest, ImagesWaitAtTheTargetAndAreHiddenInListOrderAFrameApart) {
  // Without this frame the list would be empty and the loops below would check nothing.
  Step();
  hud_->StartRoutine(hud_->CoinMoveAnimation());
  const std::size_t n = hud_->coins().size();
  std::vector<int> reached(n, -1), hidden(n, -1);
  // 180 frames are 3 s. An image that needed longer would keep its -1 and fail the assertions
  // further down.
  for (int frame = 1; frame <= 180; ++frame) {
    Step();
    for (std::size_t i = 0; i < n; ++i) {
      const engine::Transform& t = hud_->coins()[i]->CoinRect->transform();
      // The comparison is exact on purpose: at a curve value of 1 the image must sit on the
      // target, not merely near it.
      if (reached[i] < 0 && t.position() == target_->transform().position()) {
        reached[i] = frame;
        EXPECT_FLOAT_EQ(t.localScale().x, 0.5f);
      }
      if (hidden[i] < 0 && !t.gameObject().activeSelf()) hidden[i] = frame;
    }
  }
  const float frameTime = 1.f / 60.f;
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_GE(reached[i], 0) << i;
    ASSERT_GE(hidden[i], 0) << i;
    if (i > 0) {
      EXPECT_EQ(hidden[i] - hidden[i - 1], 1) << i;
    }
    const float waited = static_cast<float>(hidden[i] - reached[i]) * frameTime;
    // A MoveDuration of 0.3 s leaves a wait of 0.7 s, about 42 frames. Arrival and hiding both
    // fall on whole frames, so each may be off by one, hence the two frames of slack.
    EXPECT_NEAR(waited, 1.0f - hud_->coins()[i]->MoveDuration, 2 * frameTime) << i;
  }
}

}  // namespace
}  // namespace ZIDIV
