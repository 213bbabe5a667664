#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"

namespace engine {

class AnimatorSystem;
class GameObject;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an AnimatorController on its object. Once a frame (AnimatorSystem,
// after routines and tweens) an enabled animator with a positive speed
// advances its state, raises the animation events whose clip time it passed
// (once per loop), takes at most one transition whose conditions and exit
// time hold (Any-state transitions first, then the state's own, in file
// order; triggers they use are consumed), and poses the child transforms the
// clip animates. A disabled or speed-0 animator advances nothing and raises
// nothing. Events call ReceiveMessage(function) on every component of this
// object, as a message to the object would.
//
// Transitions switch at once. Entering a state puts back, once, the
// original pose of what the new clip does not animate. Re-enabling resets
// to the default state unless keepAnimatorStateOnDisable is set.
class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<AnimatorController> controller);

  // A parameter's or state's id (CRC-32 of the name).
  static int StringToHash(std::string_view name);

  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  // Starts the new controller at its default state with default parameters.
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // A missing parameter or a wrong type is logged once per name and changes
  // nothing; reads then give false or 0. Bool calls also read and set triggers.
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  // A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);

  // Back to the default state and default parameter values; the animated
  // children get their original pose back and are looked up again.
  void Rebind();
  // Jumps to a state (the current one restarts); an unknown name is logged.
  void Play(std::string_view state, float normalizedTime = 0.f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  // Moves the animator on by deltaTime seconds (times speed and the state's
  // speed). The system calls it once a frame; tests may call it directly.
  // A disabled animator, or one on an inactive object, stays as it is.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  struct Bound {
    Ref<GameObject> object;
    Vector3 defaultVector;
    Quaternion defaultRotation;
  };
  using Type = AnimatorController::ParameterType;

  void Reset(const std::shared_ptr<AnimatorController>& controller);
  void ResetParameters();
  Value& Written(int index);  // a parameter about to change: transitions are looked at again
  int Find(std::string_view name, Type type, bool boolOrTrigger) const;
  int Find(int id, Type type, bool boolOrTrigger) const;
  int Check(int index, std::string_view name, int id, Type type, bool boolOrTrigger) const;
  void WarnOnce(const std::string& message) const;

  void ResolveBindings();
  // Bindings are resolved once; after the tree changes they are checked again.
  void CheckBindings();
  Transform* Target(int binding);
  void Write(int binding, Vector3 value);  // bindings checked already
  void RestoreDefault(int binding);
  void RestorePose();
  void EnterState(int state, double time);
  float StateLength(int state) const;
  bool FireEvents(const AnimatorController& c, double from, double to);
  bool Dispatch(const std::string& function);
  void EvaluateTransitions(const AnimatorController& c, double from, double to);
  bool Holds(const AnimatorController::Transition& t, double fromNormalized, double toNormalized) const;
  void Pose(const AnimatorController& c);

  // What a frame's advance and pose read comes first, packed: a crowd's walk
  // fetches two lines of each animator. The whole stays at 216 bytes: a few
  // more and animators share the allocator's slabs with other components,
  // which spreads a crowd of them over many more pages.
  std::shared_ptr<AnimatorController> controller_;
  // Each binding's part (null when missing or lost), while the tree has not
  // changed since it was checked. Apart from the rest of a binding: a pose
  // reads only these, and a crowd's walk fetches them in a line or two.
  std::vector<Transform*> targets_;
  std::uint64_t checkedAt_ = 0;  // this transform's subtree version the bindings were last checked at
  double stateTime_ = 0.0;       // seconds into the state, at its own speed; grows across loops
  double posedTime_ = -1.0;
  int state_ = 0;
  unsigned epoch_ = 0;  // advances on every state change, so an event can tell
  int posedState_ = -1;
  float speed_ = 1.f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool bindingsResolved_ = false;
  // The last look at the transitions took none, none of them has an exit
  // time, and neither a value nor the state changed since: none can hold.
  bool quiet_ = false;
  bool keepStateOnDisable_ = false;
  bool wasDisabled_ = false;
  std::vector<Value> values_;
  std::vector<Bound> bound_;
  AnimatorSystem* system_ = nullptr;
  bool listed_ = false;  // in the system's list: a crowd's animators join without a search
  mutable std::vector<std::string> warned_;
};

}  // namespace engine
