/*
 * Gives the base screen fades that finish without ever waiting.
 */
#include "platform/packages/levels/LoadingScreen.h"

namespace engine {

Routine LoadingScreen::FadeIn() { co_return; }

Routine LoadingScreen::FadeOut() { co_return; }

}  // namespace engine
