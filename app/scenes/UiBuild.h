#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// Small helpers for scene recipes that lay out screen-space UI in pixels of
// the 540 x 960 reference screen (origin bottom left).
namespace uibuild {

// A rectangle pinned to the parent's bottom-left corner, or stretched over it.
engine::GameObject* Rect(const std::string& name, engine::Transform& parent, engine::Rect pixels);
engine::GameObject* Stretch(const std::string& name, engine::Transform& parent);
engine::Image* Panel(const std::string& name, engine::Transform& parent, engine::Rect pixels, engine::Color color,
                     const std::string& sprite = "");
engine::Text* Label(const std::string& name, engine::Transform& parent, engine::Rect pixels, const std::string& text,
                    float size, engine::Color color = engine::Color::white(),
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
// A button: its image, a label on it, pressable.
engine::Button* Button(const std::string& name, engine::Transform& parent, engine::Rect pixels, const std::string& text,
                       engine::Color color);

}  // namespace uibuild
