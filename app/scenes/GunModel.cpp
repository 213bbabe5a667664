/*
 * Shapes the gun and its mount from boxes, capsules and ellipsoids and adds both to the mesh
 * library under the names the renderers ask for. The builder keeps state: a paint holds for every
 * shape until the next SetPaint, so moving a shape can change its colour. The gun is centred on
 * its pivot, the mount on the weapon's foot.
 */
#include "app/scenes/GunModel.h"

#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace {

using engine::MeshBuilder;
using engine::MeshPaint;
using engine::Quaternion;
using engine::Vector3;

engine::MeshData Gun() {
  MeshBuilder b;
  b.SetPaint(MeshPaint::Base());
  b.Box({0, 0, -0.08f}, {0.3f, 0.26f, 0.72f});                 // receiver
  b.Box({0, 0.15f, -0.1f}, {0.22f, 0.05f, 0.58f});             // top cover
  b.Capsule({0, 0.02f, 0.25f}, {0, 0.02f, 0.9f}, 0.085f, 10);  // barrel jacket
  b.Box({0.2f, -0.12f, 0}, {0.05f, 0.28f, 0.22f});             // cradle arms
  b.Box({-0.2f, -0.12f, 0}, {0.05f, 0.28f, 0.22f});
  b.SetPaint(MeshPaint::Base({0.55f, 0.55f, 0.55f}));
  b.Capsule({0, 0.02f, 0.85f}, {0, 0.02f, 1.06f}, 0.045f, 8);  // barrel
  b.Box({0, 0.02f, 1.06f}, {0.13f, 0.1f, 0.1f});               // muzzle brake
  b.Box({0, 0.14f, 0.82f}, {0.025f, 0.1f, 0.025f});            // front sight
  b.Box({0, 0.21f, -0.3f}, {0.1f, 0.05f, 0.025f});             // rear sight
  b.SetPaint(MeshPaint::Own({0.3f, 0.34f, 0.18f}));
  b.Box({-0.25f, -0.04f, -0.06f}, {0.16f, 0.22f, 0.3f});       // ammunition box
  b.SetPaint(MeshPaint::Own({0.85f, 0.65f, 0.22f}));
  // Each link drops 0.03 and moves 0.035 forward, from (0.06, -0.13) to (-0.06, 0.01) in y and z.
  for (int i = 0; i < 5; ++i) {                                 // the belt into the gun, brass
    b.Box({-0.16f, 0.06f - 0.03f * static_cast<float>(i), -0.13f + 0.035f * static_cast<float>(i)},
          {0.04f, 0.025f, 0.03f});
  }
  b.SetPaint(MeshPaint::Own({0.1f, 0.1f, 0.11f}));
  b.Capsule({0.11f, -0.12f, -0.52f}, {0.11f, 0.07f, -0.56f}, 0.032f, 6);  // spade grips
  b.Capsule({-0.11f, -0.12f, -0.52f}, {-0.11f, 0.07f, -0.56f}, 0.032f, 6);
  b.Box({0, -0.02f, -0.5f}, {0.24f, 0.04f, 0.04f});
  return b.Take();
}

// With a foot height of 1.2 the ground lies at y = -1.2, and only the pedestal stretches to fit.
engine::MeshData Mount(float height, float footHeight) {
  MeshBuilder b;
  const float foot = -footHeight;  // the ground, from the weapon's foot
  b.SetPaint(MeshPaint::Base());
  b.Capsule({0, foot + 0.2f, 0}, {0, height - 0.22f, 0}, 0.08f, 10);  // pedestal
  b.Ellipsoid({0, height - 0.16f, 0}, {0.13f, 0.09f, 0.13f}, 10, 5);  // pivot
  b.Ellipsoid({0, foot + 0.04f, 0}, {0.42f, 0.06f, 0.42f}, 12, 4);    // base plate
  for (int leg = 0; leg < 3; ++leg) {                                  // tripod
    // 2.094 radians is a third of a turn; the 0.5 turns the whole tripod so that no leg points
    // straight ahead.
    const float a = 2.094f * static_cast<float>(leg) + 0.5f;
    b.Capsule({0, foot + 0.75f, 0}, {std::sin(a) * 0.75f, foot + 0.03f, std::cos(a) * 0.75f}, 0.035f, 6);
  }
  // Sandbags in a half ring before the gun, two courses, each bag a little turned.
  b.SetPaint(MeshPaint::Own({0.56f, 0.49f, 0.34f}));
  for (int course = 0; course < 2; ++course) {
    const int bags = 7 - course;
    for (int i = 0; i < bags; ++i) {
      // The upper course has one bag fewer and starts half a step in, so its bags lie over the
      // joints: t runs from 0 to 1 below and from 1/12 to 11/12 above.
      const float t = (static_cast<float>(i) + 0.5f * static_cast<float>(course)) / 6.f;
      const float a = -1.7f + 3.4f * t;
      const Vector3 at{std::sin(a) * 1.25f, foot + 0.12f + 0.2f * static_cast<float>(course), std::cos(a) * 1.25f};
      // The angle is in radians and Euler takes degrees. The placement carries the bag, which is
      // drawn at the origin.
      b.SetPlacement(at, Quaternion::Euler(0, a * 57.2958f + 90.f, 0));
      b.Ellipsoid({0, 0, 0}, {0.32f, 0.11f, 0.17f}, 8, 4);
    }
  }
  return b.Take();
}

}  // namespace

void GunModel::AddTo(engine::MeshLibrary& library, float height, float footHeight) {
  library.Add(kGun, Gun());
  library.Add(kMount, Mount(height, footHeight));
}
