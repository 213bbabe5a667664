#include "app/scenes/DemoBot.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr int kHoldFrames = 240;  // one turn of the stick
constexpr int kRestFrames = 60;   // then the finger lifts
constexpr int kSpaceEvery = 120;

}  // namespace

void DemoBot::Act(engine::World& world) {
  engine::Input& input = world.input();
  const int frame = frame_++;
  if (frame % kSpaceEvery == kSpaceEvery - 1) input.TapKey(engine::Key::Space);

  engine::GameObject* pad = world.Find("Joystick");
  auto* rect = pad ? pad->GetComponent<engine::RectTransform>() : nullptr;
  const int phase = frame % (kHoldFrames + kRestFrames);
  if (!rect || phase >= kHoldFrames) {
    if (held_) input.ReleasePointer();
    held_ = false;
    return;
  }
  // Round once from straight up, so the runner loops and stays on the ground.
  const engine::Rect box = rect->GetPixelRect();
  const float angle = engine::Mathf::PI * (0.5f + 2.f * static_cast<float>(phase) / kHoldFrames);
  const float reach = 0.4f * box.width;
  input.MovePointer(box.center() + engine::Vector2{std::cos(angle), std::sin(angle)} * reach);
  if (!held_) input.PressPointer();
  held_ = true;
}
