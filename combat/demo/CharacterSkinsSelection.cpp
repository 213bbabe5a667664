/*
 * Shows one skin group and one skin inside it, from the two selected indices. SetUpSkins hides the
 * groups and reveals the chosen one, hands its animator to the player, then lets SetUpSpecificSkin
 * pick the skin and rebuild the list of skin names. It runs on waking, on each press of space, and
 * whenever HasSkin asks for a new skin.
 */
#include "combat/demo/CharacterSkinsSelection.h"

#include <stdexcept>
#include <string>

#include "combat/demo/HasSkin.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace ZIDIV::Demo {

namespace {

// The random pick ranges over this many groups and skins, whatever the arrays hold.
constexpr int kRandomSkinTypes = 4;
constexpr int kRandomSkins = 5;

engine::GameObject& GroupObject(const CharacterSkinsSelection::Skins& group, const std::string& which) {
  engine::Transform* parent = group.parent.get();
  if (!parent) throw std::logic_error("CharacterSkinsSelection: the parent of " + which + " is not set");
  return parent->gameObject();
}

std::string Entry(std::size_t index) { return "skins[" + std::to_string(index) + "]"; }

}  // namespace

void CharacterSkinsSelection::Awake() { SetUpSkins(); }

void CharacterSkinsSelection::Update() {
  if (!world().input().GetKeyDown(engine::Key::Space)) return;
  // A pick beyond the groups present leaves them all hidden, and one beyond the skins of a mesh
  // group leaves its renderer's mesh as it was.
  selectedSkinType = world().random().Range(0, kRandomSkinTypes);
  selectedSkin = world().random().Range(0, kRandomSkins);
  SetUpSkins();
}

void CharacterSkinsSelection::SetUpSkins() {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    engine::GameObject& group = GroupObject(skins[i], Entry(i));
    // Each group is switched off first, so the group shown before disappears whichever index is
    // now selected.
    group.SetActive(false);
    if (static_cast<int>(i) != selectedSkinType) continue;
    group.SetActive(true);
    HasSkin* target = player.get();
    if (!target) throw std::logic_error("CharacterSkinsSelection on '" + name() + "': player is not set");
    // The animator follows the visible group; without this, HasSkin would go on driving the one
    // just hidden.
    target->animator = group.GetComponent<engine::Animator>();
    SetUpSpecificSkin(skins[i]);
  }
}

void CharacterSkinsSelection::SetUpSpecificSkin(Skins _skin) {
  engine::GameObject& group = GroupObject(_skin, "the group given");
  const std::vector<engine::SkinnedMeshRenderer*> renderers = group.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
  if (_skin.hasMultipleSkinnedMeshes) {
    _characterSkins.assign(renderers.size(), std::string());
    // A lone renderer has no alternative, so it keeps its state whatever selectedSkin says, and
    // its name stays blank in the list.
    if (renderers.size() < 2) return;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      engine::GameObject& skin = renderers[i]->gameObject();
      _characterSkins[i] = skin.name();
      skin.SetActive(false);
      if (static_cast<int>(i) == selectedSkin) skin.SetActive(true);
    }
    return;
  }
  // The list gets one entry per mesh even when none is selected, because HasSkin uses its length
  // as the range for a random skin.
  _characterSkins.assign(_skin.meshes.size(), std::string());
  for (std::size_t i = 0; i < _skin.meshes.size(); ++i) {
    _characterSkins[i] = std::to_string(i) + " " + _skin.meshes[i].name;
    if (static_cast<int>(i) != selectedSkin) continue;
    // Checked only once a mesh is to be shown, so a group with no renderer passes while
    // selectedSkin matches none of its meshes.
    if (renderers.empty())
      throw std::logic_error("CharacterSkinsSelection on '" + name() + "': the group '" + group.name() +
                             "' has no skinned-mesh renderer to show its meshes");
    renderers.front()->SetSharedMesh(_skin.meshes[i]);
  }
}

// Lists the groups' object names in the order of skins, so a position here is a valid
// selectedSkinType. It throws if a group's parent is unset.
void CharacterSkinsSelection::SetUpSkinTypesList() {
  _characterSkinsTypes.clear();
  for (std::size_t i = 0; i < skins.size(); ++i) _characterSkinsTypes.push_back(GroupObject(skins[i], Entry(i)).name());
}

}  // namespace ZIDIV::Demo
