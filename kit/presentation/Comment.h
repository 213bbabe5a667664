#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

/// One viewer comment of the live-stream overlay: a message, a profile name
/// and a profile picture (a sprite name).
class Comment : public engine::Component {
 public:
  engine::Ref<engine::Text> contentText;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Image> profilPic;

  void SetComment(const std::string& name, const std::string& image, const std::string& content);
};

}  // namespace ZIDIV
