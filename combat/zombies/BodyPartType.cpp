/*
 * Maps each body part type to its name, and a value outside the enum to "?".
 */
#include "combat/zombies/BodyPartType.h"

const char* BodyPartTypeName(BodyPartType type) {
  switch (type) {
    case BodyPartType::Foot: return "Foot";
    case BodyPartType::UpperLeg: return "UpperLeg";
    case BodyPartType::Arm: return "Arm";
    case BodyPartType::Chest: return "Chest";
    case BodyPartType::Head: return "Head";
  }
  return "?";
}
