#pragma once

namespace engine {

// Implemented by components of pooled clones that reset themselves on reuse:
//   class Bullet : public Behaviour, public PoolListener { void OnSpawn() override; };
// On spawn (after the clone is placed and active) and on despawn (before it
// goes inactive), every component of the clone and of its children that
// implements this hears it, inactive children included.
class PoolListener {
 public:
  virtual ~PoolListener() = default;
  virtual void OnSpawn() {}
  virtual void OnDespawn() {}
};

}  // namespace engine
