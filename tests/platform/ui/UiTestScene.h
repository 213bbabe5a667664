#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {

// A 540 x 960 screen with an overlay canvas, and helpers to put widgets on it.
class UiTestScene : public testing_support::SceneFixture {
 protected:
  UiTestScene() { canvas_ = Make("Canvas")->AddComponent<Canvas>(); }

  Canvas& canvas() { return *canvas_; }

  // An image at the pixel rectangle (x, y, w, h), pinned to the bottom-left corner.
  Image* MakeImage(const std::string& name, Rect pixels, Transform* parent = nullptr) {
    GameObject* go = Make(name, parent ? parent : &canvas_->transform());
    RectTransform& rt = RectTransform::Of(*go);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(pixels.size());
    rt.SetAnchoredPosition(pixels.min());
    return go->AddComponent<Image>();
  }

  Button* MakeButton(const std::string& name, Rect pixels, Transform* parent = nullptr) {
    Image* image = MakeImage(name, pixels, parent);
    auto* button = image->gameObject().AddComponent<Button>();
    button->SetTargetGraphic(image);
    return button;
  }

  void Press(Vector2 at) {
    input().MovePointer(at);
    input().PressPointer();
    Step();
  }
  void Release(Vector2 at) {
    input().MovePointer(at);
    input().ReleasePointer();
    Step();
  }

 private:
  Canvas* canvas_;
};

}  // namespace engine::testing
