#pragma once
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light a backend shades with; it shines along its object's forward axis
// (directional and spot) or from its position (point and spot).
class Light : public Component {
 public:
  LightType type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity < 0 ? 0 : intensity; }
  float range() const { return range_; }
  void SetRange(float range) { range_ = range < 0 ? 0 : range; }
  float spotAngle() const { return spotAngle_; }  // full cone, degrees
  void SetSpotAngle(float degrees);
  bool castsShadows() const { return castsShadows_; }
  void SetCastsShadows(bool casts) { castsShadows_ = casts; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  LightType type_ = LightType::Directional;
  Color color_ = Color::white();
  float intensity_ = 1;
  float range_ = 10;
  float spotAngle_ = 30;
  bool castsShadows_ = false;
  friend class RenderSystem;
  int renderSlot_ = -1;  // its place in the render system's list
};

}  // namespace engine
