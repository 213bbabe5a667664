#pragma once
#include <vector>

#include "kit/sound/SoundEffect.h"
#include "platform/scene/DataAsset.h"

namespace ZIDIV {

/// The sound effects a SoundManager can play, by name.
class SoundSettings : public engine::DataAsset {
 public:
  std::vector<SoundEffect> Li_SoundEffects;  ///<  the effects; several may share a name and then play together
};

}  // namespace ZIDIV
