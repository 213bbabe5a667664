#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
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
// the 540 x 960 reference screen (origin bottom left). Canvases made for it
// scale to any screen; widgets pinned to an edge or a corner of the safe
// area keep their distance to it, and windows sit whole in a centred frame.
namespace uibuild {

inline constexpr engine::Vector2 kReference{540, 960};
// Anchors for Pin.
inline constexpr engine::Vector2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};
inline constexpr engine::Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};

// A screen-space canvas laid out for the reference screen.
engine::GameObject* Canvas(engine::GameObject& on, int sortingOrder = 0);
// A child stretched over the screen's safe area.
engine::Transform& SafeArea(engine::Transform& parent);
// The reference screen centred in its parent, shrunk to fit when the parent
// is smaller: windows lay out in it as on a 540 x 960 phone.
engine::Transform& Frame(engine::Transform& parent);
// Pins an object laid out in reference pixels to a point of its parent
// (kTopRight, ...): it keeps its distance to that point on any screen.
engine::GameObject* Pin(engine::GameObject* object, engine::Vector2 anchor);
// Mirrors an object across its parent while the player plays left-handed.
engine::GameObject* MirrorForLeftHand(engine::GameObject* object);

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
