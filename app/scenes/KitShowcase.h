#pragma once
#include <string_view>

namespace engine {
class World;
}

// The kit showcase: a kit game to start from the kit's start screen, play
// with the touch controller and win or lose by two buttons, dressed with the
// kit's presentation (currency display and 3D coins, the live-stream
// overlay, end-of-game particles, the level progression row, the debug
// console). Its designer values come from content/kit/showcase.json; bad
// content throws ContentError. Register it under the scene name "kit".
void BuildKitShowcase(engine::World& world);

// Names of the objects a player (or the bot) presses.
namespace kit_showcase {
inline constexpr std::string_view kSceneName = "kit";
inline constexpr std::string_view kTapToPlay = "KitTapToPlay";
inline constexpr std::string_view kWinButton = "KitWinButton";
inline constexpr std::string_view kLoseButton = "KitLoseButton";
inline constexpr std::string_view kResultButton = "KitResultButton";
}  // namespace kit_showcase
