#include "app/runner/HumanBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/zombies/BodyPart.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace {

// Screen pixels that weigh as much as one world unit of distance from the
// gun: a person goes for the nearest threat, unless another is much closer
// to where the reticle already is.
constexpr float kPixelsPerUnit = 60.f;
// What a zombie that stands still weighs beside one coming at the gun, in world units:
// a person shoots the threat first.
constexpr float kStandingPenalty = 8.f;
// A new target must look this much better before the player switches to it.
constexpr float kSwitchMargin = 0.75f;
// How close to the screen's edge a finger may go before it lifts to start again.
constexpr float kEdge = 8.f;

}  // namespace

HumanBot::HumanBot(const GameConfig::HumanBot& settings, std::uint32_t seed, bool shop)
    : settings_(settings), random_(seed ^ 0x5eed0b07u) {
  tapper_.shop = shop;
}

float HumanBot::Gaussian() {
  // Box-Muller over the seeded source: the same seed gives the same misses.
  const float u = std::max(random_.value(), 1e-6f), v = random_.value();
  return std::sqrt(-2.f * std::log(u)) * std::cos(6.2831853f * v);
}

void HumanBot::Look(engine::World& world) {
  if (!reticle_) reticle_ = world.Find("Reticle");
  if (!weapon_) weapon_ = world.Find("Weapon");
  seenBefore_.swap(seen_);
  seen_.clear();
  engine::Camera* camera = engine::Camera::main(world);
  if (!camera || !reticle_ || !weapon_) return;
  const engine::Vector3 gun = weapon_->transform().position();
  const float width = static_cast<float>(world.screen().width()), height = static_cast<float>(world.screen().height());
  // Room for a crowd's parts, or twice the scene when it is bigger, so the looks in play reuse it.
  if (parts_.capacity() < world.objectCount()) parts_.reserve(std::max<std::size_t>(4096, 2 * world.objectCount()));
  world.FindObjectsOfType(parts_);
  for (BodyPart* part : parts_) {
    if (part->bodyPartType != BodyPartType::Head || part->detached() || part->currentHealth() <= 0.f) continue;
    const engine::Vector3 at = camera->WorldToScreenPoint(part->transform().position());
    if (at.z <= 0 || at.x < 0 || at.y < 0 || at.x > width || at.y > height) continue;
    const engine::Vector3 position = part->transform().position();
    Seen s{part, {at.x, at.y}, engine::Vector3::Distance(position, gun), position, false};
    for (const Seen& before : seenBefore_)
      if (before.head == s.head) s.coming = engine::Vector3::Distance(before.position, position) > 0.05f;
    seen_.push_back(s);
  }
}

void HumanBot::Choose(engine::Vector2 reticle) {
  const Seen* best = nullptr;
  const Seen* current = nullptr;
  float bestScore = std::numeric_limits<float>::max(), currentScore = 0;
  for (const Seen& s : seen_) {
    const float score =
        s.gunDistance + (s.screen - reticle).magnitude() / kPixelsPerUnit + (s.coming ? 0.f : kStandingPenalty);
    if (score < bestScore) bestScore = score, best = &s;
    if (s.head == target_) current = &s, currentScore = score;
  }
  if (!best) {
    target_ = {};
    return;
  }
  if (current && bestScore > currentScore * kSwitchMargin) return;
  if (best->head == target_) return;
  target_ = best->head;
  reaction_ = settings_.reactionTime * random_.Range(0.8f, 1.2f);
}

void HumanBot::Plan(engine::Vector2 reticle, engine::Vector2 screen) {
  // Where the player means to put the reticle, missed by a little.
  const engine::Vector2 aim = screen + engine::Vector2{Gaussian(), Gaussian()} * settings_.aimError;
  const engine::Vector2 offset = aim - reticle;
  goal_ = finger_ + engine::Vector2{offset.x / gain_.x, offset.y / gain_.y};
}

void HumanBot::Recentre(engine::Vector2 screen) {
  const engine::Vector2 centre = screen * 0.5f;
  goal_ = goal_ + (centre - finger_);
  finger_ = centre;
}

void HumanBot::Press(engine::World& world, bool held) {
  down_ = held;
  world.input().SetPointer(finger_, held);
}

void HumanBot::Act(engine::World& world, float deltaTime) {
  if (tapper_.Tap(world)) {
    down_ = false;
    heldSinceLook_ = false;
    return;
  }
  const engine::Vector2 screen{static_cast<float>(world.screen().width()), static_cast<float>(world.screen().height())};
  if (!down_ && lifted_ <= 0) Recentre(screen);

  untilLook_ -= deltaTime;
  if (untilLook_ <= 0) {
    untilLook_ += random_.Range(0.8f, 1.2f) / settings_.looksPerSecond;
    if (untilLook_ <= 0) untilLook_ = 1.f / settings_.looksPerSecond;
    Look(world);
    if (reticle_) {
      const engine::Vector3 r = reticle_->transform().position();
      const engine::Vector2 reticle{r.x, r.y};
      // The feel of the controls: how far the reticle went for the finger's way since the last look.
      if (heldSinceLook_) {
        const engine::Vector2 moved = finger_ - lastFinger_, went = reticle - lastReticle_;
        if (std::fabs(moved.x) > 12.f) gain_.x = std::clamp(0.5f * gain_.x + 0.5f * went.x / moved.x, 0.2f, 5.f);
        if (std::fabs(moved.y) > 12.f) gain_.y = std::clamp(0.5f * gain_.y + 0.5f * went.y / moved.y, 0.2f, 5.f);
      }
      Choose(reticle);
      for (const Seen& s : seen_)
        if (s.head == target_) Plan(reticle, s.screen);
      lastReticle_ = reticle;
      lastFinger_ = finger_;
      heldSinceLook_ = down_;
    }
  }

  if (lifted_ > 0) {
    lifted_ -= deltaTime;
    heldSinceLook_ = false;
    Press(world, false);
    return;
  }
  if (!target_ || !target_.get()) {
    heldSinceLook_ = false;
    Press(world, false);
    return;
  }
  if (settings_.liftsPerSecond > 0 && random_.value() < settings_.liftsPerSecond * deltaTime) {
    lifted_ = settings_.liftTime * random_.Range(0.6f, 1.4f);
    Press(world, false);
    return;
  }
  if (recentre_) {
    // A press never moves the reticle, so the finger starts again from the middle.
    recentre_ = false;
    Recentre(screen);
    lifted_ = 0.05f;
    heldSinceLook_ = false;
    Press(world, false);
    return;
  }
  if (reaction_ > 0) {
    reaction_ -= deltaTime;
    Press(world, true);
    return;
  }
  engine::Vector2 step = goal_ - finger_;
  const float most = settings_.dragSpeed * deltaTime;
  if (step.magnitude() > most) step = step.normalized() * most;
  const engine::Vector2 next = finger_ + step;
  if (next.x < kEdge || next.y < kEdge || next.x > screen.x - kEdge || next.y > screen.y - kEdge) {
    recentre_ = true;
    Press(world, down_);
    return;
  }
  if (down_) finger_ = next;
  Press(world, true);
}
