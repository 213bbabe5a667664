/*
 * Shows the saved coin balance and animates a burst of pooled images towards the counter. Start
 * builds the pool and writes the balance; CoinMoveAnimation then places the images, draws their
 * timings and starts a pop-in and later a move routine for each. The routines share each
 * CurrentCoin by shared_ptr, which carries the start position and durations from placement to
 * flight. A burst changes neither the balance nor the counter's text.
 */
#include "kit/presentation/CurrencyHUD.h"

#include <algorithm>
#include <string>

#include "kit/save/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Instantiate.h"

namespace ZIDIV {

void CurrencyHUD::Awake() {
  Instance = this;
  UIBehaviourBase::Awake();
}

void CurrencyHUD::OnDestroy() {
  // Only the display that currently holds Instance clears it, so a newer one stays reachable.
  if (Instance == this) Instance = nullptr;
}

void CurrencyHUD::Start() {
  InstantiateCoin();
  if (engine::Text* text = totalCoinsText.get())
    text->SetText(std::to_string(SaveManager::saveContainer.progression.coins));
}

double CurrencyHUD::clock() const { return world().time().time(); }

void CurrencyHUD::InstantiateCoin() {
  if (engine::Canvas* burstCanvas = canvas.get()) {
    const engine::Rect pixels = burstCanvas->rectTransform().GetPixelRect();
    canvasSize = {pixels.width, pixels.height};
  }
  // Clearing comes before the early return, so a display without a template or parent ends up with
  // an empty pool, which CoinMoveAnimation checks for.
  liCurrentCoin.clear();
  engine::Transform* parent = parentCoinAnimation.get();
  if (!piecePrefab || !parent) return;  // a counter without a burst
  for (int i = 0; i < coinQuantity; ++i) {
    auto coin = std::make_shared<CurrentCoin>();
    engine::GameObject* image = engine::Instantiate(world(), *piecePrefab, *parent);
    coin->CoinRect = &engine::RectTransform::Of(*image);
    image->SetActive(false);
    liCurrentCoin.push_back(std::move(coin));
  }
}

engine::Routine CurrencyHUD::CoinMoveAnimation() {
  if (liCurrentCoin.empty()) {
    engine::Log::Warning("CurrencyHUD on '" + name() +
                         "': no coin images to burst (before the first frame, or without piecePrefab and "
                         "parentCoinAnimation)");
    co_return;
  }
  engine::Random& random = world().random();
  for (const auto& coin : liCurrentCoin) {
    engine::RectTransform* rect = coin->CoinRect.get();
    if (!rect) continue;
    const int x = random.Range(-500, 500);
    const int y = random.Range(-500, 500);
    rect->SetAnchoredPosition({static_cast<float>(x), static_cast<float>(y)});
    coin->MoveDuration = random.Range(minMoveDurationSpeed, maxMoveDurationSpeed);
    coin->DisplayDuration = random.Range(minDisplaySpeed, maxDisplaySpeed);
    // A finished flight leaves the image at about half size, so the scale goes to zero before
    // activation; otherwise the image would show at that size before its pop-in.
    rect->transform().SetLocalScale(engine::Vector3::zero());
    // Read after SetAnchoredPosition, so this is the world position of the new random place. Taken
    // earlier, it would be where the previous burst left the image.
    coin->StartPosition = rect->transform().position();
    rect->gameObject().SetActive(true);
  }
  for (const auto& coin : liCurrentCoin) {
    StartRoutine(AppearCoinCoroutine(coin));
    // The short waits stagger the images. With 30 of them, the first move starts about 0.3 s or
    // more after the first pop-in.
    co_await engine::WaitForSeconds{0.01f};
  }
  for (const auto& coin : liCurrentCoin) {
    StartRoutine(MoveCoinCoroutine(coin));
    co_await engine::WaitForSeconds{0.01f};
  }
}

engine::Routine CurrencyHUD::AppearCoinCoroutine(std::shared_ptr<CurrentCoin> coin) {
  const double start = clock();
  while (clock() < start + coin->DisplayDuration) {
    // DisplayDuration is drawn between 0.1 and 0.5, so the division is never by zero.
    const float s = animCurveDisplay.Evaluate(static_cast<float>((clock() - start) / coin->DisplayDuration));
    if (engine::RectTransform* rect = coin->CoinRect.get()) rect->transform().SetLocalScale({s, s, s});
    co_await engine::NextFrame{};
  }
  // The last sample in the loop falls short of the curve's end, so the full size is set
  // explicitly.
  if (engine::RectTransform* rect = coin->CoinRect.get()) rect->transform().SetLocalScale(engine::Vector3::one());
}

engine::Routine CurrencyHUD::MoveCoinCoroutine(std::shared_ptr<CurrentCoin> coin) {
  const double start = clock();
  const engine::Vector3 fromScale = engine::Vector3::one();
  const engine::Vector3 toScale{0.5f, 0.5f, 0.5f};
  // Each move runs for maxMoveDurationSpeed, whatever the coin's own MoveDuration. A coin with
  // MoveDuration 0.4 samples the curve at 2.0 after 0.8 s, so the curve's value past 1 decides
  // where it rests; the clamp keeps it between start and target.
  while (clock() < start + maxMoveDurationSpeed) {
    const float p =
        std::clamp(animCurveMove.Evaluate(static_cast<float>((clock() - start) / coin->MoveDuration)), 0.f, 1.f);
    engine::RectTransform* rect = coin->CoinRect.get();
    if (!rect) co_return;
    const engine::Transform* end = endPositionCoins.get();
    // Without an end position the target is the start itself, so the image shrinks in place.
    // Otherwise p = 0.5 puts it halfway there at scale 0.75.
    const engine::Vector3 target = end ? end->position() : coin->StartPosition;
    rect->transform().SetPosition(coin->StartPosition + (target - coin->StartPosition) * p);
    rect->transform().SetLocalScale(fromScale + (toScale - fromScale) * p);
    co_await engine::NextFrame{};
  }
  // Hiding the image is all it takes to make it ready for the next burst, which sets its place,
  // scale and timings anew.
  if (engine::RectTransform* rect = coin->CoinRect.get()) rect->gameObject().SetActive(false);
}

}  // namespace ZIDIV
