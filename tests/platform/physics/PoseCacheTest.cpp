#include "platform/physics/BulletBridge.h"
#include "platform/physics/PoseCache.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using physics_test::PhysicsFixture;

using PoseCache = PhysicsFixture;

// Whatever order the transforms are asked for in, and however deep they hang,
// the cached walk and a transform's own give what the plain walk from the root
// gives, to the bit.
TEST_F(PoseCache, PlacesEveryTransformAsThePlainWalkDoes) {
  std::vector<Transform*> all;
  auto make = [&](Transform* parent, float k) {
    engine::GameObject* go = world().CreateGameObject("t", parent);
    go->transform().SetLocalPosition({0.3f * k, 1.1f - 0.2f * k, 0.7f});
    go->transform().SetLocalRotation(Quaternion::Euler(10.f * k, 33.f, -7.f * k));
    go->transform().SetLocalScale({1.f + 0.1f * k, 0.9f, 1.2f});
    all.push_back(&go->transform());
    return &go->transform();
  };
  // Two zombies of a level, each a body with parts and parts on parts, and a chain deeper than the cache keeps.
  Transform* level = make(nullptr, 1);
  for (int z = 0; z < 2; ++z) {
    Transform* body = make(make(level, 2.f + z), 3);
    for (int p = 0; p < 3; ++p) make(make(body, float(p)), 5);
  }
  Transform* deep = make(nullptr, 7);
  for (int d = 0; d < 20; ++d) deep = make(deep, float(d % 5));
  make(nullptr, 9);

  // Each level composed on its parent's world pose, from the root down: what
  // every walk must give, whatever it keeps along the way.
  struct Pose {
    Vector3 p, s;
    Quaternion q;
  };
  auto plain = [](const Transform& t, auto& self) -> Pose {
    if (!t.parent()) return {t.localPosition(), t.localScale(), t.localRotation()};
    const Pose up = self(*t.parent(), self);
    return {up.p + up.q * Vector3::Scale(up.s, t.localPosition()), Vector3::Scale(up.s, t.localScale()),
            up.q * t.localRotation()};
  };
  engine::physics_detail::PoseCache cache;
  auto same = [&](const Transform& t) {
    const Pose want = plain(t, plain);
    Vector3 p, s, cp, cs;
    Quaternion q, cq;
    t.GetWorldPose(p, q, s);
    cache.WorldPose(t, cp, cq, cs);
    auto bits = [](Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; };
    auto same3 = [](Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };  // Vector3's == allows a little
    return same3(p, want.p) && same3(s, want.s) && bits(q, want.q) && same3(cp, want.p) && same3(cs, want.s) &&
           bits(cq, want.q);
  };
  for (const Transform* t : all) EXPECT_TRUE(same(*t));
  for (auto it = all.rbegin(); it != all.rend(); ++it) EXPECT_TRUE(same(**it));
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(same(*all[(i * 7) % all.size()]));
}

}  // namespace
