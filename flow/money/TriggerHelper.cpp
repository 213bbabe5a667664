/*
 * Turns a trigger entry into an event, filtered by the entering object's tag.
 */
#include "flow/money/TriggerHelper.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void TriggerHelper::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(tagFilter)) onTrigger.Invoke();
}
