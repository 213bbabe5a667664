/*
 * Packs each window's arguments into named parameters and opens the window through the inherited
 * Open. The keys belong to the window classes, whose Initialize reads them back, so a key or value
 * type changed on one side must change on the other.
 */
#include "flow/windows/GameWindowDirectory.h"

#include "flow/game/GameLevelInfo.h"
#include "flow/windows/EndGameWindow.h"
#include "flow/windows/OptionsWindow.h"
#include "platform/packages/windows/WindowParameters.h"

engine::Window* GameWindowDirectory::OpenEndGameWindow(engine::World& world, bool win,
                                                       const GameLevelInfo* gameLevelInfo,
                                                       std::function<void()> endGameButtonCallback) {
  engine::WindowParameters parameters;
  parameters.Register(EndGameWindow::END_GAME_BUTTON_CALLBACK, std::move(endGameButtonCallback), false, true);
  // Without this key EndGameWindow hides its reward, so the lose window shows none. A reward of 0
  // is registered too and shows as "+0".
  if (win && gameLevelInfo) {
    parameters.Register(EndGameWindow::END_GAME_COINS_REWARD, gameLevelInfo->m_coinsReward, false, true);
  }
  // The result alone picks the id: a win without level info still opens the win window, just
  // without a reward.
  return Open(world, win ? "WinScreen" : "LoseScreen", "Gameplay", engine::WindowOpenMode::Single, parameters,
              false, true, true)
      .window;
}

engine::Window* GameWindowDirectory::OpenShopWindow(engine::World& world) {
  // The shop needs no arguments, so it gets an empty set.
  const engine::WindowParameters none;
  return Open(world, "ShopWindow", "MainMenu", engine::WindowOpenMode::Overlay, none, false, true, true).window;
}

engine::Window* GameWindowDirectory::OpenOptionsWindow(engine::World& world, bool soundState, bool musicState,
                                                       std::function<void(bool)> soundStateChanged,
                                                       std::function<void(bool)> musicStateChanged) {
  // OptionsWindow::Initialize requires all four keys and refuses to open if one is missing. The
  // states are what the toggles show at first; the callbacks hear of later changes.
  engine::WindowParameters parameters;
  parameters.Register(OptionsWindow::MUSIC_STATE_KEY, musicState);
  parameters.Register(OptionsWindow::SOUND_STATE_KEY, soundState);
  parameters.Register(OptionsWindow::SOUND_STATE_CHANGED_CALLBACK, std::move(soundStateChanged), false, true);
  parameters.Register(OptionsWindow::MUSIC_STATE_CHANGED_CALLBACK, std::move(musicStateChanged), false, true);
  return Open(world, "OptionsWindow", "MainMenu", engine::WindowOpenMode::Overlay, parameters, true, true, true)
      .window;
}
