/*
 * Looks up interface nodes by id to show or hide them, plays interface sounds and passes clicks on
 * to UiAnalytics. Awake registers the object with the WindowManager and OnDestroy takes it out
 * again; Instance asks that manager first, and SetNodeShown goes through Instance.
 */
#include "platform/packages/windows/GameUI.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/packages/windows/UiAnalytics.h"
#include "platform/packages/windows/UiNode.h"
#include "platform/packages/windows/WindowManager.h"

namespace engine {

GameUI* GameUI::Instance(World& world) {
  WindowManager& windows = world.service<WindowManager>();
  if (GameUI* ui = windows.gameUI(); ui && !ui->destroying()) return ui;
  // One that has not woken yet (made inside a construction still under way).
  GameUI* found = world.FindObjectOfType<GameUI>();
  // Awake registers this same object again once it wakes, so Register has to accept a repeat.
  if (found) windows.Register(*found);
  return found;
}

// Defined here because the header only declares UiNode; the FindNodeIn template calls this instead
// of needing the full type.
bool GameUI::MatchesId(const UiNode& node, std::string_view id) { return node.id() == id; }

UiNode* GameUI::FindNode(std::string_view id) const { return FindNode<UiNode>(id); }

bool GameUI::ShowNode(std::string_view id) {
  UiNode* node = FindNode(id);
  if (node) node->Show();
  // True means the node was found, even if it was already visible.
  return node != nullptr;
}

bool GameUI::HideNode(std::string_view id) {
  UiNode* node = FindNode(id);
  if (node) node->Hide();
  return node != nullptr;
}

bool GameUI::SetNodeShown(World& world, std::string_view id, bool shown) {
  GameUI* ui = Instance(world);
  if (!ui) return false;
  return shown ? ui->ShowNode(id) : ui->HideNode(id);
}

AudioSource* GameUI::Source() {
  // The cached source serves until it is destroyed or being destroyed. After that, one already on
  // this object is preferred, and a new one is added only if there is none.
  if (AudioSource* source = source_.get(); source && !source->destroying()) return source;
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) {
    source = gameObject().AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
  }
  source_ = source;
  return source;
}

void GameUI::PlayButtonSound(std::shared_ptr<AudioClip> clip) {
  if (!clip) clip = buttonSound;
  // With neither a given clip nor a default, this returns before Source() could add a component
  // for nothing.
  if (!clip) return;
  if (AudioSource* source = Source()) source->PlayOneShot(std::move(clip), soundVolume);
}

void GameUI::SendButtonClickedAnalytics(std::string_view buttonId, std::string_view parentWindowId,
                                        std::string_view objectName) {
  world().service<UiAnalytics>().ReportButtonClicked(
      {std::string(buttonId), std::string(parentWindowId), std::string(objectName)});
}

void GameUI::Awake() { world().service<WindowManager>().Register(*this); }

void GameUI::OnDestroy() {
  // findService may give null, in which case there is nothing to unregister from.
  if (WindowManager* windows = world().findService<WindowManager>()) windows->Unregister(*this);
}

}  // namespace engine
