#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };

// A sprite (or a plain colour when it has none) filling its rectangle.
class Image : public Graphic {
 public:
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string spriteName) { sprite_ = std::move(spriteName); }
  ImageType type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  // The drawn share of a filled image, in [0, 1].
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

 private:
  std::string sprite_;
  ImageType type_ = ImageType::Simple;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace engine
