#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

namespace engine {

// A UI text: a string drawn in its rectangle. It serves both for plain UI
// texts and for the text-renderer's UI texts the game also uses.
class Text : public Graphic {
 public:
  Text() : Graphic(Color::black()) {}

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : fontSize_; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  const std::string& font() const { return font_; }  // empty: the backend's default
  void SetFont(std::string fontName);

 private:
  std::string text_;
  float fontSize_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  std::string font_;
};

}  // namespace engine
