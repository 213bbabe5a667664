#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

// A widget is always laid out, also when nothing asked for its rectangle.
void Graphic::Awake() { RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::Of(transform()); }

bool Graphic::drawn() const { return isActiveAndEnabled() && Canvas::DrawsAt(transform()); }

Color Graphic::drawColor() const { return color_.WithAlpha(color_.a * CanvasGroup::AlphaAt(transform())); }

}  // namespace engine
