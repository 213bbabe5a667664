#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Placement of a scene object and its place in the hierarchy. Every scene
// object has exactly one; it lives inside the GameObject.
class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Moved();
  }
  // A rotation that is unit already (to float precision) is kept as given, so
  // it reads back bit for bit; anything else is normalised. So is SetRotation's.
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Moved();
  }
  void SetLocalEulerAngles(Vector3 e) {
    localRotation_ = Quaternion::Euler(e);
    Moved();
  }

  // The world pose is composed from the root down when first read after a
  // move anywhere in its tree, and kept until the next one.
  // So a read may write: other threads compose from the local poses instead.
  Vector3 position() const {
    KnowWorld();
    return worldPosition_;
  }
  Quaternion rotation() const {
    KnowWorld();
    return worldRotation_;
  }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const {
    KnowWorld();
    return worldScale_;
  }
  // position(), rotation() and lossyScale() together.
  void GetWorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    KnowWorld();
    position = worldPosition_;
    rotation = worldRotation_;
    scale = worldScale_;
  }
  void SetPosition(Vector3 worldPosition);
  void SetRotation(Quaternion worldRotation);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // The two for a transform whose world pose the caller holds (GetWorldPose),
  // so that a caller placing several things under one parent walks up once.
  static Vector3 TransformPoint(Vector3 local, Vector3 position, Quaternion rotation, Vector3 scale);
  static Vector3 InverseTransformPoint(Vector3 world, Vector3 position, Quaternion rotation, Vector3 scale);
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

  // Turns so forward points at the world point, with worldUp as up.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

  Transform* parent() const { return parent_; }
  Transform& root() { return *root_; }
  // worldPositionStays keeps the world placement; otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return children_[index]; }
  const std::vector<Transform*>& children() const { return children_; }
  // Room for this many children, so that parenting up to them allocates nothing.
  void ReserveChildren(std::size_t count) { children_.reserve(count); }
  // A descendant by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  // Advances whenever something leaves this subtree (reparented away or
  // destroyed), so that a holder of pointers into it checks them again only then.
  std::uint64_t subtreeVersion() const { return subtreeVersion_; }

 private:
  friend class World;
  void DetachFromParent();
  void SubtreeLost();  // this one and every one above it
  // A move counts against the whole tree, at its root: O(1) however large the
  // subtree below, and a kept pose is known only when composed since the
  // tree's last move. A read then composes from the nearest one still known.
  void Moved() { ++root_->treeMoves_; }
  bool Known(std::uint64_t treeMoves) const { return knownAt_ == treeMoves; }
  void KnowWorld() const {
    if (!Known(root_->treeMoves_)) ComposeWorld();
  }
  void ComposeWorld() const;
  // This one and everything below now hang from `root`, their poses not known there.
  void Rooted(Transform* root);

  // A move touches the first line (with its root's second); a read the
  // second, and the first as well when it composes.
  Transform* parent_ = nullptr;
  Transform* root_ = this;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  GameObject* gameObject_;
  mutable std::uint64_t knownAt_ = 0;  // the tree's move count when the pose was composed
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_{1, 1, 1};
  std::uint64_t treeMoves_ = 1;  // a root's: moves anywhere in its tree
  std::uint64_t subtreeVersion_ = 0;
  std::vector<Transform*> children_;
};

}  // namespace engine
