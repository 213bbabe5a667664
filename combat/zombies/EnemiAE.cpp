/*
 * Forwards the "Attack" message to the parent Enemy found at Awake; other messages return false.
 */
#include "combat/zombies/EnemiAE.h"

#include "combat/zombies/Enemy.h"

void EnemiAE::Awake() { _enemy = GetComponentInParent<Enemy>(); }

void EnemiAE::Attack() { _enemy->Attack(); }

bool EnemiAE::ReceiveMessage(std::string_view function) {
  if (function != "Attack") return false;
  Attack();
  return true;
}
