#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

// Composed with the same operations in the same order as a walk from the
// root would, so a kept pose has the bits of one composed afresh. The walk
// goes up only to the nearest pose still known, in locals, and is written
// out on the way down.
void Transform::ComposeWorld() const {
  constexpr int kDepth = 16;
  const Transform* path[kDepth];
  int count = 0;
  const std::uint64_t now = root_->treeMoves_;
  const Transform* top = this;
  for (; top && !top->Known(now) && count < kDepth; top = top->parent_) path[count++] = top;
  if (top && !top->Known(now)) top->ComposeWorld();  // deeper than the walk keeps room for: the part above first
  Vector3 p, s;
  Quaternion q;
  int i = count - 1;
  if (top) {
    p = top->worldPosition_;
    q = top->worldRotation_;
    s = top->worldScale_;
  } else {
    const Transform& root = *path[i--];
    p = root.localPosition_;
    q = root.localRotation_;
    s = root.localScale_;
    root.worldPosition_ = p;
    root.worldRotation_ = q;
    root.worldScale_ = s;
    root.knownAt_ = now;
  }
  for (; i >= 0; --i) {
    const Transform& t = *path[i];
    p = p + q * Vector3::Scale(s, t.localPosition_);
    q = q * t.localRotation_;
    s = Vector3::Scale(s, t.localScale_);
    t.worldPosition_ = p;
    t.worldRotation_ = q;
    t.worldScale_ = s;
    t.knownAt_ = now;
  }
}

// Counts restart at 0 under a new root, which has counted at least one move.
void Transform::Rooted(Transform* root) {
  root_ = root;
  knownAt_ = 0;
  for (Transform* child : children_) child->Rooted(root);
}

// The whole chain's scale applies, not only this level's: a child of a scaled parent is scaled too.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p, s;
  Quaternion q;
  GetWorldPose(p, q, s);
  return TransformPoint(local, p, q, s);
}

Vector3 Transform::TransformPoint(Vector3 local, Vector3 position, Quaternion rotation, Vector3 scale) {
  return position + rotation * Vector3::Scale(scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p, scale;
  Quaternion q;
  GetWorldPose(p, q, scale);
  return InverseTransformPoint(world, p, q, scale);
}

Vector3 Transform::InverseTransformPoint(Vector3 world, Vector3 position, Quaternion rotation, Vector3 scale) {
  Vector3 local = Quaternion::Inverse(rotation) * (world - position);
  auto safeDiv = [](float v, float s) { return s == 0.f ? 0.f : v / s; };
  return {safeDiv(local.x, scale.x), safeDiv(local.y, scale.y), safeDiv(local.z, scale.z)};
}

void Transform::SetPosition(Vector3 worldPosition) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
  Moved();
}

namespace {
// Normalising a float unit quaternion again may move a component by an ulp.
Quaternion KeptIfUnit(Quaternion q) {
  const float length2 = Quaternion::Dot(q, q);
  return length2 >= 1.f - 1e-6f && length2 <= 1.f + 1e-6f ? q : q.normalized();
}
}  // namespace

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = KeptIfUnit(q);
  Moved();
}

void Transform::SetRotation(Quaternion worldRotation) {
  localRotation_ = KeptIfUnit(parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRotation : worldRotation);
  Moved();
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
  if (relativeTo == Space::Self) delta = TransformDirection(delta);
  SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    localRotation_ = (localRotation_ * turn).normalized();
    Moved();
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Rooted(this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  if (parent_) parent_->SubtreeLost();
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const int scene = gameObject_->scene();
  const bool survives = gameObject_->survivesSceneLoads();

  DetachFromParent();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(this);
    Rooted(newParent->root_);
  } else {
    // A new root keeps the scene it was in.
    gameObject_->scene_ = scene;
    gameObject_->survivesSceneLoads_ = survives;
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
    auto safeDiv = [](float v, float s) { return s == 0.f ? 0.f : v / s; };
    SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)});
  }
  gameObject_->RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name() == head) {
      if (slash == std::string_view::npos) return child;
      if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
  }
  if (slash != std::string_view::npos) return nullptr;
  for (Transform* child : children_)
    if (Transform* found = child->Find(path)) return found;
  return nullptr;
}

void Transform::SubtreeLost() {
  for (Transform* t = this; t; t = t->parent_) ++t->subtreeVersion_;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
