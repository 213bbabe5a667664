/*
 * Picks a shape from a sprite's name by lowercasing it and searching it for known words.
 */
#include "platform/ui/backend/SpriteShape.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

SpriteShape SpriteShapeFor(std::string_view spriteName) {
  if (spriteName.empty()) return SpriteShape::Plain;
  std::string name(spriteName);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
  // The first match wins, so the order of these tests matters: "coin_circle" is a Coin because
  // that test comes before Circle, and "Red_Dot" is a Circle.
  if (has("reticle") || has("crosshair")) return SpriteShape::Reticle;
  if (has("coin")) return SpriteShape::Coin;
  if (has("circle") || has("knob") || has("dot")) return SpriteShape::Circle;
  if (has("heart")) return SpriteShape::Heart;
  if (has("avatar") || has("profile")) return SpriteShape::Avatar;
  return SpriteShape::RoundedRect;
}

}  // namespace engine
