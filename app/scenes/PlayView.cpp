#include "app/scenes/PlayView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/scenes/ZombieLook.h"
#include "combat/weapon/Weapon.h"
#include "combat/zombies/Enemy.h"
#include "combat/zombies/BodyPart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefetch.h"
#include "platform/core/World.h"
#include "platform/events/EventTrace.h"
#include "platform/math/Matrix4x4.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/WorldText.h"

namespace {

constexpr float kExplosionShake = 0.07f;
constexpr float kGunHitShake = 0.14f;
constexpr float kShakeSeconds = 0.28f;
// Screen cells of the label layout, pixels, and how many hashed cells they share.
constexpr float kCellPixels = 32.f;
constexpr int kCellBuckets = 1024;

int CellOf(float pixels) {
  // Shifted to stay positive, where truncation is the floor; far off screen
  // every label lands in the outermost cells, which only costs time.
  return static_cast<int>(std::clamp(pixels * (1.f / kCellPixels) + 1e6f, 0.f, 2e6f));  // a power of two: exact
}

}  // namespace

void PlayView::Attach(engine::Transform* lookAtPoint, engine::GameObject* aim, Weapon* weapon,
                      std::vector<engine::Image*> hitMarker) {
  lookAtPoint_ = lookAtPoint;
  aim_ = aim;
  weapon_ = weapon;
  weaponHealth_ = weapon ? weapon->currentHealth() : 0;
  marker_images_ = std::move(hitMarker);
  marker_ = 0;
  attackPull_ = 0;
  shakeLeft_ = 0;
  shakeOffset_ = {};
  if (!explosions_.active()) {
    explosions_ = world().service<engine::EventTrace>().recorded.SubscribeScoped([this](std::string_view event) {
      if (event == "part_exploded") Shake(kExplosionShake);
    });
  }
}

void PlayView::SceneUnloading() {
  lookAtPoint_ = nullptr;
  aim_ = nullptr;
  weapon_ = nullptr;
  marker_images_.clear();
}

void PlayView::Add(ZombieLook& zombie) {
  zombies_.push_back(&zombie);
  // Room for the read-outs of every part on view (a box covers a few cells),
  // made as zombies join, not in a busier frame later.
  if (const std::size_t parts = zombies_.size() * zombie.pieces().size(); labels_.capacity() < parts) {
    labels_.reserve(2 * parts);
    placed_.reserve(2 * parts);
    cellEntries_.reserve(12 * parts);
  }
}

void PlayView::Remove(ZombieLook& zombie) {
  zombies_.erase(std::remove(zombies_.begin(), zombies_.end(), &zombie), zombies_.end());
}

void PlayView::Shake(float amplitude) {
  if (world().prefs().GetInt("ReduceMotion", 0) == 1) return;
  shakeAmplitude_ = std::max(amplitude, shakeLeft_ > 0 ? shakeAmplitude_ : 0.f);
  shakeLeft_ = kShakeSeconds;
}

void PlayView::Frame() {
  engine::GameObject* aim = aim_.get();
  if (!aim || !lookAtPoint_) return;
  engine::Camera* camera = engine::Camera::main(world());
  // The barycentre follows the zombies' feet; the camera looks at their bodies.
  engine::Vector3 target = lookAtPoint_->position();
  // A zombie at the gun pulls the view down onto it: the player sees what
  // hurts them. Eased, so the camera turns rather than jumps.
  const float dt = world().time().unscaledDeltaTime();
  const std::optional<engine::Vector3> attacker = NearestAtTheGun();
  attackPull_ = std::clamp(attackPull_ + (attacker ? dt : -dt) / kPullSeconds, 0.f, 1.f);
  if (attacker) attackerAt_ = *attacker;
  if (attackPull_ > 0.f) target = engine::Vector3::Lerp(target, attackerAt_, attackPull_);
  target.y = std::max(target.y, kAimHeight);
  if (camera) {
    // Never nearer than a few steps: zombies at the gun stay in the picture.
    const engine::Vector3 eye = camera->transform().position();
    engine::Vector3 flat{target.x - eye.x, 0, target.z - eye.z};
    const float reach = flat.magnitude();
    if (reach < kNearestAim) {
      const engine::Vector3 ahead = reach > 1e-3f ? flat / reach : engine::Vector3::forward();
      target = {eye.x + ahead.x * kNearestAim, target.y, eye.z + ahead.z * kNearestAim};
    }
  }
  aim->transform().SetPosition(target);
}

std::optional<engine::Vector3> PlayView::NearestAtTheGun() {
  if (!weapon_) return std::nullopt;
  const engine::Vector3 gun = weapon_->transform().position();
  float nearest = kAtTheGun;
  std::optional<engine::Vector3> found;
  // A crowd's looks, enemies and places lie all over the heap: each is asked
  // for a few zombies ahead, a look before what it points to.
  constexpr std::size_t kAhead = 16;
  const std::size_t n = zombies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) engine::PrefetchLines(zombies_[i + 2 * kAhead], 64);  // its enemy and its wave
    if (i + kAhead < n) {
      const ZombieLook* ahead = zombies_[i + kAhead];
      engine::PrefetchLines(ahead->enemy, 64);  // whether it is dead
      engine::PrefetchLines(&ahead->gameObject().transform(), 128);  // its placements and kept pose
    }
    ZombieLook* zombie = zombies_[i];
    if (!zombie->enemy || zombie->enemy->Dead() || !zombie->walking()) continue;
    const engine::Vector3 at = zombie->transform().position();
    const float d = engine::Vector3::Distance(at, gun);
    if (d < nearest) nearest = d, found = at;
  }
  return found;
}

void PlayView::LateFrame() {
  const float dt = world().time().unscaledDeltaTime();
  if (weapon_) {
    if (weapon_->currentHealth() < weaponHealth_) Shake(kGunHitShake);
    weaponHealth_ = weapon_->currentHealth();
  }
  int hits = 0;
  for (ZombieLook* zombie : zombies_) hits += zombie->TakeHits();
  if (hits > 0) marker_ = 1;
  else marker_ = std::max(0.f, marker_ - dt / kMarkerSeconds);
  for (engine::Image* image : marker_images_) {
    engine::Color c = image->color();
    c.a = marker_;
    image->SetColor(c);
  }

  engine::Camera* camera = engine::Camera::main(world());
  shakeOffset_ = {};
  if (shakeLeft_ > 0) {
    shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
    shakeClock_ += dt;
    const float a = shakeAmplitude_ * (shakeLeft_ / kShakeSeconds);
    // Two unrelated quick wobbles: no pattern the eye can follow.
    const float x = std::sin(shakeClock_ * 71.f) * 0.7f + std::sin(shakeClock_ * 113.f) * 0.3f;
    const float y = std::sin(shakeClock_ * 89.f + 1.3f) * 0.7f + std::sin(shakeClock_ * 131.f) * 0.3f;
    if (camera) {
      shakeOffset_ = camera->transform().right() * (a * x) + camera->transform().up() * (a * y);
      camera->transform().SetPosition(camera->transform().position() + shakeOffset_);
    }
  }
  if (camera && watched_) LayOutLabels();
}

void PlayView::LayOutLabels() {
  engine::Camera& camera = *engine::Camera::main(world());
  const float halfTan = std::tan(camera.fieldOfView() * 0.5f * 3.14159265f / 180.f);
  const float screenHeight = static_cast<float>(camera.pixelHeight());
  const float screenWidth = static_cast<float>(camera.pixelWidth());
  // As Camera::WorldToScreenPoint, with the camera's matrices made once for the crowd.
  const engine::Matrix4x4 view = camera.worldToCameraMatrix();
  const engine::Matrix4x4 projection = camera.projectionMatrix();
  auto toScreen = [&](engine::Vector3 world) {
    const engine::Vector3 v = view.MultiplyPoint3x4(world);
    const engine::Vector3 ndc = projection.MultiplyPoint(v);
    return engine::Vector3{(ndc.x * 0.5f + 0.5f) * screenWidth, (ndc.y * 0.5f + 0.5f) * screenHeight, v.z};
  };
  Pose eye;
  camera.transform().GetWorldPose(eye.position, eye.rotation, eye.scale);
  labels_.clear();
  ++layoutFrame_;
  const float h = kLabelPixels * 0.78f;  // a read-out's box, and its width below from its text
  for (ZombieLook* zombie : zombies_) {
    // A dead zombie's numbers fade as it falls: a cleared arena reads as cleared.
    const float alpha = 1.f - zombie->fallen();
    const bool shown = zombie->walking() && alpha > 0.f;
    // Where the zombie stands on screen tells whether its hidden read-outs may have room now,
    // without reading each part's place (most of a crowd's read-outs are hidden).
    const engine::Transform& root = zombie->transform();
    const engine::Vector3 standing = shown ? toScreen(root.position()) : engine::Vector3{};
    for (ZombieLook::Piece& piece : zombie->pieces()) {
      if (!piece.label) continue;
      if (!shown) {
        // Only this view sets the read-outs' colours: one it cleared stays clear.
        if (!piece.cleared) {
          engine::Color c = piece.label->color();
          c.a = 0;
          piece.label->SetColor(c);
          piece.cleared = true;
        }
        continue;
      }
      // Still hidden from its last look (its alpha already 0): it takes no room.
      if (layoutFrame_ < piece.retryFrame && std::fabs(standing.x - piece.hiddenX) <= kRetryPixels &&
          std::fabs(standing.y - piece.hiddenY) <= kRetryPixels)
        continue;
      if (!piece.label->visible()) continue;
      // The part's pose, read once: it places the read-out on screen and, later, under the part.
      const Pose part = PoseOf(piece.part->transform());
      const engine::Vector3 at = toScreen(part.position);
      if (at.z <= camera.nearClipPlane()) continue;
      const float w = (0.64f * static_cast<float>(piece.label->text().size()) + 0.3f) * kLabelPixels;
      // Off the screen in every place it could take (a step aside or two up or
      // down): nobody would see it, and the room it took off the screen would
      // only push the read-outs at the edge about. It has no room, and looks
      // again as one hidden by others does.
      if (at.x + 1.5f * w <= 0.f || at.x - 1.5f * w >= screenWidth || at.y + 2.5f * h <= 0.f ||
          at.y - 2.5f * h >= screenHeight) {
        if (!piece.cleared) {
          engine::Color c = piece.label->color();
          c.a = 0;
          piece.label->SetColor(c);
          piece.cleared = true;
        }
        piece.hiddenX = standing.x, piece.hiddenY = standing.y;
        piece.retryFrame = layoutFrame_ + kRetryFrames;
        continue;
      }
      labels_.push_back({&piece, piece.label, at, standing.x, standing.y, alpha, w, part});
    }
  }
  // The nearest first: they matter most and keep their places.
  std::sort(labels_.begin(), labels_.end(), [](const Label& a, const Label& b) { return a.at.z < b.at.z; });
  placed_.clear();
  cellHeads_.assign(kCellBuckets, -1);
  cellEntries_.clear();
  for (Label& label : labels_) {
    const float w = label.width;
    // Where it stands, else a step up, down or aside; with no room left it stays hidden.
    static constexpr float kSteps[][2] = {{0, 0},  {0, 1},   {0, -1}, {1, 0},  {-1, 0},   {1, 1},
                                          {-1, 1}, {1, -1}, {-1, -1}, {0, 2}, {0, -2}};
    bool found = false;
    float x = label.at.x, y = label.at.y;
    for (const auto& step : kSteps) {
      const float cx = label.at.x + step[0] * w, cy = label.at.y + step[1] * h;
      const Placed box{cx - w * 0.5f, cy - h * 0.5f, cx + w * 0.5f, cy + h * 0.5f};
      if (Clear(box)) {
        Place(box);
        x = cx, y = cy, found = true;
        break;
      }
    }
    engine::Color c = label.text->color();
    c.a = found ? label.alpha : 0.f;
    label.text->SetColor(c);
    label.piece->cleared = c.a == 0.f;
    // One with no room is not seen: it keeps its size and place until it has room again.
    if (!found) {
      label.piece->hiddenX = label.standingX, label.piece->hiddenY = label.standingY;
      label.piece->retryFrame = layoutFrame_ + kRetryFrames;
      continue;
    }
    label.piece->retryFrame = 0;
    const float unitsPerPixel = 2.f * label.at.z * halfTan / screenHeight;
    label.text->SetFontSize(kLabelPixels * unitsPerPixel);
    const engine::Vector3 place = camera.ScreenToWorldPoint({x, y, label.at.z}, eye.position, eye.rotation);
    engine::Transform& t = label.text->transform();
    if (t.parent() != &label.piece->part->transform()) {
      t.SetPosition(place);
      continue;
    }
    // As Transform::SetPosition under the part, with the part's pose already in hand.
    t.SetLocalPosition(engine::Transform::InverseTransformPoint(place, label.part.position, label.part.rotation, label.part.scale));
  }
}

PlayView::Pose PlayView::PoseOf(const engine::Transform& t) {
  Pose pose;
  t.GetWorldPose(pose.position, pose.rotation, pose.scale);
  return pose;
}

template <class Visit>
void PlayView::ForCells(const Placed& box, Visit visit) const {
  // Two boxes that overlap share a point, and so the cell of that point.
  const int x0 = CellOf(box.x0), x1 = CellOf(box.x1), y0 = CellOf(box.y0), y1 = CellOf(box.y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const unsigned hash = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
      if (!visit(static_cast<int>(hash % kCellBuckets))) return;
    }
}

bool PlayView::Clear(const Placed& box) const {
  bool clear = true;
  ForCells(box, [&](int cell) {
    for (int e = cellHeads_[static_cast<std::size_t>(cell)]; e >= 0 && clear; e = cellEntries_[static_cast<std::size_t>(e)].next) {
      const Placed& o = placed_[static_cast<std::size_t>(cellEntries_[static_cast<std::size_t>(e)].box)];
      clear = !Overlap(box, o);
    }
    return clear;
  });
  return clear;
}

bool PlayView::Overlap(const Placed& a, const Placed& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

void PlayView::Place(const Placed& box) {
  const int index = static_cast<int>(placed_.size());
  placed_.push_back(box);
  ForCells(box, [&](int cell) {
    int& head = cellHeads_[static_cast<std::size_t>(cell)];
    cellEntries_.push_back({index, head});
    head = static_cast<int>(cellEntries_.size()) - 1;
    return true;
  });
}
