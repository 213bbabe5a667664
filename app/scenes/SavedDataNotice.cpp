#include "app/scenes/SavedDataNotice.h"

#include "app/scenes/UiBuild.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/file/DataFolder.h"
#include "platform/ui/Text.h"

namespace {
// Under the level label and the wallet, above the arena.
constexpr float kStripTop = 874;
}  // namespace

SavedDataNotice* SavedDataNotice::Add(engine::World& world) {
  engine::GameObject* canvas = uibuild::Canvas(*world.CreateGameObject("Saved Data Notice"), 2000);
  world.DontDestroyOnLoad(canvas);
  auto* notice = canvas->AddComponent<SavedDataNotice>();
  notice->area_ = &uibuild::SafeArea(canvas->transform()).gameObject();
  return notice;
}

void SavedDataNotice::Update() {
  // The first frame's look finds the language table in place.
  if (world().dataFolder().notices().size() != shown_) Rebuild();
}

// Notices only come, never go, and rarely: the strip is made anew for each.
void SavedDataNotice::Rebuild() {
  const auto& notices = world().dataFolder().notices();
  shown_ = notices.size();
  if (engine::GameObject* old = strip_.get()) world().Destroy(old);
  strip_ = nullptr;
  engine::GameObject* area = area_.get();
  if (notices.empty() || !area) return;
  const float height = kRowHeight * static_cast<float>(notices.size()) + 8;
  engine::GameObject* strip = uibuild::Pin(
      uibuild::Rect("Notice", area->transform(), {10, kStripTop - height, 520, height}), uibuild::kTop);
  strip_ = strip;
  uibuild::Panel("NoticeBack", strip->transform(), {0, 0, 520, height}, engine::Color{0, 0, 0, 0.6f});
  for (std::size_t i = 0; i < notices.size(); ++i) {
    const float y = height - 4 - kRowHeight * static_cast<float>(i + 1);
    engine::Text* line = uibuild::Label("NoticeText", strip->transform(), {6, y, 508, kRowHeight}, "", 15,
                                        engine::Color{1.f, 0.85f, 0.3f, 1.f});
    uibuild::Localise(*line, notices[i].key, notices[i].arguments);
  }
}
