#pragma once
#include "platform/math/Vector3.h"
#include "platform/packages/databank/DataValue.h"

namespace engine {

// An observable 3D vector (a character's position, published each frame).
class Vector3Data : public DataValue<Vector3> {};

}  // namespace engine
