#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/packages/tween/Tween.h"

namespace engine {

class ObjectRegistry;
class Transform;

// Runs every tween and delayed call in step 6 of the frame, on scaled or
// unscaled time as each asks. Slots are kept and reused, so a frame of
// running tweens allocates nothing. The Tweens functions are the short way in.
//
// A tween made during this walk (from a completion callback) first advances
// next frame. A tween whose target or linked owner was destroyed ends
// silently. A callback, getter or setter that throws is logged and ends its
// tween; the other tweens go on.
class TweenSystem : public System {
 public:
  // A tween that writes through user code: called once with begin = true when
  // the tween starts (read the start value), then with the eased progress,
  // exactly 1 on the last call.
  using Writer = std::function<void(bool begin, float progress)>;

  explicit TweenSystem(World& world);
  ~TweenSystem() override;

  Tween Move(Transform& transform, Vector3 to, float duration);
  Tween Scale(Transform& transform, Vector3 to, float duration);
  Tween Rotate(Transform& transform, Quaternion to, float duration);
  Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity);
  // `owner` (may be null) bounds the tween's life, as SetLink does.
  Tween Write(const Object* owner, float duration, Writer writer);
  Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale);

  std::size_t activeCount() const { return active_; }

  int order() const override { return 10; }  // after the timed routines
  void Frame() override;
  void Shutdown() override;

 private:
  friend class Tween;
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  enum class Kind : std::uint8_t { Move, Scale, Rotate, Punch, Write, Call };

  struct Slot {
    std::uint32_t generation = 1;
    std::uint32_t nextFree = kNoSlot;
    bool live = false;
    bool started = false;
    bool ignoreTimeScale = false;
    Kind kind = Kind::Call;
    Ease ease = Ease::OutQuad;
    std::uint64_t bornInWalk = 0;
    float delay = 0.f;
    float duration = 0.f;
    double waited = 0.0;   // delay time passed
    double elapsed = 0.0;  // running time passed
    ObjectId target;  // the transform's scene object, or the writer's owner
    ObjectId link;
    // Move/Scale: from, to. Punch: start Euler angles, punch, vibrato, elasticity.
    Vector3 from, to;
    Quaternion startRotation, endRotation;
    int vibrato = 0;
    float elasticity = 0.f;
    float arc = 0.f;  // Rotate: half the turn, in radians, set when it starts
    Writer writer;
    std::function<void()> call;
    std::function<void()> onComplete;
  };

  Slot* Find(std::uint32_t index, std::uint32_t generation);
  Tween Add(Kind kind, const Object* target, float duration);
  bool Gone(const Slot& slot) const;
  Transform& TargetTransform(const Slot& slot) const;
  // Each returns false when the tween ended inside it (user code killed it or threw).
  bool Begin(std::uint32_t index, std::uint32_t generation);
  bool Apply(std::uint32_t index, std::uint32_t generation, float fraction);
  void Finish(std::uint32_t index, std::uint32_t generation);
  void Advance(std::uint32_t index, float dt);
  void CompleteNow(std::uint32_t index, std::uint32_t generation);
  void Release(std::uint32_t index);
  void Fail(std::uint32_t index, std::uint32_t generation);

  const ObjectRegistry& registry_;
  std::vector<Slot> slots_;
  std::uint32_t freeHead_ = kNoSlot;  // free slots chain through Slot::nextFree
  std::size_t active_ = 0;
  std::uint64_t walk_ = 0;
  bool walking_ = false;
};

}  // namespace engine
