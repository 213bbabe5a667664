/*
 * Picks a random skin within the group already shown, through the selection component on the same
 * object, and switches the walking flag on the animator that component supplies.
 */
#include "combat/demo/HasSkin.h"

#include <stdexcept>

#include "combat/demo/CharacterSkinsSelection.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace ZIDIV::Demo {

void HasSkin::SelectRandomSkin() {
  auto* selection = GetComponent<CharacterSkinsSelection>();
  if (!selection) throw std::logic_error("HasSkin on '" + name() + "': no CharacterSkinsSelection beside it");
  // The names list was sized when the current group was set up, so its length is that group's skin
  // count.
  selection->selectedSkin = world().random().Range(0, static_cast<int>(selection->_characterSkins.size()));
  selection->SetUpSkins();
}

void HasSkin::SetWalking() { Walking(true); }

void HasSkin::SetIdle() { Walking(false); }

void HasSkin::Walking(bool walking) {
  engine::Animator* a = animator.get();
  if (!a) throw std::logic_error("HasSkin on '" + name() + "': no animator (the shown skin group has none)");
  a->SetBool("isWalking", walking);
}

}  // namespace ZIDIV::Demo
