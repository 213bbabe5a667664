/*
 * Writes one comment's message, name and picture into its widgets, skipping any widget that is not
 * there.
 */
#include "kit/presentation/Comment.h"

namespace ZIDIV {

void Comment::SetComment(const std::string& name, const std::string& image, const std::string& content) {
  if (engine::Text* text = contentText.get()) text->SetText(content);
  if (engine::Text* text = nameText.get()) text->SetText(name);
  if (engine::Image* picture = profilPic.get()) picture->SetSprite(image);
}

}  // namespace ZIDIV
