/*
 * Turns a JSON document into a controller of parameters, clips, states and transitions, and
 * answers lookups on it. Load reads and parses a file, FromJson runs a Reader over the result, and
 * Load then logs the fields that were not known. The Reader fills the lists so that names are in
 * place before something refers to them, and it replaces those names with list indices, which
 * Animator uses at run time. The first fault ends the reading and the half-filled controller is
 * dropped, so callers get a complete one or null.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/ContentUse.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace engine {

using json = nlohmann::json;

// Walks the document, keeping the path of the field it reads so that the
// first fault can be named exactly ("clips[1].events[0].time: ...").
class AnimatorController::Reader {
 public:
  // Without a use, an unknown field is a fault; with one, the known names are noted there and
  // reading goes on. The controller and the use must outlive the reader.
  Reader(AnimatorController& out, ContentUse* use) : out_(out), use_(use) {}

  bool Read(const json& root) {
    if (!Object(root, "", {"name", "parameters", "clips", "states", "transitions", "defaultState"})) return false;
    if (root.contains("name") && !String(root, "name", "", out_.name, false)) return false;
    // The && chain fixes the order, whatever the order in the document, and stops at the first
    // fault. States look up clips, conditions look up parameters, and transitions and the default
    // look up states, so the lists they search must be full by then.
    return Each(root, "parameters", "", &Reader::ReadParameter) && Each(root, "clips", "", &Reader::ReadClip) &&
           ReadStates(root) && Each(root, "transitions", "", &Reader::ReadTransition) && ReadDefault(root);
  }

  const std::string& error() const { return error_; }

 private:
  using Item = bool (Reader::*)(const json&, const std::string&);

  // Returns false so that a check can record its message and leave in one statement. A second call
  // would replace the message, so callers pass the false straight up.
  bool Fail(const std::string& path, const std::string& message) {
    error_ = (path.empty() ? std::string() : path + ": ") + message;
    return false;
  }
  // A name as a message shows it: in quotes, its first 80 characters at most.
  static std::string Quote(const std::string& name) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut falls
    // where the 81st character starts and splits none. Of 81 two-byte letters the first 160 bytes
    // are kept, followed by dots.
    std::size_t chars = 0, i = 0;
    for (; i < name.size(); ++i)
      if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++chars > 80) break;
    return "\"" + name.substr(0, i) + (i < name.size() ? "...\"" : "\"");
  }
  static std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
  }

  bool Object(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) return Fail(path, path.empty() ? "the controller must be a JSON object" : "must be an object");
    if (use_) {
      for (std::string_view a : allowed) use_->Asked(j, a);
      return true;  // the rest is the use's to report
    }
    for (const auto& [key, value] : j.items()) {
      // Keys that begin with an underscore pass unchecked, so a document can carry notes of its
      // own.
      if (!key.empty() && key[0] == '_') continue;
      bool known = false;
      for (std::string_view a : allowed) known = known || key == a;
      if (!known) return Fail(Join(path, key.size() > 80 ? Quote(key) : key), "unknown field");
    }
    return true;
  }

  // A missing list counts as an empty one; ReadStates, which needs an entry, checks for itself.
  // The item reader is given a path such as "clips[1]" to build its messages on.
  bool Each(const json& j, std::string_view key, const std::string& path, Item item) {
    const std::string here = Join(path, key);
    if (!j.contains(key)) return true;
    const json& list = j.at(std::string(key));
    if (!list.is_array()) return Fail(here, "must be an array");
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!(this->*item)(list[i], here + "[" + std::to_string(i) + "]")) return false;
    return true;
  }

  bool String(const json& j, std::string_view key, const std::string& path, std::string& out, bool allowEmpty) {
    const std::string here = Join(path, key);
    // A missing string is a fault here, so callers with an optional one test for the key first.
    if (!j.contains(key)) return Fail(here, "is missing");
    const json& v = j.at(std::string(key));
    if (!v.is_string()) return Fail(here, "must be a string");
    out = v.get<std::string>();
    if (out.empty() && !allowEmpty) return Fail(here, "must not be empty");
    return true;
  }

  // Optional unless required; finite always.
  bool Number(const json& j, std::string_view key, const std::string& path, float& out, bool required) {
    const std::string here = Join(path, key);
    // A missing optional number leaves `out` untouched, so the value the caller put there stands
    // as the default.
    if (!j.contains(key)) return required ? Fail(here, "is missing") : true;
    const json& v = j.at(std::string(key));
    if (!v.is_number()) return Fail(here, "must be a number");
    const double d = v.get<double>();
    // Floats end near 3.4e38, so this limit keeps the cast within their range: 1e39 is finite as a
    // double but is refused.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return Fail(here, "must be a finite number");
    out = static_cast<float>(d);
    return true;
  }

  bool Bool(const json& j, std::string_view key, const std::string& path, bool& out) {
    if (!j.contains(key)) return true;
    const json& v = j.at(std::string(key));
    if (!v.is_boolean()) return Fail(Join(path, key), "must be true or false");
    out = v.get<bool>();
    return true;
  }

  bool Vector(const json& j, std::string_view key, const std::string& path, Vector3& out) {
    const std::string here = Join(path, key);
    // at() throws when the key is missing, so callers must have checked for it before.
    const json& v = j.at(std::string(key));
    if (!v.is_array() || v.size() != 3) return Fail(here, "must be an array of three numbers");
    for (int i = 0; i < 3; ++i) {
      if (!v[static_cast<std::size_t>(i)].is_number()) return Fail(here, "must be an array of three numbers");
      const double d = v[static_cast<std::size_t>(i)].get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return Fail(here, "must hold finite numbers");
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  bool ReadParameter(const json& j, const std::string& path) {
    if (!Object(j, path, {"name", "type", "default"})) return false;
    Parameter p;
    std::string type;
    if (!String(j, "name", path, p.name, false) || !String(j, "type", path, type, false)) return false;
    if (out_.FindParameter(std::string_view(p.name)) >= 0) return Fail(Join(path, "name"), Quote(p.name) + " is named twice");
    if (type == "bool") p.type = ParameterType::Bool;
    else if (type == "float") p.type = ParameterType::Float;
    else if (type == "int") p.type = ParameterType::Int;
    else if (type == "trigger") p.type = ParameterType::Trigger;
    else return Fail(Join(path, "type"), Quote(type) + " is not bool, float, int or trigger");
    p.id = Animator::StringToHash(p.name);
    // Different names can share a CRC-32. A lookup by id stops at the first match, so the second
    // parameter could not be reached by its id.
    if (out_.FindParameter(p.id) >= 0) return Fail(Join(path, "name"), Quote(p.name) + " hashes like another parameter");
    if (j.contains("default")) {
      const json& d = j.at("default");
      const std::string here = Join(path, "default");
      switch (p.type) {
        case ParameterType::Bool:
        case ParameterType::Trigger:
          if (!Bool(j, "default", path, p.defaultBool)) return false;
          break;
        case ParameterType::Float:
          if (!Number(j, "default", path, p.defaultFloat, true)) return false;
          break;
        case ParameterType::Int:
          // The JSON library holds 3.0 as a float, so it is refused although its value is whole.
          if (!d.is_number_integer()) return Fail(here, "must be a whole number");
          // Both limits of a 32-bit int are exact as doubles, so comparing before the conversion
          // catches 2147483648, which would not fit.
          if (d.get<double>() < -2147483648.0 || d.get<double>() > 2147483647.0) return Fail(here, "is out of range");
          p.defaultInt = d.get<int>();
          break;
      }
    }
    out_.parameters_.push_back(std::move(p));
    return true;
  }

  // Clips that animate the same property of the same child share one binding, so its original pose
  // is recorded once and EnterState can ask whether the new clip takes it over. Position and scale
  // of one child are two bindings. Entries are only appended, so an index handed out stays right.
  int BindingFor(const std::string& path, Property property) {
    auto& list = out_.bindings_;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].path == path && list[i].property == property) return static_cast<int>(i);
    list.push_back({path, property});
    return static_cast<int>(list.size() - 1);
  }

  bool ReadCurve(const json& j, const std::string& path, std::vector<AnimationClip::Curve>& curves) {
    if (!Object(j, path, {"path", "property", "interpolation", "keys"})) return false;
    std::string target, property, interpolation = "linear";
    // An empty path is allowed and means the animator's own transform.
    if (!String(j, "path", path, target, true) || !String(j, "property", path, property, false)) return false;
    if (j.contains("interpolation") && !String(j, "interpolation", path, interpolation, false)) return false;
    Property prop;
    if (property == "localPosition") prop = Property::LocalPosition;
    else if (property == "localEulerAngles") prop = Property::LocalEulerAngles;
    else if (property == "localScale") prop = Property::LocalScale;
    else return Fail(Join(path, "property"), Quote(property) + " is not localPosition, localEulerAngles or localScale");
    if (interpolation != "linear" && interpolation != "hermite")
      return Fail(Join(path, "interpolation"), Quote(interpolation) + " is not linear or hermite");
    const bool hermite = interpolation == "hermite";

    const std::string keysPath = Join(path, "keys");
    if (!j.contains("keys")) return Fail(keysPath, "is missing");
    const json& keys = j.at("keys");
    if (!keys.is_array() || keys.empty()) return Fail(keysPath, "must be a non-empty array");
    struct Key {
      float t;
      Vector3 value, in, out;
      bool hasIn, hasOut;
    };
    // The keys are gathered first because a key's slope needs the neighbour after it as well as
    // the one before.
    std::vector<Key> read;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::string here = keysPath + "[" + std::to_string(i) + "]";
      const json& k = keys[i];
      if (!Object(k, here, {"t", "value", "inTangent", "outTangent"})) return false;
      Key key{};
      if (!Number(k, "t", here, key.t, true)) return false;
      if (!k.contains("value")) return Fail(Join(here, "value"), "is missing");
      if (!Vector(k, "value", here, key.value)) return false;
      key.hasIn = k.contains("inTangent");
      key.hasOut = k.contains("outTangent");
      if ((key.hasIn || key.hasOut) && !hermite) return Fail(here, "tangents need \"interpolation\": \"hermite\"");
      if (key.hasIn && !Vector(k, "inTangent", here, key.in)) return false;
      if (key.hasOut && !Vector(k, "outTangent", here, key.out)) return false;
      // Equal times are refused too, because slope divides by the time between two keys.
      if (!read.empty() && key.t <= read.back().t) return Fail(Join(here, "t"), "keys must go forward in time");
      read.push_back(key);
    }

    AnimationClip::Curve curve;
    curve.binding = BindingFor(target, prop);
    // `curves` holds this clip's curves alone, so two clips may share a binding. Within one clip a
    // second curve would overwrite the first in every pose.
    for (const AnimationClip::Curve& other : curves)
      if (other.binding == curve.binding) return Fail(path, "a second curve for " + Quote(target) + " " + property);
    AnimationCurve* axes[3] = {&curve.x, &curve.y, &curve.z};
    const std::size_t n = read.size();
    for (int axis = 0; axis < 3; ++axis) {
      auto slope = [&](std::size_t a, std::size_t b) {
        return (read[b].value[axis] - read[a].value[axis]) / (read[b].t - read[a].t);
      };
      for (std::size_t i = 0; i < n; ++i) {
        // Take keys at 0, 1 and 3 with values 0, 1 and 9. Linear gives the middle key an in slope
        // of 1 and an out slope of 4, those of its two segments. Hermite gives it (9 - 0) / (3 -
        // 0) = 3 on both sides. A lone key keeps 0 for both.
        float in = 0.f, out = 0.f;
        if (!hermite) {
          // Hermite with the segments' own slopes is the straight line.
          if (i > 0) in = slope(i - 1, i);
          if (i + 1 < n) out = slope(i, i + 1);
        } else if (i > 0 && i + 1 < n) {
          in = out = slope(i - 1, i + 1);  // smooth through the key; flat at the ends
        }
        // A given tangent replaces the computed one on its own side, so a key may set one and
        // leave the other.
        if (read[i].hasIn) in = read[i].in[axis];
        if (read[i].hasOut) out = read[i].out[axis];
        axes[axis]->AddKey(Keyframe(read[i].t, read[i].value[axis], in, out));
      }
    }
    curves.push_back(std::move(curve));
    return true;
  }

  bool ReadClip(const json& j, const std::string& path) {
    if (!Object(j, path, {"name", "length", "loop", "events", "curves"})) return false;
    std::string name;
    float length = 0.f;
    bool loop = false;
    if (!String(j, "name", path, name, false) || !Number(j, "length", path, length, true) || !Bool(j, "loop", path, loop))
      return false;
    for (const AnimationClip& c : out_.clips_)
      if (c.name() == name) return Fail(Join(path, "name"), Quote(name) + " is named twice");
    // Tested after the cast to float, so a tiny number that has become 0 is refused as well.
    // Animator divides state time by this length.
    if (!(length > 0.f)) return Fail(Join(path, "length"), "must be more than 0");

    std::vector<AnimationClip::Event> events;
    if (j.contains("events")) {
      const json& list = j.at("events");
      const std::string here = Join(path, "events");
      if (!list.is_array()) return Fail(here, "must be an array");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = here + "[" + std::to_string(i) + "]";
        AnimationClip::Event e;
        if (!Object(list[i], at, {"time", "function"}) || !Number(list[i], "time", at, e.time, true) ||
            !String(list[i], "function", at, e.function, false))
          return false;
        // Both ends are allowed, so an event may sit at 0 or exactly at the clip's end.
        if (e.time < 0.f || e.time > length) return Fail(Join(at, "time"), "must lie within the clip (0 to its length)");
        events.push_back(std::move(e));
      }
    }
    std::vector<AnimationClip::Curve> curves;
    if (j.contains("curves")) {
      const json& list = j.at("curves");
      const std::string here = Join(path, "curves");
      if (!list.is_array()) return Fail(here, "must be an array");
      for (std::size_t i = 0; i < list.size(); ++i)
        if (!ReadCurve(list[i], here + "[" + std::to_string(i) + "]", curves)) return false;
    }
    // States store a clip's position in this list, so clips are appended and keep their order.
    out_.clips_.emplace_back(std::move(name), length, loop, std::move(events), std::move(curves));
    return true;
  }

  bool ReadState(const json& j, const std::string& path) {
    if (!Object(j, path, {"name", "clip", "speed"})) return false;
    State s;
    if (!String(j, "name", path, s.name, false) || !Number(j, "speed", path, s.speed, false)) return false;
    // StateNamed takes "Any" in a transition's "from" for the any-state marker, so a state of that
    // name could not be meant there.
    if (s.name == "Any") return Fail(Join(path, "name"), "\"Any\" is kept for transitions from any state");
    if (out_.FindState(s.name) >= 0) return Fail(Join(path, "name"), Quote(s.name) + " is named twice");
    // 0 is accepted and holds the state still, since Advance moves time for positive steps only.
    if (s.speed < 0.f) return Fail(Join(path, "speed"), "must not be negative");
    // A missing or null clip is allowed: such a state writes no curves, and Animator counts it as
    // one second long.
    if (j.contains("clip") && !j.at("clip").is_null()) {
      std::string clip;
      if (!String(j, "clip", path, clip, false)) return false;
      for (std::size_t i = 0; i < out_.clips_.size(); ++i)
        if (out_.clips_[i].name() == clip) s.clip = static_cast<int>(i);
      if (s.clip == kNoClip) return Fail(Join(path, "clip"), "no clip is named " + Quote(clip));
    }
    s.nameHash = Animator::StringToHash(s.name);
    out_.states_.push_back(std::move(s));
    return true;
  }

  bool ReadStates(const json& root) {
    // Each takes a missing list for an empty one, so the two cases get their own messages here.
    // Animator indexes the states unchecked and starts in one of them, which is why one must
    // exist.
    if (!root.contains("states")) return Fail("states", "is missing");
    if (!Each(root, "states", "", &Reader::ReadState)) return false;
    if (out_.states_.empty()) return Fail("states", "must hold at least one state");
    return true;
  }

  bool StateNamed(const json& j, std::string_view key, const std::string& path, int& out, bool allowAny) {
    std::string name;
    if (!String(j, key, path, name, false)) return false;
    // Only "from" allows this. For "to" and the default state, "Any" goes on to the search and
    // fails, as ReadState lets no state have that name.
    if (allowAny && name == "Any") {
      out = kAnyState;
      return true;
    }
    out = out_.FindState(name);
    if (out < 0) return Fail(Join(path, key), "no state is named " + Quote(name));
    return true;
  }

  bool ReadCondition(const json& j, const std::string& path, Condition& c) {
    if (!Object(j, path, {"param", "mode", "threshold"})) return false;
    std::string param, mode;
    if (!String(j, "param", path, param, false) || !String(j, "mode", path, mode, false) ||
        !Number(j, "threshold", path, c.threshold, false))
      return false;
    // The index is stored in place of the name, so Animator reads the value without a search.
    c.parameter = out_.FindParameter(std::string_view(param));
    if (c.parameter < 0) return Fail(Join(path, "param"), "no parameter is named " + Quote(param));
    const ParameterType type = out_.parameters_[static_cast<std::size_t>(c.parameter)].type;
    const bool isBool = type == ParameterType::Bool, isTrigger = type == ParameterType::Trigger;
    const bool isNumber = type == ParameterType::Float || type == ParameterType::Int;
    struct Mode {
      std::string_view name;
      ConditionMode mode;
      bool fits;
    };
    // The last column says whether the mode suits the parameter's type, so an unknown mode and an
    // unsuitable one get different messages: "Equals" is known but refused on a float. Holds
    // relies on this, as it reads the int field for Equals without looking at the type.
    const Mode modes[] = {{"If", ConditionMode::If, isBool || isTrigger},
                          {"IfNot", ConditionMode::IfNot, isBool},
                          {"Greater", ConditionMode::Greater, isNumber},
                          {"Less", ConditionMode::Less, isNumber},
                          {"Equals", ConditionMode::Equals, type == ParameterType::Int},
                          {"NotEqual", ConditionMode::NotEqual, type == ParameterType::Int}};
    const Mode* found = nullptr;
    for (const Mode& m : modes)
      if (m.name == mode) found = &m;
    if (!found) return Fail(Join(path, "mode"), Quote(mode) + " is not If, IfNot, Greater, Less, Equals or NotEqual");
    c.mode = found->mode;
    const bool fits = found->fits;
    if (!fits) return Fail(Join(path, "mode"), mode + " does not apply to the parameter " + Quote(param));
    return true;
  }

  bool ReadTransition(const json& j, const std::string& path) {
    if (!Object(j, path, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}))
      return false;
    Transition t;
    if (!StateNamed(j, "from", path, t.from, true) || !StateNamed(j, "to", path, t.to, false) ||
        !Bool(j, "hasExitTime", path, t.hasExitTime) || !Number(j, "exitTime", path, t.exitTime, false) ||
        !Number(j, "duration", path, t.duration, false) || !Bool(j, "canTransitionToSelf", path, t.canTransitionToSelf))
      return false;
    // An exitTime alone is not enough: Holds reads it only when hasExitTime is set, so a
    // transition without that flag still needs a condition.
    if (t.exitTime < 0.f) return Fail(Join(path, "exitTime"), "must not be negative");
    if (t.duration < 0.f) return Fail(Join(path, "duration"), "must not be negative");
    if (j.contains("conditions")) {
      const json& list = j.at("conditions");
      const std::string here = Join(path, "conditions");
      if (!list.is_array()) return Fail(here, "must be an array");
      for (std::size_t i = 0; i < list.size(); ++i) {
        Condition c;
        if (!ReadCondition(list[i], here + "[" + std::to_string(i) + "]", c)) return false;
        t.conditions.push_back(c);
      }
    }
    // Neither would fire on every frame, and the state would never play.
    if (t.conditions.empty() && !t.hasExitTime) return Fail(path, "needs a condition or an exit time");
    // Document order is kept and matters: Animator takes the first transition that holds, so an
    // earlier entry wins over a later one from the same source.
    out_.transitions_.push_back(std::move(t));
    return true;
  }

  bool ReadDefault(const json& root) {
    if (!root.contains("defaultState")) return true;  // the first state
    return StateNamed(root, "defaultState", "", out_.defaultState_, false);
  }

  AnimatorController& out_;
  ContentUse* use_;
  std::string error_;
};

// On a fault the reason goes to `error`, which may be null, and the partly filled controller is
// released on return.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& root, std::string* error, ContentUse* use) {
  auto made = std::make_shared<AnimatorController>();
  Reader reader(*made, use);
  if (reader.Read(root)) return made;
  if (error) *error = reader.error();
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& file, std::string* error) {
  // The message goes to the caller's string or, without one, to the log, not to both. A parse
  // fault is joined with a bare colon to read "file:3:14: ...", other faults with a colon and a
  // space.
  auto fail = [&](const std::string& message, const std::string& separator = ": ") -> std::shared_ptr<AnimatorController> {
    const std::string text = file.string() + separator + message;
    if (error) *error = text;
    else Log::Error(text);
    return nullptr;
  };
  // Binary mode leaves line ends as they are in the file, so the parser sees the same bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  json root;
  if (const auto failure = JsonText::Parse(text.str(), root))
    return fail(std::to_string(failure->place.line) + ":" + std::to_string(failure->place.column) + ": " + failure->what, ":");
  std::string why;
  ContentUse use;
  // Passing a use turns unknown fields from faults into warnings, logged below once the controller
  // has been read in full.
  auto made = FromJson(root, &why, &use);
  if (!made) return fail(why);
  for (const std::string& warning : use.Unknown(root, file.string(), text.str())) Log::Warning(warning);
  // FromJson has no file to go by and leaves a missing name empty; here "walker.json" gives
  // "walker".
  if (made->name.empty()) made->name = file.stem().string();
  return made;
}

// An exact, case-sensitive match, searched from the front. Animator uses the index for values_ as
// well, so the order of parameters_ must not change once an animator plays the controller.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ReadParameter refuses a hash it has met before, so at most one entry can match.
int AnimatorController::FindParameter(int id) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].id == id) return static_cast<int>(i);
  return -1;
}

// The reader also calls this while states_ is filling, where a hit means the name is already
// taken.
int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::ClipOf(int state) const {
  // Null stands for an index out of range as well as for a state without a clip. Otherwise the
  // pointer leads into clips_ and lasts no longer than the controller, which is why FireEvents
  // holds a reference across event calls.
  if (state < 0 || state >= static_cast<int>(states_.size())) return nullptr;
  const int clip = states_[static_cast<std::size_t>(state)].clip;
  return clip == kNoClip ? nullptr : &clips_[static_cast<std::size_t>(clip)];
}

}  // namespace engine
