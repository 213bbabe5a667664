/*
 * Plays the game by feeding touches and pointer presses to the world's input, one decision per
 * call of Act. Between rounds it lifts the finger, then clicks the play button; in a round it
 * steers the basket towards the lowest falling coin. The two flags carry the press and the touch
 * from one call to the next.
 */
#include "CatchBot.h"

#include "Basket.h"
#include "CatchRound.h"
#include "CatchScene.h"
#include "kit/presentation/Coin.h"
#include "kit/presentation/CoinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Touch.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

void CatchBot::Act(engine::World& world, const CatchScene& scene) {
  engine::Input& input = world.input();
  const float width = static_cast<float>(world.screen().width());
  const float height = static_cast<float>(world.screen().height());
  // A click takes two calls: the press in one, the release in the next, before anything else is
  // decided.
  if (pressed_) {
    input.ReleasePointer();
    pressed_ = false;
    return;
  }
  const CatchRound& round = *scene.round;
  if (!round.playing()) {
    if (touching_) {
      input.SetTouches({engine::Touch{0, {width / 2, height / 2}, {}, engine::TouchPhase::Ended}});
      touching_ = false;
      return;
    }
    input.SetTouches({});
    if (scene.playButton->gameObject().activeInHierarchy()) {
      input.MovePointer(engine::RectTransform::Of(scene.playButton->gameObject()).GetPixelRect().center());
      input.PressPointer();
      pressed_ = true;
    }
    return;
  }
  // Under the falling coin nearest the ground; the finger stays where it is when none falls.
  const Basket& basket = *round.basket;
  float targetX = basket.transform().position().x;
  float lowest = 1e9f;
  for (const auto& coin : ZIDIV::CoinManager::listCoins()) {
    const auto* body = coin ? coin->GetComponent<engine::Rigidbody>() : nullptr;
    // Skips coins already kept, which are kinematic, and coins still moving upwards.
    if (!body || body->isKinematic() || body->velocity().y > 0) continue;
    if (coin->transform().position().y < lowest) {
      lowest = coin->transform().position().y;
      targetX = coin->transform().position().x;
    }
  }
  // Inverse of Basket::TrackX: with a half track of 3.5, x = 1.75 gives (0.5 + 1) / 2 = 0.75,
  // which TrackX maps back to 1.75.
  const float normalised = (targetX / basket.halfTrack + 1.f) / 2.f;
  const engine::Vector2 at{normalised * width, height / 2};
  input.SetTouches({engine::Touch{0, at, {}, touching_ ? engine::TouchPhase::Moved : engine::TouchPhase::Began}});
  touching_ = true;
}
