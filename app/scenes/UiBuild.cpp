/*
 * Builds user interface objects in code, with positions given in pixels of a fixed reference
 * screen. Rect is the base: it places an object from its parent's lower left corner, and Panel,
 * Label and Button add their components to it. Pin can then move such an object to another anchor
 * without shifting it on the reference screen. Stretch and Frame make containers that follow the
 * parent's size or keep the reference size. Texts that depend on the language go through Localise.
 */
#include "app/scenes/UiBuild.h"

#include <algorithm>

#include "flow/windows/LeftHandedMirror.h"
#include "kit/localization/LanguageClient.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

namespace uibuild {
namespace {

// Keeps a frame of the reference size whole inside its parent.
class FitFrame : public engine::Component {
 public:
  // Runs after the frame's updates, so a parent resized during them is followed in the same frame.
  void LateUpdate() override { Fit(); }
  void OnEnable() override { Fit(); }
  // Shrinks by the tighter of the two axes and never enlarges: a parent as wide as the reference
  // but half as high gives a scale of 0.5. Without a parent that has a RectTransform it does
  // nothing.
  void Fit() {
    engine::Transform* parent = transform().parent();
    auto* area = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!area) return;
    const engine::Vector2 size = area->rect().size();
    const float scale = std::min({1.f, size.x / kReference.x, size.y / kReference.y});
    // A parent without a size yet would give 0 and collapse the frame, so that result is skipped.
    // The comparison avoids writing an unchanged scale every frame.
    if (scale > 0.f && scale != transform().localScale().x) transform().SetLocalScale({scale, scale, 1.f});
  }
};

}  // namespace

// Reuses a canvas already on the object, so calling it again only updates the settings.
engine::GameObject* Canvas(engine::GameObject& on, int sortingOrder) {
  auto* canvas = on.GetComponent<engine::Canvas>();
  if (!canvas) canvas = on.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  canvas->SetReferenceResolution(kReference);
  return &on;
}

engine::Transform& SafeArea(engine::Transform& parent) {
  engine::GameObject* go = Stretch("SafeArea", parent);
  go->AddComponent<engine::SafeArea>();
  return go->transform();
}

engine::Transform& Frame(engine::Transform& parent) {
  engine::GameObject* go = parent.gameObject().world().CreateGameObject("Frame", &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*go);
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(kReference);
  rect.SetAnchoredPosition({0, 0});
  // Fits at once, so the frame has its proper scale before its first LateUpdate.
  go->AddComponent<FitFrame>()->Fit();
  return go->transform();
}

// Changes the anchor while keeping the place on the reference screen; on other screen sizes the
// object then follows the new anchor. On a reference W wide, an object at x 10 from the left,
// pinned to the right edge, gets x 10 - W. It expects both old anchors to be the same point and
// the parent to span the reference screen.
engine::GameObject* Pin(engine::GameObject* object, engine::Vector2 anchor) {
  engine::RectTransform& rect = engine::RectTransform::Of(*object);
  // Where the pivot stands on the reference screen, from the pinned anchor it had.
  const engine::Vector2 from = rect.anchorMin();
  // The old anchor must be read before SetAnchors replaces it, or the offset would be computed
  // from the new one.
  const engine::Vector2 at = rect.anchoredPosition() + engine::Vector2{from.x * kReference.x, from.y * kReference.y};
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition({at.x - anchor.x * kReference.x, at.y - anchor.y * kReference.y});
  return object;
}

engine::GameObject* MirrorForLeftHand(engine::GameObject* object) {
  object->AddComponent<LeftHandedMirror>();
  return object;
}

engine::GameObject* Rect(const std::string& name, engine::Transform& parent, engine::Rect pixels) {
  engine::GameObject* go = parent.gameObject().world().CreateGameObject(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*go);
  rect.SetAnchors({0, 0}, {0, 0});
  // With anchor and pivot both in the lower left corner, the rectangle's minimum can be used
  // directly as the position.
  rect.SetPivot({0, 0});
  rect.SetSizeDelta(pixels.size());
  rect.SetAnchoredPosition(pixels.min());
  return go;
}

// The anchors sit in the parent's opposite corners and the size difference is zero, so the object
// always fills its parent.
engine::GameObject* Stretch(const std::string& name, engine::Transform& parent) {
  engine::GameObject* go = parent.gameObject().world().CreateGameObject(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*go);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return go;
}

engine::Image* Panel(const std::string& name, engine::Transform& parent, engine::Rect pixels, engine::Color color,
                     const std::string& sprite) {
  auto* image = Rect(name, parent, pixels)->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetSprite(sprite);
  // Purely visual, so it must not catch presses meant for buttons behind it.
  image->SetRaycastTarget(false);
  return image;
}

engine::Text* Label(const std::string& name, engine::Transform& parent, engine::Rect pixels, const std::string& text,
                    float size, engine::Color color, engine::TextAlignment alignment) {
  auto* label = Rect(name, parent, pixels)->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  label->SetRaycastTarget(false);
  return label;
}

engine::Text* LocalLabel(const std::string& name, engine::Transform& parent, engine::Rect pixels,
                         const std::string& key, float size, engine::Color color, engine::TextAlignment alignment) {
  // Created empty; Localise supplies the words from the key.
  engine::Text* label = Label(name, parent, pixels, "", size, color, alignment);
  Localise(*label, key);
  return label;
}

// Key and text must be set before SetArguments, which already shows the result. Each call adds
// another client to the object, so call it once per text.
ZIDIV::LanguageClient* Localise(engine::Text& text, const std::string& key, std::vector<std::string> arguments) {
  auto* client = text.gameObject().AddComponent<ZIDIV::LanguageClient>();
  client->key = key;
  client->txt = &text;
  client->SetArguments(std::move(arguments));  // shows the text now, not on the first frame
  return client;
}

engine::Button* Button(const std::string& name, engine::Transform& parent, engine::Rect pixels, const std::string& key,
                       engine::Color color) {
  // The image is added here and not through Panel, because Panel turns off raycasts and the button
  // needs its graphic to receive presses.
  engine::GameObject* go = Rect(name, parent, pixels);
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetSprite("rounded");
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  // The label covers the button in the button's own space, and its size follows the height: 100
  // pixels give a font size of 42. Labels ignore raycasts, so a press on the words still reaches
  // the image. With an empty key the label stays blank for the caller to fill.
  engine::Text* label = Label("Label", go->transform(), {0, 0, pixels.width, pixels.height}, "", pixels.height * 0.42f);
  if (!key.empty()) Localise(*label, key);
  return button;
}

}  // namespace uibuild
