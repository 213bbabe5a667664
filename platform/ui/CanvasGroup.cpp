/*
 * Combines the settings of the enabled groups at and above an object, nearest first. Alpha is
 * multiplied along the whole walk, while the two yes/no queries stop at the first group that says
 * no.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

// Calls fn on each enabled group from the object upwards; fn returns false to stop.
template <class Fn>
void WalkGroups(const Transform& at, Fn fn) {
  for (const Transform* t = &at; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->enabled() || group->destroying()) continue;
      // The group is applied before its ignore flag is read, so a group that ignores its parents
      // still counts itself.
      if (!fn(*group) || group->ignoreParentGroups()) return;
    }
  }
}

}  // namespace

// NaN is turned into 0 first, since clamping by comparisons need not remove it.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.f : Mathf::Clamp01(alpha); }

float CanvasGroup::AlphaAt(const Transform& at) {
  float alpha = 1;
  WalkGroups(at, [&](const CanvasGroup& g) {
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const Transform& at) {
  bool interactable = true;
  // The assignment is intended: it records the answer, and its value ends the walk on false.
  WalkGroups(at, [&](const CanvasGroup& g) { return interactable = g.interactable(); });
  return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& at) {
  bool blocks = true;
  WalkGroups(at, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts(); });
  return blocks;
}

}  // namespace engine
