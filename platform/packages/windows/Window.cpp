/*
 * Takes a window through opening, fading out and closing, with open_ and closing_ as its state and
 * fade_ as its current tween. Initialize stores the open mode and the refresh callback, Open shows
 * the window and reports it to the WindowManager, and Close ends either at once or after a fade.
 * Both ways of closing meet in EndClose, which hides the window and then invokes closed.
 */
#include "platform/packages/windows/Window.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/packages/windows/GameUI.h"
#include "platform/packages/windows/WindowManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiFades.h"

namespace engine {

bool Window::Initialize(WindowOpenMode openMode, const WindowParameters&, std::function<void()> onRefreshed) {
  openMode_ = openMode;
  onRefreshed_ = std::move(onRefreshed);
  return true;
}

void Window::Open(const std::string& sourceForAnalytics, bool playSound, bool playAnimation) {
  if (open_) return;
  // The earlier opening still owes its closed notification; it is delivered here, before the new
  // opening starts.
  if (closing_) FinishClosing();
  open_ = true;
  source_ = sourceForAnalytics;
  fade_.Kill();
  CanvasGroup& group = Group();
  group.SetInteractable(true);
  group.SetBlocksRaycasts(true);
  Show();
  world().service<WindowManager>().NoteOpened(*this);
  if (playSound) {
    if (GameUI* ui = GameUI::Instance(world())) ui->PlayButtonSound(openSound ? openSound : ui->windowOpenSound);
  }
  if (playAnimation && fadeDuration > 0.f) {
    group.SetAlpha(0.f);
    fade_ = Tweens::Fade(group, 1.f, fadeDuration).SetUpdate(true).SetLink(*this);
  } else {
    group.SetAlpha(1.f);
  }
}

void Window::Close(WindowCloseMode mode, bool animate) {
  if (!open_) return;
  open_ = false;
  fade_.Kill();
  if (!animate || fadeDuration <= 0.f) {
    EndClose(mode, animate);
    return;
  }
  closing_ = true;
  // Kept for the end of the fade, so that FinishClosing reports the same mode when it cuts the
  // fade short.
  closingMode_ = mode;
  CanvasGroup& group = Group();
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  fade_ = Tweens::Fade(group, 0.f, fadeDuration)
              .SetUpdate(true)
              .SetLink(*this)
              .OnComplete([this] { EndClose(closingMode_, true); });
}

void Window::FinishClosing() {
  if (!closing_) return;
  fade_.Kill();
  EndClose(closingMode_, true);
}

void Window::NotifyRefreshed() {
  if (onRefreshed_) onRefreshed_();
}

CanvasGroup& Window::Group() {
  if (auto* group = GetComponent<CanvasGroup>()) return *group;
  return *gameObject().AddComponent<CanvasGroup>();
}

void Window::EndClose(WindowCloseMode mode, bool animated) {
  // State is cleared and the window hidden before closed runs, so a handler sees a finished window
  // and may open it again.
  closing_ = false;
  fade_ = {};
  Hide();
  closed.Invoke(*this, mode, animated);
}

}  // namespace engine
