#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/DataAsset.h"
#include "platform/ui/Text.h"

// A reference asset for a UI text. Nothing in the game fills or reads it yet.
class TMPRef : public engine::DataAsset {
 public:
  engine::Ref<engine::Text> text;
};
