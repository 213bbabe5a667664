#pragma once
#include "platform/core/World.h"
#include "platform/scene/Prefab.h"

namespace engine {

// Runs the template's recipe. Creation hooks of the whole tree run when the
// recipe has finished (inside this call unless an outer construction is open).
GameObject* Instantiate(World& world, const Prefab& prefab);  // at the template's own placement
GameObject* Instantiate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation);
// As a child, keeping the template's placement as the local one.
GameObject* Instantiate(World& world, const Prefab& prefab, Transform& parent);
GameObject* Instantiate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent);

}  // namespace engine
