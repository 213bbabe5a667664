#include "app/scenes/UiBuild.h"

#include "kit/localization/LanguageClient.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace uibuild {

engine::GameObject* Rect(const std::string& name, engine::Transform& parent, engine::Rect pixels) {
  engine::GameObject* go = parent.gameObject().world().CreateGameObject(name, &parent);
  engine::RectTransform& rect = engine::RectTransform::Of(*go);
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta(pixels.size());
  rect.SetAnchoredPosition(pixels.min());
  return go;
}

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
  engine::Text* label = Label(name, parent, pixels, "", size, color, alignment);
  Localise(*label, key);
  return label;
}

ZIDIV::LanguageClient* Localise(engine::Text& text, const std::string& key, std::vector<std::string> arguments) {
  auto* client = text.gameObject().AddComponent<ZIDIV::LanguageClient>();
  client->key = key;
  client->txt = &text;
  client->SetArguments(std::move(arguments));  // shows the text now, not on the first frame
  return client;
}

engine::Button* Button(const std::string& name, engine::Transform& parent, engine::Rect pixels, const std::string& key,
                       engine::Color color) {
  engine::GameObject* go = Rect(name, parent, pixels);
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetSprite("rounded");
  auto* button = go->AddComponent<engine::Button>();
  button->SetTargetGraphic(image);
  engine::Text* label = Label("Label", go->transform(), {0, 0, pixels.width, pixels.height}, "", pixels.height * 0.42f);
  if (!key.empty()) Localise(*label, key);
  return button;
}

}  // namespace uibuild
