#pragma once
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/math/Vector3.h"

namespace engine {

// One clip of a controller: its length, whether it loops, the events it
// raises at clip times and the child properties it poses.
class AnimationClip {
 public:
  // Names an operation on the components of the animator's object.
  struct Event {
    float time = 0.f;
    std::string function;
  };
  // A Vector3 property of one bound transform, a curve per component.
  struct Curve {
    int binding = 0;  // index into the controller's bindings
    AnimationCurve x, y, z;
    Vector3 Evaluate(float time) const { return {x.Evaluate(time), y.Evaluate(time), z.Evaluate(time)}; }
  };

  AnimationClip(std::string name, float length, bool loop, std::vector<Event> events, std::vector<Curve> curves);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  const std::vector<Event>& events() const { return events_; }  // in time order
  const std::vector<Curve>& curves() const { return curves_; }
  bool Animates(int binding) const;

  // Where in the clip a state that has played `stateTime` seconds stands:
  // wrapped for a looping clip, held at the end otherwise.
  float ClipTime(double stateTime) const;

 private:
  std::string name_;
  float length_;
  bool loop_;
  std::vector<Event> events_;
  std::vector<Curve> curves_;
};

}  // namespace engine
