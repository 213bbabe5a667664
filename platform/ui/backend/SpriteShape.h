#pragma once
#include <string_view>

namespace engine {

// How an image's sprite is drawn while sprites are shapes made in the
// shader rather than textures. The values are the UI shader's modes.
enum class SpriteShape { Plain = 0, RoundedRect = 1, Circle = 2, Reticle = 3, Coin = 4, Heart = 6, Avatar = 7 };

// By the sprite's name, ignoring case: no sprite is a plain rectangle;
// "reticle" or "crosshair" a ring with a dot; "circle", "knob" or "dot" a
// disc; "coin" a coin; "heart" a heart; "avatar" or "profile" a profile
// picture (a bust on a disc, its tint drawn from the name, so each person
// has their own); any other sprite a rounded rectangle.
SpriteShape SpriteShapeFor(std::string_view spriteName);

}  // namespace engine
