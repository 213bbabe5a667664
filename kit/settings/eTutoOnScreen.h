#pragma once

namespace ZIDIV {

/// The tutorial hint the start screen shows; the start screen names it as
/// StartScreen::eTutoOnScreen.
enum class eTutoOnScreen { None = 0, TapSwerve = 1, TapHold = 2, TapSlide = 3, VirtualStickTuto = 4 };

}  // namespace ZIDIV
