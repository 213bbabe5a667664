#pragma once
#include <string>

#include "platform/core/Component.h"

namespace engine {

// A piece of the game's user interface that code finds by its id (a layer,
// a touch area, a window) and shows or hides. Showing and hiding switch the
// node's object on and off.
class UiNode : public Behaviour {
 public:
  // Empty: the object's name is the id.
  std::string nodeId;

  const std::string& id() const { return nodeId.empty() ? name() : nodeId; }
  void Show();
  void Hide();
  bool shown() const;

  // The node's creation; subclasses that override it call this first.
  void Awake() override;
};

}  // namespace engine
