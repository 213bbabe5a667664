#pragma once
#include <functional>

#include "platform/packages/windows/Window.h"

namespace engine {
class UiGallery;
}

// The shop: a window whose item gallery opens and closes with it.
class ShopWindow : public engine::Window {
 public:
  engine::UiGallery* m_uiGallery = nullptr;

  // Opens whatever the parameters.
  bool Initialize(engine::WindowOpenMode openMode, const engine::WindowParameters& parameters,
                  std::function<void()> onRefreshed) override;
  void Open(const std::string& sourceForAnalytics, bool playSound, bool playAnimation) override;
  void Close(engine::WindowCloseMode mode, bool animate) override;
};
