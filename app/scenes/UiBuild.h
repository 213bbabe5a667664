#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace ZIDIV {
class LanguageClient;
}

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
// A label showing the localisation table's row `key` in the player's
// language, at once and again whenever the language changes.
engine::Text* LocalLabel(const std::string& name, engine::Transform& parent, engine::Rect pixels,
                         const std::string& key, float size, engine::Color color = engine::Color::white(),
                         engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
// Makes `text` show the row `key`, its "{0}", "{1}", ... places filled with
// `arguments`; the client returned takes new arguments later.
ZIDIV::LanguageClient* Localise(engine::Text& text, const std::string& key, std::vector<std::string> arguments = {});
// A button: its image, a label on it showing the row `key` (none when
// empty), pressable.
engine::Button* Button(const std::string& name, engine::Transform& parent, engine::Rect pixels, const std::string& key,
                       engine::Color color);

}  // namespace uibuild
