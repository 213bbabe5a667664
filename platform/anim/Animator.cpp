/*
 * Plays a controller's states on a game object: it keeps the parameter values, moves state time
 * on, raises clip events, takes transitions and writes the clip's curves to transforms. Advance
 * runs a frame in that order. Events can call back into this object, so epoch_ rises with state
 * changes and FireEvents stops once it differs. Parameter and binding indices from the controller
 * also index values_, bound_ and targets_, which Reset fills to match. Original poses must be
 * recorded before a curve is written, since restoring depends on them.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

namespace {

// Loops whose events one frame may raise: a hitch must not turn into
// thousands of calls.
constexpr int kMaxLoopsPerFrame = 64;

}  // namespace

Animator::Animator(std::shared_ptr<AnimatorController> controller) { Reset(controller); }

// Works through the reflected CRC-32 bit by bit: 0u - (crc & 1u) is all ones when the low bit is
// set, else 0, which picks the polynomial without a branch. Ids can be negative: "123456789" gives
// 0xCBF43926, which is -873187034 as an int. An empty name gives 0.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char ch : name) {
    crc ^= ch;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return static_cast<int>(~crc);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  if (controller == controller_) return;
  // The pose goes back first, while controller_ and bound_ still describe the old bindings; Reset
  // replaces both.
  RestorePose();
  Reset(controller);
}

// Leaves the transforms as they are, so callers with a pose on show run RestorePose first.
// Otherwise the next ResolveBindings would record the animated pose as the original one.
void Animator::Reset(const std::shared_ptr<AnimatorController>& controller) {
  controller_ = controller;
  warned_.clear();
  bound_.assign(controller_ ? controller_->bindings().size() : 0, Bound{});
  targets_.assign(bound_.size(), nullptr);
  bindingsResolved_ = false;
  ResetParameters();
  state_ = controller_ ? controller_->defaultState() : 0;
  stateTime_ = 0.0;
  ++epoch_;
  posedState_ = -1;
}

// The setters write through here, so a new value ends the quiet spell in which EvaluateTransitions
// looks at nothing. The index must come from a successful Find.
Animator::Value& Animator::Written(int index) {
  quiet_ = false;
  return values_[static_cast<std::size_t>(index)];
}

void Animator::ResetParameters() {
  quiet_ = false;
  values_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

void Animator::Rebind() {
  if (!controller_) return;
  RestorePose();
  Reset(controller_);
}

void Animator::OnEnable() {
  system_ = &world().service<AnimatorSystem>();
  system_->Add(*this);
  // wasDisabled_ is still false on the first enable, so a state chosen by an earlier Play is kept
  // then.
  if (wasDisabled_ && !keepStateOnDisable_) Rebind();
}

void Animator::OnDisable() {
  if (system_) system_->Remove(*this);
  wasDisabled_ = true;
}

// --- parameters -------------------------------------------------------------

void Animator::WarnOnce(const std::string& message) const {
  // Messages stay in warned_ until Reset, so a fault repeated every frame is logged once, and
  // again only after a rebind or a new controller.
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  Log::Warning("Animator on '" + name() + "': " + message);
}

// Turns a search result into an index fit for values_, or -1 after a warning. A name with null
// data marks a lookup by id and decides how the message reads.
int Animator::Check(int index, std::string_view name, int id, Type type, bool boolOrTrigger) const {
  if (!controller_) {
    WarnOnce("no controller to hold parameters");
    return -1;
  }
  // The message is made only on a fault: by-name calls run every frame.
  auto what = [&] {
    std::string text = "parameter ";
    if (name.data()) text.append("\"").append(name).append("\"");
    else text.append("with id ").append(std::to_string(id));
    return text;
  };
  if (index < 0) {
    WarnOnce("no " + what());
    return -1;
  }
  const Type actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
  const bool fits = actual == type || (boolOrTrigger && (actual == Type::Bool || actual == Type::Trigger));
  if (!fits) {
    WarnOnce(what() + " is of another type");
    return -1;
  }
  return index;
}

int Animator::Find(std::string_view name, Type type, bool boolOrTrigger) const {
  const int index = controller_ ? controller_->FindParameter(name) : -1;
  // A default-made view has null data too, so it is swapped for an empty one with an address;
  // otherwise the message would speak of id 0.
  return Check(index, name.data() ? name : std::string_view("", 0), 0, type, boolOrTrigger);
}

int Animator::Find(int id, Type type, bool boolOrTrigger) const {
  const int index = controller_ ? controller_->FindParameter(id) : -1;
  return Check(index, std::string_view(), id, type, boolOrTrigger);
}

#define ZA_ANIMATOR_ACCESSORS(Name, Kind, Field, ValueType, BoolOrTrigger)             \
  ValueType Animator::Get##Name(std::string_view n) const {                           \
    const int i = Find(n, Type::Kind, BoolOrTrigger);                                 \
    return i < 0 ? ValueType{} : values_[static_cast<std::size_t>(i)].Field;          \
  }                                                                                   \
  ValueType Animator::Get##Name(int id) const {                                       \
    const int i = Find(id, Type::Kind, BoolOrTrigger);                                \
    return i < 0 ? ValueType{} : values_[static_cast<std::size_t>(i)].Field;          \
  }                                                                                   \
  void Animator::Set##Name(std::string_view n, ValueType value) {                     \
    if (const int i = Find(n, Type::Kind, BoolOrTrigger); i >= 0) Written(i).Field = value; \
  }                                                                                   \
  void Animator::Set##Name(int id, ValueType value) {                                 \
    if (const int i = Find(id, Type::Kind, BoolOrTrigger); i >= 0) Written(i).Field = value; \
  }

// Bools and triggers share the field b, so SetBool on a trigger sets it as SetTrigger does, and
// GetBool shows whether it is still waiting. SetTrigger itself refuses a bool.
ZA_ANIMATOR_ACCESSORS(Bool, Bool, b, bool, true)
ZA_ANIMATOR_ACCESSORS(Float, Float, f, float, false)
ZA_ANIMATOR_ACCESSORS(Integer, Int, i, int, false)
#undef ZA_ANIMATOR_ACCESSORS

void Animator::SetTrigger(std::string_view n) {
  if (const int i = Find(n, Type::Trigger, false); i >= 0) Written(i).b = true;
}
void Animator::SetTrigger(int id) {
  if (const int i = Find(id, Type::Trigger, false); i >= 0) Written(i).b = true;
}
void Animator::ResetTrigger(std::string_view n) {
  if (const int i = Find(n, Type::Trigger, false); i >= 0) Written(i).b = false;
}
void Animator::ResetTrigger(int id) {
  if (const int i = Find(id, Type::Trigger, false); i >= 0) Written(i).b = false;
}

// --- states -----------------------------------------------------------------

float Animator::StateLength(int state) const {
  const AnimationClip* clip = controller_ ? controller_->ClipOf(state) : nullptr;
  return clip ? clip->length() : 1.f;  // a state without a clip lasts a second, so exit times still mean something
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(state) : -1;
  if (index < 0) {
    WarnOnce("no state \"" + std::string(state) + "\" to play");
    return;
  }
  // Negative, infinite and NaN times start at 0. Values above 1 are kept: 1.5 on a 2 second clip
  // enters at 3.0 s. Events before that point are not raised, as the next Advance counts from
  // there.
  const float n = std::isfinite(normalizedTime) && normalizedTime > 0.f ? normalizedTime : 0.f;
  EnterState(index, static_cast<double>(n) * StateLength(index));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!controller_) return info;
  const auto& state = controller_->states()[static_cast<std::size_t>(state_)];
  const AnimationClip* clip = controller_->ClipOf(state_);
  info.name = state.name;
  info.shortNameHash = state.nameHash;
  info.length = StateLength(state_);
  info.normalizedTime = static_cast<float>(stateTime_ / info.length);
  info.speed = state.speed;
  info.loop = clip && clip->isLooping();
  return info;
}

void Animator::EnterState(int state, double time) {
  // Play can come before the first Advance, so the original poses are recorded here if they have
  // not been yet.
  ResolveBindings();
  // What the new clip leaves alone goes back to its original pose.
  const AnimationClip* clip = controller_->ClipOf(state);
  for (std::size_t b = 0; b < bound_.size(); ++b)
    if (!clip || !clip->Animates(static_cast<int>(b))) RestoreDefault(static_cast<int>(b));
  state_ = state;
  stateTime_ = time;
  ++epoch_;
  posedState_ = -1;
  quiet_ = false;
}

// --- the frame --------------------------------------------------------------

void Animator::Advance(float deltaTime) {
  if (!controller_ || !isActiveAndEnabled() || destroying()) return;
  const AnimatorController& c = *controller_;
  const unsigned epoch = epoch_;
  ResolveBindings();
  const float rate = speed_ * c.states()[static_cast<std::size_t>(state_)].speed;
  const double delta = static_cast<double>(deltaTime) * rate;
  // A zero, negative or non-finite step raises nothing and takes no transition but still reaches
  // Pose, so a state entered by Play is shown at speed 0 as well.
  if (std::isfinite(delta) && delta > 0.0) {
    const double from = stateTime_;
    stateTime_ += delta;
    // Past here the controller is still ours: FireEvents stops on a swap.
    if (!FireEvents(c, from, stateTime_)) return;
    if (epoch_ == epoch) EvaluateTransitions(c, from, stateTime_);
  }
  if (controller_) Pose(*controller_);
}

// Raises the events in [from, to); the end is left out, so no moment belongs to two frames. With a
// looping clip of 2 s and a span of 1.5 to 4.5, loops 0 to 2 are checked and an event at 0.25 s is
// raised for 2.25 and 4.25. False means the caller must leave the frame and not touch `c` again.
bool Animator::FireEvents(const AnimatorController& c, double from, double to) {
  const AnimationClip* clip = c.ClipOf(state_);
  if (!clip || clip->events().empty()) return true;
  const double length = clip->length();
  long first = 0, last = 0;
  if (clip->isLooping()) {
    first = static_cast<long>(std::floor(from / length));
    // stateTime_ has already moved on, so events of loops past the cap are dropped, not made up
    // later.
    last = std::min(static_cast<long>(std::floor(to / length)), first + kMaxLoopsPerFrame - 1);
  }
  const unsigned epoch = epoch_;
  for (long loop = first; loop <= last; ++loop) {
    for (const AnimationClip::Event& e : clip->events()) {
      const double at = static_cast<double>(loop) * length + e.time;
      if (at < from || at >= to) continue;
      // The event may swap the controller: it and its clip are held until we have looked.
      const std::shared_ptr<AnimatorController> keep = controller_;
      const std::string function = e.function;
      Dispatch(function);
      // Switched off, destroyed, re-bound or sent elsewhere by the event: the rest is not ours to raise.
      if (!isActiveAndEnabled() || destroying() || epoch_ != epoch || controller_.get() != &c) return false;
    }
  }
  return true;
}

bool Animator::Dispatch(const std::string& function) {
  // A snapshot, kept as a stack: a receiver may add components or raise more events.
  std::vector<Component*>& receivers = world().service<AnimatorSystem>().receivers_;
  // Nested calls share this list. An event raised by a receiver pushes its entries above ours and
  // cuts back to its own base before returning. Entries are read by index because growth can move
  // the storage.
  const std::size_t base = receivers.size();
  for (const auto& c : gameObject().components()) receivers.push_back(c.get());
  bool answered = false;
  for (std::size_t i = base; i < receivers.size(); ++i) {
    Component* c = receivers[i];
    if (c->destroying()) continue;
    try {
      // The call stands left of ||, so a component gets the message even after an earlier one
      // answered.
      answered = c->ReceiveMessage(function) || answered;
    } catch (const std::exception& e) {
      // A receiver that throws counts as having answered, so no missing-receiver warning follows.
      // Catching here also lets the remaining components have the message and the list be cut
      // back.
      answered = true;
      Log::Error("Animation event '" + function + "' on " + name() + " (" + DemangledTypeName(typeid(*c)) +
                 ") threw: " + e.what());
    } catch (...) {
      answered = true;
      Log::Error("Animation event '" + function + "' on " + name() + " threw");
    }
  }
  receivers.resize(base);
  if (!answered) WarnOnce("animation event '" + function + "' has no receiver");
  return answered;
}

bool Animator::Holds(const AnimatorController::Transition& t, double fromN, double toN) const {
  if (t.hasExitTime) {
    const double e = t.exitTime;
    if (e < 1.0) {
      // Once a loop: the first k + e at or after `fromN` must fall within this frame.
      const double k = std::max(0.0, std::ceil(fromN - e));
      if (!(k + e < toN)) return false;
    } else if (!(toN > e)) {
      // From 1 up nothing repeats: once the state has run longer than e lengths this stays true,
      // and the conditions alone decide.
      return false;
    }
  }
  for (const auto& cond : t.conditions) {
    const Value& v = values_[static_cast<std::size_t>(cond.parameter)];
    const Type type = controller_->parameters()[static_cast<std::size_t>(cond.parameter)].type;
    const float number = type == Type::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (cond.mode) {
      case AnimatorController::ConditionMode::If: ok = v.b; break;
      case AnimatorController::ConditionMode::IfNot: ok = !v.b; break;
      case AnimatorController::ConditionMode::Greater: ok = number > cond.threshold; break;
      case AnimatorController::ConditionMode::Less: ok = number < cond.threshold; break;
      case AnimatorController::ConditionMode::Equals: ok = v.i == static_cast<int>(cond.threshold); break;
      case AnimatorController::ConditionMode::NotEqual: ok = v.i != static_cast<int>(cond.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::EvaluateTransitions(const AnimatorController& c, double from, double to) {
  if (quiet_) return;
  const double length = StateLength(state_);
  const double fromN = from / length, toN = to / length;
  const AnimatorController::Transition* taken = nullptr;
  bool timed = false;
  for (const auto& t : c.transitions()) {
    // Without canTransitionToSelf, a transition back into the playing state is passed over; a
    // condition that stays true would otherwise restart the state every frame.
    if (t.from != AnimatorController::kAnyState || (t.to == state_ && !t.canTransitionToSelf)) continue;
    timed = timed || t.hasExitTime;
    if (Holds(t, fromN, toN)) {
      taken = &t;
      break;
    }
  }
  if (!taken) {
    for (const auto& t : c.transitions()) {
      if (t.from != state_) continue;
      timed = timed || t.hasExitTime;
      if (Holds(t, fromN, toN)) {
        taken = &t;
        break;
      }
    }
  }
  if (!taken) {
    // Nothing here waits on time: the answer stays no until a value or the state changes.
    quiet_ = !timed;
    return;
  }
  // Triggers named by other transitions stay set for a later frame. Written is not needed here, as
  // EnterState clears quiet_ itself.
  for (const auto& cond : taken->conditions)
    if (c.parameters()[static_cast<std::size_t>(cond.parameter)].type == Type::Trigger)
      values_[static_cast<std::size_t>(cond.parameter)].b = false;
  // Time past the exit point is not carried over: leaving at 1.8 with an exit at 1.75 still starts
  // the new state at 0.
  EnterState(taken->to, 0.0);
}

// --- posing -----------------------------------------------------------------

void Animator::ResolveBindings() {
  if (bindingsResolved_ || !controller_) return;
  // The paths are not searched again until Reset, so a child added later is not picked up before
  // then. What the transforms hold now is taken as the original pose.
  bindingsResolved_ = true;
  checkedAt_ = transform().subtreeVersion();
  const auto& bindings = controller_->bindings();
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const auto& binding = bindings[i];
    Transform* t = binding.path.empty() ? &transform() : transform().Find(binding.path);
    Bound& b = bound_[i];
    b = Bound{};
    targets_[i] = t;
    if (!t) {
      WarnOnce("no child \"" + binding.path + "\" to animate");
      // The target stays null, and Write and RestoreDefault pass over it, so the other bindings
      // still play.
      continue;
    }
    b.object = &t->gameObject();
    switch (binding.property) {
      case AnimatorController::Property::LocalPosition: b.defaultVector = t->localPosition(); break;
      case AnimatorController::Property::LocalEulerAngles: b.defaultRotation = t->localRotation(); break;
      case AnimatorController::Property::LocalScale: b.defaultVector = t->localScale(); break;
    }
  }
}

void Animator::CheckBindings() {
  // Only a part leaving this animator's own tree can spoil a binding: the rest
  // of a crowd losing parts every frame costs it nothing.
  const std::uint64_t version = transform().subtreeVersion();
  if (checkedAt_ == version) return;
  checkedAt_ = version;
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    // A lost part stays lost, even if it comes back under this object, until the bindings are
    // resolved afresh.
    if (!targets_[i]) continue;
    GameObject* object = bound_[i].object.get();
    // A part that came off (or was destroyed) is no longer ours to pose.
    const bool ours = object && !object->destroying() && object->transform().IsChildOf(transform());
    targets_[i] = ours ? &object->transform() : nullptr;
  }
}

Transform* Animator::Target(int binding) {
  CheckBindings();
  return targets_[static_cast<std::size_t>(binding)];
}

void Animator::Write(int binding, Vector3 value) {
  Transform* t = targets_[static_cast<std::size_t>(binding)];
  if (!t) return;
  switch (controller_->bindings()[static_cast<std::size_t>(binding)].property) {
    case AnimatorController::Property::LocalPosition: t->SetLocalPosition(value); break;
    case AnimatorController::Property::LocalEulerAngles: t->SetLocalEulerAngles(value); break;
    case AnimatorController::Property::LocalScale: t->SetLocalScale(value); break;
  }
}

void Animator::RestoreDefault(int binding) {
  Transform* t = Target(binding);
  if (!t) return;
  const Bound& b = bound_[static_cast<std::size_t>(binding)];
  switch (controller_->bindings()[static_cast<std::size_t>(binding)].property) {
    case AnimatorController::Property::LocalPosition: t->SetLocalPosition(b.defaultVector); break;
    case AnimatorController::Property::LocalEulerAngles: t->SetLocalRotation(b.defaultRotation); break;
    case AnimatorController::Property::LocalScale: t->SetLocalScale(b.defaultVector); break;
  }
}

void Animator::RestorePose() {
  // Until the bindings are resolved, nothing has been posed and bound_ holds no original pose to
  // put back.
  if (!controller_ || !bindingsResolved_) return;
  for (std::size_t b = 0; b < bound_.size(); ++b) RestoreDefault(static_cast<int>(b));
}

void Animator::Pose(const AnimatorController& c) {
  if (posedState_ == state_ && posedTime_ == stateTime_) return;  // nothing moved since
  posedState_ = state_;
  posedTime_ = stateTime_;
  const AnimationClip* clip = c.ClipOf(state_);
  if (!clip) return;
  const float t = clip->ClipTime(stateTime_);
  CheckBindings();  // once for the pose: writing placements moves nothing in the tree
  for (const AnimationClip::Curve& curve : clip->curves()) Write(curve.binding, curve.Evaluate(t));
}

}  // namespace engine
