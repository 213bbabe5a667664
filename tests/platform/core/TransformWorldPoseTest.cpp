/*
 * Checks that the world poses a transform keeps are exactly those found by composing local values
 * from the root down. The fixture builds two chains under one root and lists the transforms it
 * makes. A test reads the poses so that they are kept, changes one transform, then compares the
 * whole list with Plain, which recomputes from local values on each call. The comparison is bit
 * for bit, so the order of operations in Plain matters as much as its formula.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

struct Pose {
  Vector3 p, s;
  Quaternion q;
};

// Each level composed on its parent's, from the root down: what a kept pose must match to the bit.
Pose Plain(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localScale(), t.localRotation()};
  const Pose up = Plain(*t.parent());
  // The parent's scale applies first, then its rotation, then its position. Another grouping may
  // round differently and fail the exact comparison.
  return {up.p + up.q * Vector3::Scale(up.s, t.localPosition()), Vector3::Scale(up.s, t.localScale()),
          up.q * t.localRotation()};
}

bool SameBits(const Pose& a, const Pose& b) {
  auto same3 = [](Vector3 x, Vector3 y) { return x.x == y.x && x.y == y.y && x.z == y.z; };  // Vector3's == allows a little
  return same3(a.p, b.p) && same3(a.s, b.s) && a.q.x == b.q.x && a.q.y == b.q.y && a.q.z == b.q.z && a.q.w == b.q.w;
}

// Two chains under one root, one deeper than a single walk keeps room for;
// every pose read (and so kept) before each change.
class TransformWorldPose : public ::testing::Test {
 protected:
  TransformWorldPose() {
    root = Make("root", nullptr, 1);
    Transform* at = root;
    // The factor differs from level to level, so a pose composed from the wrong ancestor shows up
    // as a different value.
    for (int i = 0; i < 4; ++i) at = Make("a" + std::to_string(i), at, 2.f + i);
    at = root;
    for (int i = 0; i < 21; ++i) at = Make("b" + std::to_string(i), at, float(i % 5));
  }
  Transform* Make(const std::string& name, Transform* parent, float k) {
    GameObject* go = world.CreateGameObject(name, parent);
    Transform& t = go->transform();
    t.SetLocalPosition({0.3f * k, 1.1f - 0.2f * k, 0.7f});
    t.SetLocalRotation(Quaternion::Euler(10.f * k, 33.f, -7.f * k));
    t.SetLocalScale({1.f + 0.1f * k, 0.9f, 1.2f});
    all.push_back(&t);
    return &t;
  }
  Transform& At(const char* name) {
    // Finds by name among the listed transforms, so names must be unique, and an unknown one
    // throws instead of giving a wrong transform.
    for (Transform* t : all)
      if (t->gameObject().name() == name) return *t;
    throw std::runtime_error(name);
  }
  // Reads every pose, from the leaves up and in reverse, so that kept ones are in play.
  void ReadAll() {
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->position();
  }
  void ExpectAllAsPlain(const std::string& after) {
    for (Transform* t : all) {
      Pose kept;
      // The pose is filled in the order position, rotation, scale, while Pose itself lists scale
      // before rotation.
      t->GetWorldPose(kept.p, kept.q, kept.s);
      EXPECT_TRUE(SameBits(kept, Plain(*t))) << after << ": " << t->gameObject().name();
      // The single getters must agree with the combined read, to the bit as well.
      EXPECT_TRUE(SameBits({t->position(), t->lossyScale(), t->rotation()}, kept)) << after << ": " << t->gameObject().name();
      const Transform* top = t;
      while (top->parent()) top = top->parent();
      EXPECT_EQ(&t->root(), top) << after << ": " << t->gameObject().name();
    }
  }

  engine::World world;
  Transform* root = nullptr;
  std::vector<Transform*> all;
};

TEST_F(TransformWorldPose, EveryChangeReachesThePosesBelowIt) {
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"local position of the root", [&] { root->SetLocalPosition({4, 5, 6}); }},
      {"local rotation mid-chain", [&] { At("a1").SetLocalRotation(Quaternion::Euler(5, 6, 7)); }},
      {"local scale mid-chain", [&] { At("b3").SetLocalScale({2, 0.5f, 1}); }},
      {"euler angles deep down", [&] { At("b17").SetLocalEulerAngles({30, 0, 12}); }},
      {"world position", [&] { At("a2").SetPosition({-1, 2, -3}); }},
      {"world rotation", [&] { At("b9").SetRotation(Quaternion::Euler(0, 90, 0)); }},
      {"translate", [&] { At("b0").Translate({1, 0, 0}); }},
      {"rotate in place", [&] { At("a0").Rotate({0, 15, 0}); }},
      {"rotate in the world", [&] { At("b2").Rotate({0, 15, 0}, engine::Space::World); }},
      {"look at", [&] { At("b5").LookAt({9, 9, 9}); }},
      {"a chain moved to the other, world pose kept", [&] { At("b4").SetParent(&At("a3")); }},
      {"a chain moved back, local pose kept", [&] { At("b4").SetParent(&At("b3"), false); }},
      {"a chain made a root", [&] { At("b12").SetParent(nullptr); }},
      {"a root hung under a chain", [&] { At("b12").SetParent(&At("a0"), false); }},
      {"a chain made a root, local pose kept", [&] { At("a1").SetParent(nullptr, false); }},
      {"hung back, world pose kept", [&] { At("a1").SetParent(&At("a0")); }},
      {"the deepest part moved under the root", [&] { At("b20").SetParent(root); }},
  };
  // The changes build on one another and their order matters: b12 must have become a root before
  // it can be hung under a0, and b4 must have left for a3 before it is brought back.
  for (const auto& [name, change] : changes) {
    ReadAll();
    change();
    ExpectAllAsPlain(name);
  }
}

// A chain taken from under a part that is then destroyed keeps its place, and follows its new parent.
TEST_F(TransformWorldPose, AChainSavedFromADestroyedPartFollowsItsNewParent) {
  ReadAll();
  Transform& saved = At("b6");
  const Vector3 before = saved.position();
  // Must come before the destruction: b6 carries b7 to b20 with it, and they would otherwise go
  // down with b5.
  saved.SetParent(root);
  Transform& lost = At("b5");
  // ReadAll and ExpectAllAsPlain follow the pointers in this list, so the doomed transform has to
  // leave it before it is destroyed.
  std::erase(all, &lost);
  world.Destroy(&lost.gameObject());
  // Carries out the destruction now, without stepping a frame.
  world.FlushDestroyed();
  EXPECT_EQ(saved.position(), before);
  ReadAll();
  root->SetLocalRotation(Quaternion::Euler(0, 45, 0));
  ExpectAllAsPlain("the root turned");
}

}  // namespace
