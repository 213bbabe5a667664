/*
 * Takes the font name by value and moves it into place.
 */
#include "platform/ui/Text.h"

#include <utility>

namespace engine {

void Text::SetFont(std::string fontName) { font_ = std::move(fontName); }

}  // namespace engine
