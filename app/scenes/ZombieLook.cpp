#include "app/scenes/ZombieLook.h"

#include <algorithm>

#include "app/scenes/PlayView.h"
#include "combat/levels/Wave.h"
#include "combat/zombies/BodyPart.h"
#include "combat/zombies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/WorldText.h"

void ZombieLook::Awake() {
  for (BodyPart* part : gameObject().GetComponentsInChildren<BodyPart>()) {
    Piece piece;
    piece.part = part;
    piece.renderer = part->GetComponent<engine::Renderer>();
    piece.label = part->GetComponentInChildren<engine::WorldText>();
    piece.lastHealth = part->maxHealth;
    // Unlit from the start: the first hit's flash then only changes a value.
    if (piece.renderer) piece.renderer->material().SetColor(engine::Material::kEmissionColor, {0, 0, 0, 1});
    pieces_.push_back(piece);
    const std::size_t index = pieces_.size() - 1;
    heard_.push_back(part->onDamaged.SubscribeScoped([this, index](BodyPart*) { Hurt(index); }));
    heard_.push_back(part->onBodyPartDeath.SubscribeScoped([this](BodyPart*) { lost_ = true; }));
  }
  for (const Stump& s : stumps) s.stump->SetActive(false);
  wave_ = GetComponentInParent<Project_::Scripts_::Wave>();
}

bool ZombieLook::walking() const { return !wave_ || wave_->started() || wave_->finished; }

void ZombieLook::OnEnable() { world().service<PlayView>().Add(*this); }

void ZombieLook::OnDisable() {
  if (auto* view = world().findService<PlayView>()) view->Remove(*this);
}

int ZombieLook::TakeHits() {
  const int hits = hits_;
  hits_ = 0;
  return hits;
}

void ZombieLook::Hurt(std::size_t index) {
  Piece& piece = pieces_[index];
  const float health = piece.part->currentHealth();
  if (health < piece.lastHealth) {
    piece.flash = 1;
    flashing_ = true;
    ++hits_;
  }
  piece.lastHealth = health;
}

void ZombieLook::LateUpdate() {
  // Most of a crowd has nothing to show in a frame: such a zombie reads no further, not even the clock.
  if (!flashing_ && !lost_ && (falling_ ? fallen_ >= 1 || !body : !enemy || !enemy->Dead())) return;
  const float dt = world().time().deltaTime();
  if (flashing_) {
    flashing_ = false;
    for (Piece& piece : pieces_) {
      if (piece.flash <= 0 || !piece.renderer) continue;
      piece.flash = std::max(0.f, piece.flash - dt / kFlashSeconds);
      flashing_ |= piece.flash > 0;
      const float f = piece.flash * 0.85f;
      piece.renderer->material().SetColor(engine::Material::kEmissionColor, {f, f, f, 1});
    }
  }
  if (lost_) {
    lost_ = false;
    for (const Stump& s : stumps) {
      if (!s.lost->detached() || s.stump->activeSelf()) continue;
      // Only where something is left to show it.
      if (s.holder && s.holder->detached()) continue;
      s.stump->SetActive(true);
    }
  }

  if (!falling_ && enemy && enemy->Dead()) {
    falling_ = true;
    crawled_ = enemy->nbMissingLegs() >= 2 || std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) {
                 return p.part->bodyPartType == BodyPartType::Chest && p.part->detached();
               });
  }
  if (falling_ && fallen_ < 1 && body) {
    fallen_ = std::min(1.f, fallen_ + dt / kFallSeconds);
    // Gathering speed as a falling body does, and no bounce: it lies still.
    const float t = fallen_ * fallen_;
    if (crawled_) {
      body->SetLocalPosition({0, -0.12f * t, 0});
    } else {
      // Face down, towards the gun: the reaching arms go under it.
      body->SetLocalEulerAngles({86.f * t, 0, 0});
      body->SetLocalPosition({0, 0.18f * t, 0});
    }
  }
}
