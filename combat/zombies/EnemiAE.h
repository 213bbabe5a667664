#pragma once
#include <string_view>

#include "platform/core/Component.h"

class Enemy;

// Sits on the zombie's animated child and relays the attack animation's event.
class EnemiAE : public engine::Behaviour {
 public:
  void Awake() override;
  void Attack();
  bool ReceiveMessage(std::string_view function) override;

 private:
  Enemy* _enemy = nullptr;
};
