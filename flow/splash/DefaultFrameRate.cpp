/*
 * Applies the frame rate from a scene-loaded listener that removes itself when it runs.
 */
#include "flow/splash/DefaultFrameRate.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

void DefaultFrameRate::SetDefaultFrameRate(engine::World& world) { world.app().SetTargetFrameRate(kFrameRate); }

void DefaultFrameRate::RunAfterFirstSceneLoad(engine::World& world) {
  auto& scenes = world.service<engine::SceneManager>();
  // The id is shared because the listener needs it to unsubscribe, yet Subscribe returns it only
  // after the listener has been built.
  auto id = std::make_shared<engine::Callback<const std::string&>::Id>(0);
  *id = scenes.sceneLoaded.Subscribe([&world, &scenes, id](const std::string&) {
    SetDefaultFrameRate(world);
    scenes.sceneLoaded.Unsubscribe(*id);
  });
}
