#include "app/scenes/ZombieModel.h"

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace {

using engine::MeshBuilder;
using engine::MeshPaint;
using engine::Vector3;

// Few facets on purpose: a level holds dozens of zombies and a software
// rasteriser pays for every triangle; the light and the silhouette carry it.
// Each mesh lists what lies outside first (cloth over skin, the face over the
// skull), so the pixels of what it hides fail the depth test before they are
// shaded; a limb ends in a flat lid where a sleeve or a shoe hides the end
// from every side (a dome that shows over a rim stays).
const MeshPaint kSkin = MeshPaint::Base();
const MeshPaint kDarkSkin = MeshPaint::Base({0.72f, 0.72f, 0.72f});
const MeshPaint kCloth = MeshPaint::Detail();
const MeshPaint kDarkCloth = MeshPaint::Detail({0.7f, 0.7f, 0.7f});
const MeshPaint kSocket = MeshPaint::Own({0.06f, 0.04f, 0.04f});
const MeshPaint kEye = MeshPaint::Own({2.2f, 1.9f, 0.6f});
const MeshPaint kMouth = MeshPaint::Own({0.3f, 0.03f, 0.03f});
const MeshPaint kTeeth = MeshPaint::Own({0.95f, 0.9f, 0.75f});
const MeshPaint kWound = MeshPaint::Own({0.5f, 0.05f, 0.05f});
const MeshPaint kShoe = MeshPaint::Own({0.2f, 0.15f, 0.11f});
const MeshPaint kBelt = MeshPaint::Own({0.22f, 0.16f, 0.1f});

engine::MeshData Head() {
  MeshBuilder b;
  // The face: cards just proud of the skull, seen from the front.
  b.SetPaint(kSocket);
  b.Card({0, 0.055f, 0.168f}, 0.24f, 0.075f);  // sunken sockets under the brow
  b.SetPaint(kEye);
  b.Card({0.062f, 0.055f, 0.172f}, 0.045f, 0.035f);
  b.Card({-0.062f, 0.055f, 0.172f}, 0.045f, 0.035f);
  b.SetPaint(kMouth);
  b.Card({0, -0.085f, 0.162f}, 0.16f, 0.05f);
  b.SetPaint(kTeeth);
  b.Card({0, -0.068f, 0.166f}, 0.14f, 0.02f);
  b.SetPaint(kDarkSkin);
  b.Box({0, -0.13f, 0.05f}, {0.22f, 0.07f, 0.2f});  // the jaw, hanging slack
  b.SetPaint(kSkin);
  b.Ellipsoid({0, 0.03f, -0.01f}, {0.165f, 0.185f, 0.17f}, 8, 5);
  return b.Take();
}

engine::MeshData Chest() {
  MeshBuilder b;
  // A torn shirt over the upper body, its hem in tatters, a wound through it.
  b.SetPaint(kCloth);
  b.Tube(-0.08f, 0.27f, {0.272f, 0, 0.168f}, 10, 4, 0.16f, 7);
  b.Ellipsoid({0, 0.26f, 0}, {0.27f, 0.07f, 0.16f}, 8, 2);  // over the shoulders
  b.SetPaint(kWound);
  b.Card({0.09f, -0.16f, 0.152f}, 0.12f, 0.08f);
  b.SetPaint(kBelt);
  b.Box({0, -0.3f, 0}, {0.46f, 0.06f, 0.28f});
  b.SetPaint(kSkin);
  b.Ellipsoid({0, 0.01f, 0}, {0.29f, 0.33f, 0.16f}, 8, 5);
  return b.Take();
}

engine::MeshData Arm() {
  MeshBuilder b;
  b.SetPaint(kCloth);
  b.Tube(0.08f, 0.29f, {0.08f, 0, 0.08f}, 6, 3, 0.09f, 11);  // a ragged sleeve
  b.SetPaint(kSkin);
  b.Capsule({0, 0.27f, 0}, {0, -0.17f, 0.02f}, 0.06f, 5, 2, {.a = true});
  b.SetPaint(kDarkSkin);
  b.Ellipsoid({0, -0.28f, 0.035f}, {0.045f, 0.07f, 0.035f}, 5, 3);  // the hand
  return b.Take();
}

engine::MeshData UpperLeg() {
  MeshBuilder b;
  b.SetPaint(kDarkCloth);
  b.Tube(-0.12f, 0.25f, {0.112f, 0, 0.118f}, 8, 4, 0.1f, 13);  // torn trousers
  b.SetPaint(kSkin);
  b.Capsule({0, 0.17f, 0}, {0, -0.18f, 0.01f}, 0.085f, 5);  // its dome shows over the trousers' rim
  return b.Take();
}

engine::MeshData Foot() {
  MeshBuilder b;
  b.SetPaint(kDarkCloth);
  b.Tube(0.06f, 0.22f, {0.09f, 0, 0.095f}, 6, 3, 0.12f, 17);
  b.SetPaint(kShoe);
  b.Box({0, -0.17f, 0.05f}, {0.13f, 0.09f, 0.29f});
  b.SetPaint(kSkin);  // the shin, from the knee (a dome over the trousers) down into the shoe
  b.Capsule({0, 0.18f, 0}, {0, -0.14f, -0.01f}, 0.065f, 5, 2, {.b = true});
  return b.Take();
}

// Raw flesh round a bone: what is left where a part came off.
engine::MeshData Stump() {
  MeshBuilder b;
  b.SetPaint(MeshPaint::Base({0.85f, 0.42f, 0.38f}));  // torn skin, in the kind's skin colour
  b.Ellipsoid({0, -0.05f, 0}, {0.5f, 0.3f, 0.5f}, 6, 3);
  b.SetPaint(kWound);
  b.Ellipsoid({0, 0.08f, 0}, {0.4f, 0.25f, 0.4f}, 6, 2);
  b.SetPaint(MeshPaint::Own({0.92f, 0.88f, 0.78f}));
  b.Box({0, 0.3f, 0}, {0.2f, 0.4f, 0.2f});
  return b.Take();
}

}  // namespace

void ZombieModel::AddTo(engine::MeshLibrary& library) {
  library.Add(kHead, Head());
  library.Add(kChest, Chest());
  library.Add(kArm, Arm());
  library.Add(kUpperLeg, UpperLeg());
  library.Add(kFoot, Foot());
  library.Add(kStump, Stump());
}
