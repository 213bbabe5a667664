/*
 * Keeps tweens and delayed calls in reusable slots and moves them on once a frame. Advance takes a
 * slot through its delay, Begin (reads the start value), Apply (writes a value) and Finish (writes
 * the end, frees the slot, then runs the callbacks). User code run on the way may add tweens,
 * which can move the slots in memory, or end the very tween that called it, so afterwards the slot
 * is looked up again by index and generation. Freed slots are chained through nextFree.
 */
#include "platform/packages/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

// Frame times summed in floating point land a hair short of round delays.
constexpr double kTolerance = 1e-6;

// Call it only from inside a catch block, where the bare throw has an exception to raise again.
void LogFailure(const char* what) {
  std::string reason = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
  }
  Log::Error(std::string("tween ") + what + " threw: " + reason);
}

// The punch of the usual tweening libraries: n swings (vibrato per second,
// at least 2), each longer than the one before, alternating sides with a
// strength falling to zero; odd swings are scaled by the elasticity.
int PunchSegments(int vibrato, float duration) {
  // Capped before the cast, as a float too large for an int has no defined result. A vibrato of 10
  // over 0.5 seconds gives 5 swings.
  const float swings = std::min(static_cast<float>(vibrato) * duration, 10000.f);
  return std::max(2, static_cast<int>(swings));
}

// The offset reached at the end of segment k. With n = 5 and full elasticity these are 1, -0.8,
// 0.6, -0.4 and 0 times the punch; the last is zero so that the target comes back to its start.
Vector3 PunchWaypoint(Vector3 punch, int k, int n, float elasticity) {
  if (k >= n - 1) return Vector3::zero();
  if (k == 0) return punch;
  const float strength = punch.magnitude() * (1.f - static_cast<float>(k) / static_cast<float>(n));
  return k % 2 ? -Vector3::ClampMagnitude(punch, strength * elasticity) : Vector3::ClampMagnitude(punch, strength);
}

// Segment k takes (k + 1) shares of the duration: it starts at k(k+1)/(n(n+1)).
Vector3 PunchOffset(Vector3 punch, int vibrato, float elasticity, float duration, Ease ease, float t) {
  const int n = PunchSegments(vibrato, duration);
  const double total = static_cast<double>(n) * (n + 1);
  auto start = [total](int k) { return k * (k + 1.0) / total; };
  // Solves k(k+1)/total = t for k. With n = 5 the total is 30, and t = 0.25 gives 2.28, so segment
  // 2, which runs from 6/30 to 12/30. The loops below correct a rounding slip at a border.
  int k = static_cast<int>((std::sqrt(1.0 + 4.0 * t * total) - 1.0) / 2.0);
  k = std::clamp(k, 0, n - 1);
  while (k > 0 && start(k) > t) --k;
  while (k < n - 1 && start(k + 1) <= t) ++k;
  // Progress inside the segment, eased for each swing on its own: t = 0.25 between 0.2 and 0.4
  // gives 0.25.
  const double within = (t - start(k)) / (start(k + 1) - start(k));
  const Vector3 from = k == 0 ? Vector3::zero() : PunchWaypoint(punch, k - 1, n, elasticity);
  const Vector3 to = PunchWaypoint(punch, k, n, elasticity);
  return Vector3::LerpUnclamped(from, to, EasedValue(ease, static_cast<float>(within)));
}

// Unclamped, for eases that overshoot; SetRotation normalises the result.
Quaternion SlerpOnArc(Quaternion a, Quaternion b, float arc, float t) {
  float wa = 1.f - t, wb = t;
  if (arc > 1e-3f) {  // nearer than that, sin(arc) is too small to divide by and a lerp is exact enough
    const float sine = std::sin(arc);
    wa = std::sin(wa * arc) / sine;
    wb = std::sin(wb * arc) / sine;
  }
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// NaN fails the comparison and becomes 0 as well.
float NonNegative(float seconds) { return seconds > 0.f ? seconds : 0.f; }

}  // namespace

TweenSystem::TweenSystem(World& world) : System(world), registry_(RegistryOf(world)) { slots_.reserve(256); }

TweenSystem::~TweenSystem() = default;

// The pointer holds only until slots_ grows, so don't keep it across user code or Add.
TweenSystem::Slot* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  Slot& slot = slots_[index];
  return slot.live && slot.generation == generation ? &slot : nullptr;
}

Tween TweenSystem::Add(Kind kind, const Object* target, float duration) {
  std::uint32_t index;
  if (freeHead_ != kNoSlot) {
    index = freeHead_;
    freeHead_ = slots_[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  const std::uint32_t generation = slot.generation;
  // Clears what the last tween left but carries the generation over, or old handles to this slot
  // could match again.
  slot = Slot{};
  slot.generation = generation;
  slot.live = true;
  slot.kind = kind;
  slot.duration = NonNegative(duration);
  // A tween made during a walk may land in a freed slot further on; the stamp makes Frame pass
  // over it until the next frame.
  slot.bornInWalk = walking_ ? walk_ : 0;
  if (target) slot.target = target->id();
  ++active_;
  return Tween(this, index, generation);
}

Tween TweenSystem::Move(Transform& transform, Vector3 to, float duration) {
  Tween tween = Add(Kind::Move, &transform.gameObject(), duration);
  slots_[tween.index_].to = to;
  return tween;
}

Tween TweenSystem::Scale(Transform& transform, Vector3 to, float duration) {
  Tween tween = Add(Kind::Scale, &transform.gameObject(), duration);
  slots_[tween.index_].to = to;
  return tween;
}

Tween TweenSystem::Rotate(Transform& transform, Quaternion to, float duration) {
  Tween tween = Add(Kind::Rotate, &transform.gameObject(), duration);
  // Begin takes the dot product as a cosine, which holds only for unit quaternions.
  slots_[tween.index_].endRotation = to.normalized();
  return tween;
}

Tween TweenSystem::PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato,
                                 float elasticity) {
  Tween tween = Add(Kind::Punch, &transform.gameObject(), duration);
  Slot& slot = slots_[tween.index_];
  slot.to = punch;
  slot.vibrato = vibrato;
  slot.elasticity = Mathf::Clamp01(elasticity);
  return tween;
}

Tween TweenSystem::Write(const Object* owner, float duration, Writer writer) {
  Tween tween = Add(Kind::Write, owner, duration);
  slots_[tween.index_].writer = std::move(writer);
  return tween;
}

Tween TweenSystem::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  // The wait is stored as the delay and the duration is 0, so the call fires in the frame in which
  // the delay runs out.
  Tween tween = Add(Kind::Call, nullptr, 0.f);
  Slot& slot = slots_[tween.index_];
  slot.delay = NonNegative(delay);
  slot.call = std::move(callback);
  slot.ignoreTimeScale = ignoreTimeScale;
  return tween;
}

bool TweenSystem::Gone(const Slot& slot) const {
  auto dead = [this](ObjectId id) {
    // An id that was not set does not count as dead: delayed calls have no target, and a link is
    // optional.
    if (!id.valid()) return false;
    const Object* object = registry_.Lookup(id);
    return !object || object->destroying();
  };
  return dead(slot.target) || dead(slot.link);
}

Transform& TweenSystem::TargetTransform(const Slot& slot) const {
  // The lookup is not checked, so Gone must have been asked first. The cast holds because the
  // kinds that get here were added with a GameObject as target.
  return static_cast<GameObject*>(registry_.Lookup(slot.target))->transform();
}

bool TweenSystem::Begin(std::uint32_t index, std::uint32_t generation) {
  Slot& slot = slots_[index];
  // Set before the writer runs, so a getter that completes its own tween goes straight to Finish
  // instead of entering Begin again.
  slot.started = true;
  if (slot.kind == Kind::Write) {
    // User code may make tweens and move the slots: call it from outside them.
    Writer writer = std::move(slot.writer);
    try {
      writer(true, 0.f);
    } catch (...) {
      LogFailure("getter");
      if (Find(index, generation)) Release(index);
      return false;
    }
    // The writer goes back into the slot wherever it is now; if the tween ended during the call,
    // the false result tells the caller to leave the slot alone.
    Slot* still = Find(index, generation);
    if (!still) return false;
    still->writer = std::move(writer);
    return true;
  }
  if (slot.kind == Kind::Call) return true;
  Transform& t = TargetTransform(slot);
  switch (slot.kind) {
    case Kind::Move: slot.from = t.position(); break;
    case Kind::Scale: slot.from = t.localScale(); break;
    case Kind::Rotate: {
      // The slerp's angle once, not per frame: the end is taken on the start's hemisphere (the short way).
      slot.startRotation = t.rotation();
      float dot = Quaternion::Dot(slot.startRotation, slot.endRotation);
      if (dot < 0.f) {
        const Quaternion& e = slot.endRotation;
        slot.endRotation = {-e.x, -e.y, -e.z, -e.w};
        dot = -dot;
      }
      // Rounding can push the dot just above 1, where acos gives NaN. The arc is half the turning
      // angle: a 90 degree turn has a dot of about 0.707 and an arc of about 0.785.
      slot.arc = std::acos(std::min(dot, 1.f));
      break;
    }
    case Kind::Punch:
      // The quaternion restores the exact start at the end; the Euler angles are the base to which
      // the offsets are added.
      slot.startRotation = t.localRotation();
      slot.from = t.localEulerAngles();
      break;
    default: break;
  }
  return true;
}

// Writes the value for `fraction`. False means that the tween ended during its writer, and the
// slot may already belong to another one.
bool TweenSystem::Apply(std::uint32_t index, std::uint32_t generation, float fraction) {
  Slot& slot = slots_[index];
  const bool end = fraction >= 1.f;
  if (slot.kind == Kind::Call) return true;
  if (slot.kind == Kind::Write) {
    if (!slot.writer) return true;  // completed from inside its own setter: that call is still running
    Writer writer = std::move(slot.writer);
    try {
      writer(false, EasedValue(slot.ease, fraction));
    } catch (...) {
      LogFailure("setter");
      // A setter that throws ends its tween, and the false result keeps Finish from running the
      // completion callback.
      if (Find(index, generation)) Release(index);
      return false;
    }
    Slot* still = Find(index, generation);
    if (!still) return false;
    still->writer = std::move(writer);
    return true;
  }
  Transform& t = TargetTransform(slot);
  const float eased = EasedValue(slot.ease, fraction);
  switch (slot.kind) {
    // The end value is written as given, not interpolated, so no rounding is left in it.
    case Kind::Move: t.SetPosition(end ? slot.to : Vector3::LerpUnclamped(slot.from, slot.to, eased)); break;
    case Kind::Scale: t.SetLocalScale(end ? slot.to : Vector3::LerpUnclamped(slot.from, slot.to, eased)); break;
    case Kind::Rotate: t.SetRotation(end ? slot.endRotation : SlerpOnArc(slot.startRotation, slot.endRotation, slot.arc, eased)); break;
    case Kind::Punch:
      if (end) {
        t.SetLocalRotation(slot.startRotation);
      } else {
        const Vector3 offset = PunchOffset(slot.to, slot.vibrato, slot.elasticity, slot.duration, slot.ease, fraction);
        t.SetLocalRotation(Quaternion::Euler(slot.from + offset));
      }
      break;
    default: break;
  }
  return true;
}

void TweenSystem::Finish(std::uint32_t index, std::uint32_t generation) {
  if (!Apply(index, generation, 1.f)) return;
  Slot& slot = slots_[index];
  // Both are moved out first because Release clears them in the slot.
  std::function<void()> call = std::move(slot.call);
  std::function<void()> done = std::move(slot.onComplete);
  // Ended before the callbacks run: they may start, kill or complete tweens, this one included.
  Release(index);
  if (call) {
    try {
      call();
    } catch (...) {
      LogFailure("delayed call");
    }
  }
  if (done) {
    try {
      done();
    } catch (...) {
      LogFailure("completion callback");
    }
  }
}

void TweenSystem::Advance(std::uint32_t index, float dt) {
  Slot* slot = &slots_[index];
  const std::uint32_t generation = slot->generation;
  if (Gone(*slot)) {
    Release(index);
    return;
  }
  double step = dt;
  if (!slot->started) {
    slot->waited += step;
    // With the tolerance, 0.4999995 seconds waited is enough for a delay of 0.5. With 0.51 waited,
    // 0.01 goes on to the tween itself.
    if (slot->waited + kTolerance < slot->delay) return;
    step = std::max(0.0, slot->waited - slot->delay);  // the rest of this frame counts
    if (!Begin(index, generation)) return;
    // A getter may have added tweens and moved the slots, so the old pointer can no longer be
    // used.
    slot = &slots_[index];
  }
  slot->elapsed += step;
  // A duration of 0 ends here in its first running frame, so the division below never meets a
  // zero.
  if (slot->elapsed + kTolerance >= slot->duration) {
    Finish(index, generation);
    return;
  }
  Apply(index, generation, static_cast<float>(slot->elapsed / slot->duration));
}

void TweenSystem::CompleteNow(std::uint32_t index, std::uint32_t generation) {
  Slot* slot = Find(index, generation);
  if (!slot) return;
  if (Gone(*slot)) {
    Release(index);
    return;
  }
  // A tween still in its delay has to read its start even now: a punch, for one, ends on its start
  // rotation.
  if (!slot->started && !Begin(index, generation)) return;
  Finish(index, generation);
}

// The slot must be live: a second release would chain it into the free list twice and lower the
// count again.
void TweenSystem::Release(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.live = false;
  // Makes existing handles to this slot stale. On overflow it skips 0, the generation of a default
  // handle.
  if (++slot.generation == 0) slot.generation = 1;
  slot.target = {};
  slot.link = {};
  slot.writer = nullptr;
  slot.call = nullptr;
  slot.onComplete = nullptr;
  slot.nextFree = freeHead_;
  freeHead_ = index;
  --active_;
}

void TweenSystem::Frame() {
  const Time& time = world().time();
  const float scaled = time.deltaTime();
  const float unscaled = time.unscaledDeltaTime();
  ++walk_;
  walking_ = true;
  // Fixed before the walk, so slots appended by callbacks wait for the next frame.
  const auto count = static_cast<std::uint32_t>(slots_.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    const Slot& slot = slots_[i];
    if (!slot.live || slot.bornInWalk == walk_) continue;
    Advance(i, slot.ignoreTimeScale ? unscaled : scaled);
  }
  walking_ = false;
}

// Ends the tweens silently, with no end values written and no callbacks run.
void TweenSystem::Shutdown() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].live) Release(i);
}

}  // namespace engine
