/*
 * Passes the window's opening and closing on to the item gallery. Each override runs the base
 * window's step first and then calls the gallery, which may be left unset.
 */
#include "flow/windows/ShopWindow.h"

#include "platform/packages/windows/UiGallery.h"

bool ShopWindow::Initialize(engine::WindowOpenMode openMode, const engine::WindowParameters& parameters,
                            std::function<void()> onRefreshed) {
  Window::Initialize(openMode, parameters, std::move(onRefreshed));
  return true;
}

void ShopWindow::Open(const std::string& sourceForAnalytics, bool playSound, bool playAnimation) {
  Window::Open(sourceForAnalytics, playSound, playAnimation);
  if (m_uiGallery) m_uiGallery->Open();
}

void ShopWindow::Close(engine::WindowCloseMode mode, bool animate) {
  Window::Close(mode, animate);
  if (m_uiGallery) m_uiGallery->Close();
}
