#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

// A text standing in the 3D world at its object's transform (the body
// parts' health read-outs); the component's enabled flag shows or hides it.
// fontSize is in world units per line.
class WorldText : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : fontSize_; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  bool visible() const { return isActiveAndEnabled(); }

  // The render system keeps the enabled ones in a list, so drawing them walks no scene.
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
  Color color_ = Color::white();
  float fontSize_ = 1;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
  friend class RenderSystem;
  int renderSlot_ = -1;  // its place in the render system's list
};

}  // namespace engine
