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
  engine::Ref<engine::Text> contentText;  ///<  the message
  engine::Ref<engine::Text> nameText;  ///<  the viewer's name
  engine::Ref<engine::Image> profilPic;  ///<  the viewer's picture

  /// Writes the name, the picture's sprite name and the message into the widgets that are set.
  void SetComment(const std::string& name, const std::string& image, const std::string& content);
};

}  // namespace ZIDIV
