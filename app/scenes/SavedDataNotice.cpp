#include "app/scenes/SavedDataNotice.h"

#include <string>

#include "app/scenes/UiBuild.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/file/DataFolder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

SavedDataNotice* SavedDataNotice::Add(engine::World& world) {
  engine::GameObject* canvas = uibuild::Canvas(*world.CreateGameObject("Saved Data Notice"), 2000);
  world.DontDestroyOnLoad(canvas);
  auto* notice = canvas->AddComponent<SavedDataNotice>();
  // Under the level label and the wallet, above the arena.
  engine::GameObject* strip = uibuild::Pin(
      uibuild::Rect("Notice", uibuild::SafeArea(canvas->transform()), {10, 822, 520, 52}), uibuild::kTop);
  notice->backdrop = uibuild::Panel("NoticeBack", strip->transform(), {0, 0, 520, 52}, engine::Color{0, 0, 0, 0.6f});
  notice->backdrop->gameObject().SetActive(false);
  notice->text = uibuild::Label("NoticeText", strip->transform(), {6, 0, 508, 52}, "", 15,
                                engine::Color{1.f, 0.85f, 0.3f, 1.f});
  return notice;
}

void SavedDataNotice::Update() {
  const auto& notices = world().dataFolder().notices();
  if (!text || notices.size() == shown_) return;
  shown_ = notices.size();
  std::string lines;
  for (const std::string& line : notices) lines += (lines.empty() ? "" : "\n") + line;
  text->SetText(lines);
  if (backdrop) backdrop->gameObject().SetActive(!lines.empty());
}
