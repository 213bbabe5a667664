#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;

// An object template: a recipe that builds a tree of objects with their
// components and designer values onto a fresh root. References inside one
// template are wired by the recipe itself.
struct Prefab {
  std::string name;
  Vector3 position;                 // the template's own placement
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
  std::function<void(GameObject& root)> build;
};

using PrefabRef = std::shared_ptr<const Prefab>;

PrefabRef MakePrefab(std::string name, std::function<void(GameObject& root)> build);

}  // namespace engine
