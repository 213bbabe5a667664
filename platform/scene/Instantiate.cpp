/*
 * Builds object trees from templates: the Instantiate overloads all pass to Build, which creates
 * the root, places it and then runs the recipe. Without a position the template's own placement is
 * used as the local one; a given position and rotation are world values, even under a parent.
 */
#include "platform/scene/Instantiate.h"

namespace engine {
namespace {

GameObject* Build(World& world, const Prefab& prefab, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
  // Opened before the root exists, so creation hooks wait until the tree is placed and built.
  World::ConstructionScope scope(world);
  GameObject* root = world.CreateGameObject(prefab.name, parent);
  Transform& t = root->transform();
  t.SetLocalScale(prefab.scale);
  if (position) {
    t.SetPosition(*position);
    // Read without a check: position and rotation must be passed together.
    t.SetRotation(*rotation);
  } else {
    t.SetLocalPosition(prefab.position);
    t.SetLocalRotation(prefab.rotation);
  }
  if (prefab.build) prefab.build(*root);
  return root;
}

}  // namespace

PrefabRef MakePrefab(std::string name, std::function<void(GameObject&)> build) {
  auto prefab = std::make_shared<Prefab>();
  prefab->name = std::move(name);
  prefab->build = std::move(build);
  return prefab;
}

GameObject* Instantiate(World& world, const Prefab& prefab) { return Build(world, prefab, nullptr, nullptr, nullptr); }

GameObject* Instantiate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation) {
  return Build(world, prefab, nullptr, &position, &rotation);
}

GameObject* Instantiate(World& world, const Prefab& prefab, Transform& parent) {
  return Build(world, prefab, &parent, nullptr, nullptr);
}

GameObject* Instantiate(World& world, const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  return Build(world, prefab, parent, &position, &rotation);
}

}  // namespace engine
