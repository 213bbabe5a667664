/*
 * Checks which shape a sprite is drawn as, going by its name alone.
 */
#include "platform/ui/backend/SpriteShape.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SpriteShape, SpritesAreShapesByTheirNames) {
  const std::pair<const char*, SpriteShape> cases[] = {
      {"", SpriteShape::Plain},           {"reticle", SpriteShape::Reticle},   {"Crosshair_01", SpriteShape::Reticle},
      {"circle", SpriteShape::Circle},    {"Knob", SpriteShape::Circle},       {"dot", SpriteShape::Circle},
      {"coin", SpriteShape::Coin},        {"UI_Coin_Icon", SpriteShape::Coin}, {"UISprite", SpriteShape::RoundedRect},
      {"button_bg", SpriteShape::RoundedRect},
  };
  // The cases mix capitals and put the telling word first or in the middle, as in "UI_Coin_Icon".
  // An empty name gives the plain shape.
  for (const auto& [name, shape] : cases) EXPECT_EQ(SpriteShapeFor(name), shape) << '"' << name << '"';
}

}  // namespace
}  // namespace engine
