#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

// Shows a preference-store value in the text on its own object, between
// `before` and `after`: when enabled and, with `updateInUpdate`, every frame.
// Int and Float values are shown plus one (1 and 1.0 when the key is absent).
class LinkTMPWithPlayerPref : public engine::Component {
 public:
  enum class Type { Int = 0, Float = 1, String = 2 };

  Type type = Type::Int;
  std::string before;
  std::string playerPrefName;
  std::string after;
  bool updateInUpdate = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void UpdateText();

 private:
  engine::Ref<engine::Text> _gui;
};
