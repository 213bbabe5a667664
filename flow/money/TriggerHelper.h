#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/events/BoundEvent.h"

// Raises onTrigger when a collider whose object carries `tagFilter` enters
// its trigger volume.
class TriggerHelper : public engine::Component {
 public:
  std::string tagFilter;
  engine::BoundEvent<> onTrigger;

  void OnTriggerEnter(engine::Collider& other) override;
};
