/*
 * Keeps an image's fill share within 0 to 1, with NaN becoming 0.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount); }

}  // namespace engine
