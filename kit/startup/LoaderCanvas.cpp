/*
 * Start launches one routine that keeps the overlay across scene loads, makes it transparent,
 * waits and destroys its object.
 */
#include "kit/startup/LoaderCanvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"

namespace ZIDIV {

void LoaderCanvas::Start() { StartRoutine(HideAndGo()); }

void LoaderCanvas::Hide() {
  // Without a group this does nothing, and the routine still goes on to Destroy.
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(0);
}

engine::Routine LoaderCanvas::HideAndGo() {
  world().DontDestroyOnLoad(&gameObject());
  if (!canvasGroup) engine::Log::Error("LoaderCanvas on '" + name() + "' has no canvas group to fade");
  Hide();
  co_await engine::WaitForSeconds{0.1f};
  Hide();
  world().Destroy(&gameObject());
}

}  // namespace ZIDIV
