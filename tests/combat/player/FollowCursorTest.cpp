/*
 * Moves the pointer to three places and checks one frame later that the follower is at pointer
 * plus offset: (100, 300) with (10, -20, 5) gives (110, 280, 5).
 */
#include "combat/player/FollowCursor.h"

#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

namespace {

class FollowCursorTest : public testing_support::SceneFixture {};

TEST_F(FollowCursorTest, TheObjectSitsAtThePointerPlusTheOffsetInPixels) {
  auto* follower = Make("Marker")->AddComponent<FollowCursor>();
  follower->offset = {10, -20, 5};
  for (engine::Vector2 pointer : {engine::Vector2{100, 300}, engine::Vector2{0, 0}, engine::Vector2{539.5f, 959}}) {
    input().MovePointer(pointer);
    Step();
    EXPECT_EQ(follower->transform().position(), (engine::Vector3{pointer.x + 10, pointer.y - 20, 5}));
  }
}

}  // namespace
