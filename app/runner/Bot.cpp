#include "app/runner/Bot.h"

#include <algorithm>
#include <limits>

#include "combat/zombies/BodyPart.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace {

// The head a player would go for: the living one closest to the gun.
const BodyPart* NearestHead(const std::vector<engine::Ref<BodyPart>>& heads, engine::Vector3 from) {
  const BodyPart* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& ref : heads) {
    const BodyPart* part = ref.get();
    if (!part || part->detached() || part->currentHealth() <= 0.f) continue;
    const float d = engine::Vector3::Distance(part->transform().position(), from);
    if (d < bestDistance) {
      bestDistance = d;
      best = part;
    }
  }
  return best;
}

}  // namespace

void Bot::Look(engine::World& world) {
  reticle_ = world.Find("Reticle");
  heads_.clear();
  // Room for a crowd's parts, or twice the scene when it is bigger, so the looks in play reuse it.
  if (parts_.capacity() < world.objectCount()) {
    const std::size_t room = std::max<std::size_t>(4096, 2 * world.objectCount());
    parts_.reserve(room);
    heads_.reserve(room);
  }
  world.FindObjectsOfType(parts_);
  for (BodyPart* part : parts_)
    if (part->bodyPartType == BodyPartType::Head) heads_.emplace_back(part);
  framesSinceLook_ = 0;
}

void Bot::Act(engine::World& world) {
  if (tapper_.Tap(world)) {
    down_ = false;
    return;
  }
  // Zombies come with a level, so a look now and then is enough.
  if (!reticle_ || ++framesSinceLook_ > 120) Look(world);
  engine::Input& input = world.input();
  engine::Camera* camera = engine::Camera::main(world);
  engine::GameObject* reticleObject = reticle_.get();
  const engine::Vector2 screen{static_cast<float>(world.screen().width()), static_cast<float>(world.screen().height())};
  if (!down_) finger_ = screen * 0.5f;
  const BodyPart* head = camera && reticleObject ? NearestHead(heads_, camera->transform().position()) : nullptr;
  if (!head) {
    down_ = false;
    input.SetPointer(finger_, false);
    return;
  }
  if (liftFrames_ > 0) {  // lifted to re-centre the finger; a press never moves the reticle
    --liftFrames_;
    input.SetPointer(finger_, false);
    return;
  }
  const engine::Vector3 target = camera->WorldToScreenPoint(head->transform().position());
  const engine::Vector3 reticle = reticleObject->transform().position();
  // A proportional drag: how far the reticle moves per pixel of finger is the
  // game's own business; looking at where it went closes the loop.
  engine::Vector2 step{(target.x - reticle.x) * 0.5f, (target.y - reticle.y) * 0.5f};
  const float maxStep = screen.x * 0.05f;
  if (step.magnitude() > maxStep) step = step.normalized() * maxStep;
  engine::Vector2 next = finger_ + step;
  if (down_ && (next.x < 0 || next.y < 0 || next.x > screen.x || next.y > screen.y)) {
    down_ = false;
    liftFrames_ = 1;
    finger_ = screen * 0.5f;
    input.SetPointer(finger_, false);
    return;
  }
  if (down_) finger_ = next;
  down_ = true;
  input.SetPointer(finger_, true);
}
