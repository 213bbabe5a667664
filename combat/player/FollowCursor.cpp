/*
 * Copies the pointer into the transform each frame; z comes from the offset alone.
 */
#include "combat/player/FollowCursor.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

void FollowCursor::Update() {
  const engine::Vector2 pointer = world().input().pointerPosition();
  transform().SetPosition(engine::Vector3{pointer.x, pointer.y, 0.f} + offset);
}
