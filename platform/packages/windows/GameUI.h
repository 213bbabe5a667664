#pragma once
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class AudioClip;
class AudioSource;
class UiNode;
class World;

// The root of the game's user interface: it finds the interface's nodes by
// id (hidden ones included), plays interface sounds and reports button
// clicks. The first one to wake is the world's game UI while it lives.
class GameUI : public Behaviour {
 public:
  // The default button sound, and the sound of a window opening.
  std::shared_ptr<AudioClip> buttonSound;
  std::shared_ptr<AudioClip> windowOpenSound;
  float soundVolume = 1.f;

  // The world's game UI, or null when none is in the scene.
  static GameUI* Instance(World& world);

  // The first node with this id below the root, depth first.
  UiNode* FindNode(std::string_view id) const;
  template <class T>
  T* FindNode(std::string_view id) const {
    return FindNodeIn<T>(gameObject(), id);
  }
  // False, and nothing changes, when no node has the id.
  bool ShowNode(std::string_view id);
  bool HideNode(std::string_view id);
  // Shows or hides a node of the world's game UI, when there are both.
  static bool SetNodeShown(World& world, std::string_view id, bool shown);

  // Null: the default button sound.
  void PlayButtonSound(std::shared_ptr<AudioClip> clip = nullptr);
  void SendButtonClickedAnalytics(std::string_view buttonId, std::string_view parentWindowId,
                                  std::string_view objectName);

  void Awake() override;
  void OnDestroy() override;

 private:
  static bool MatchesId(const UiNode& node, std::string_view id);
  // A walk rather than a gathered list: a state's change looks nodes up in the frame it happens.
  template <class T>
  static T* FindNodeIn(const GameObject& object, std::string_view id) {
    for (const auto& c : object.components())
      if (auto* node = dynamic_cast<T*>(c.get()); node && !c->destroying() && MatchesId(*node, id)) return node;
    for (const Transform* child : object.transform().children())
      if (T* found = FindNodeIn<T>(child->gameObject(), id)) return found;
    return nullptr;
  }
  AudioSource* Source();

  Ref<AudioSource> source_;
};

}  // namespace engine
