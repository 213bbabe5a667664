#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/scene/DataAsset.h"

namespace engine {

class ContentUse;

// A state graph an Animator plays: named parameters, states each with a
// clip, transitions with conditions and exit times, and a default state.
// Read from a JSON file of the content:
//
//   { "parameters":  [ {"name": "Attack", "type": "bool", "default": false} ],
//     "clips":       [ {"name": "Walk", "length": 1.2, "loop": true,
//                       "events": [ {"time": 0.4, "function": "Step"} ],
//                       "curves": [ {"path": "Body/LeftLeg", "property": "localEulerAngles",
//                                    "interpolation": "linear",
//                                    "keys": [ {"t": 0, "value": [20, 0, 0]} ] } ] } ],
//     "states":      [ {"name": "Walk", "clip": "Walk", "speed": 1} ],
//     "transitions": [ {"from": "Walk", "to": "Attack", "hasExitTime": false, "exitTime": 1,
//                       "duration": 0.1, "conditions": [ {"param": "Attack", "mode": "If"} ] } ],
//     "defaultState": "Walk" }
//
// Parameter types: bool, float, int, trigger. Condition modes: If, IfNot
// (bool; If only for triggers), Greater, Less (float, int), Equals, NotEqual
// (int). Curve properties: localPosition, localEulerAngles, localScale;
// interpolation "linear" or "hermite" (smooth, or the keys' own
// "inTangent"/"outTangent"). "from" may be "Any". A transition needs a
// condition or an exit time. Transitions switch at once: a duration is read
// and kept, but nothing cross-fades. Fields starting with '_' are comments.
// A field no reader knows cannot pass unseen: read from a file it is logged
// with its line and column and the rest loads; given a ContentUse it is left
// there to report; otherwise it is an error.
class AnimatorController : public DataAsset {
 public:
  enum class ParameterType { Float, Int, Bool, Trigger };
  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
  enum class Property { LocalPosition, LocalEulerAngles, LocalScale };
  static constexpr int kAnyState = -1;
  static constexpr int kNoClip = -1;

  struct Parameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    ParameterType type = ParameterType::Bool;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
  };
  struct Condition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
  };
  struct Transition {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised state time
    float duration = 0.f;
    bool canTransitionToSelf = true;  // for transitions from Any
  };
  struct State {
    std::string name;
    int nameHash = 0;
    int clip = kNoClip;
    float speed = 1.f;
  };
  // A child transform and property some clip poses; path is relative to the
  // animator's object ("" is the object itself).
  struct Binding {
    std::string path;
    Property property = Property::LocalPosition;
  };

  // Null on bad input; *error (when given) then says which field and why.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, std::string* error = nullptr,
                                                      ContentUse* use = nullptr);
  // As FromJson; the message starts with the file's path. Unknown fields are
  // logged as warnings ("zombie.json:12:7: clips[0].lenght: unknown field, ignored").
  static std::shared_ptr<AnimatorController> Load(const std::filesystem::path& file, std::string* error = nullptr);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  const std::vector<Binding>& bindings() const { return bindings_; }
  int defaultState() const { return defaultState_; }

  // Indices, or -1 when there is none.
  int FindParameter(std::string_view name) const;
  int FindParameter(int id) const;
  int FindState(std::string_view name) const;
  const AnimationClip* ClipOf(int state) const;

 private:
  class Reader;

  std::vector<Parameter> parameters_;
  std::vector<AnimationClip> clips_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<Binding> bindings_;
  int defaultState_ = 0;
};

}  // namespace engine
