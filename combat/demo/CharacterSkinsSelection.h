#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/WeakTransform.h"
#include "platform/render/Mesh.h"

namespace ZIDIV::Demo {

class HasSkin;

// Shows one skin group of a character model and one skin within it: one of
// several skinned meshes, or one of several meshes swapped into a single
// renderer. The space key picks a random look.
class CharacterSkinsSelection : public engine::Component {
 public:
  struct Skins {
    engine::WeakTransform parent;        // the group's root
    std::vector<engine::Mesh> meshes;    // the alternatives of a single-renderer group
    bool hasMultipleSkinnedMeshes = false;  // one skinned-mesh renderer per skin instead
  };

  engine::Ref<HasSkin> player;
  std::vector<std::string> _characterSkinsTypes;
  int selectedSkinType = 0;
  std::vector<Skins> skins;
  std::vector<std::string> _characterSkins;
  int selectedSkin = 0;

  void Awake() override;
  void Update() override;

  void SetUpSkins();
  void SetUpSpecificSkin(Skins _skin);
  void SetUpSkinTypesList();
};

}  // namespace ZIDIV::Demo
