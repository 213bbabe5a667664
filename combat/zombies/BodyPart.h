#pragma once
#include <memory>
#include <string>
#include <vector>

#include "combat/refs/LeanGameobjectPoolRef.h"
#include "combat/zombies/BodyPartType.h"
#include "platform/core/Component.h"
#include "platform/events/Callback.h"
#include "platform/math/Color.h"

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
class WorldText;
}  // namespace engine

// One piece of a zombie with its own health. It recolours with each point of
// damage, explodes at zero and comes off with the parts that hang on it.
class BodyPart final : public engine::Behaviour {
 public:
  engine::Callback<BodyPart*> onBodyPartDeath;
  // Raised on each hit, after its health fell: a look reacts then rather than reading every part each frame.
  engine::Callback<BodyPart*> onDamaged;
  BodyPartType bodyPartType = BodyPartType::Foot;
  float maxHealth = 0.f;
  std::shared_ptr<LeanGameobjectPoolRef> bodyPartExplosionFXRef;
  std::vector<BodyPart*> _attachedBodyParts;  // designer-set: parts that come off with this one
  engine::Color fullLifeColor;
  engine::Color zeroLifeColor;

  engine::Rigidbody* Rigidbody() const { return _rigidbody; }
  float currentHealth() const { return _currentHealth; }
  bool detached() const { return _detached; }
  // The zombie names its parts in the event trace.
  void SetTraceName(std::string name) { _traceName = std::move(name); }

  void Awake() override;
  void TakeDamage(float damage);
  void Explode();
  void Detach();
  // Paints the part for its health in the player's health palette.
  void RefreshColor();

 private:
  void ShowHealth();

  engine::WorldText* _healthText = nullptr;
  float _currentHealth = 0.f;
  engine::Rigidbody* _rigidbody = nullptr;
  engine::Renderer* _renderer = nullptr;
  engine::Collider* _collider = nullptr;
  // A part comes off once: a second Detach (its own explosion after its parent
  // took it off, or a parent's later Detach) reports nothing again.
  bool _detached = false;
  std::string _traceName;  // the zombie's name, for the event trace
};
