/*
 * Checks that fades bring the alpha of an image or a group to its target in the given time and
 * leave the image's colour as it was.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFades.h"
#include "tests/platform/ui/UiTestScene.h"

namespace engine::testing {
namespace {

class UiFadesTest : public UiTestScene {};

TEST_F(UiFadesTest, FadesReachTheirAlphaAndLeaveTheColourAlone) {
  Image* flash = MakeImage("hit", {0, 0, 540, 960});
  flash->SetColor(Color::red().WithAlpha(0));
  auto* group = canvas().gameObject().AddComponent<CanvasGroup>();

  Tweens::Fade(*flash, 0.2f, 0.1f).SetEase(Ease::Linear);
  Tweens::Fade(*group, 0.f, 0.2f);
  // Half of the 0.1 s at linear ease gives half of 0.2.
  StepSeconds(0.05f);
  EXPECT_NEAR(flash->color().a, 0.1f, 0.02f);
  StepSeconds(0.2f);
  EXPECT_EQ(flash->color(), Color::red().WithAlpha(0.2f));
  EXPECT_EQ(group->alpha(), 0.f);
}

}  // namespace
}  // namespace engine::testing
