#include "platform/ui/WorldText.h"

#include <utility>

namespace engine {

void WorldText::SetText(std::string text) { text_ = std::move(text); }

}  // namespace engine
