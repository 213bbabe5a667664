/*
 * Shows and hides a node through its object's own active flag, which shown() reads back, so no
 * second copy of that state is kept.
 */
#include "platform/packages/windows/UiNode.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void UiNode::Show() { gameObject().SetActive(true); }

void UiNode::Hide() { gameObject().SetActive(false); }

bool UiNode::shown() const { return gameObject().activeSelf(); }

void UiNode::Awake() { RectTransform::Of(gameObject()); }

}  // namespace engine
