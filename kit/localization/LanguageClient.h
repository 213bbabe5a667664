#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

// Puts one text of the localisation table into the text widgets of its
// object, once, on its first frame.
class LanguageClient : public engine::Component {
 public:
  engine::Ref<engine::Text> txt;       // empty: the first text on the object or below it
  engine::Ref<engine::Text> TMProTxt;  // likewise
  int id = 0;
  bool isReplaceUnderscores = false;   // each underscore becomes a line break

  void Start() override;
};

}  // namespace ZIDIV
