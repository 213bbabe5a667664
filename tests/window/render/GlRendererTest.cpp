/*
 * Draws small scenes with the real renderer and checks pixels read back from the picture, with the
 * parameterised tests run once per way of batching meshes. A test fills the fixture's world with a
 * camera, lights and objects, calls Render(), and looks at pixels of the image it gets, mostly
 * where WorldToScreenPoint puts a known world point. Screen points and image pixels share an
 * origin at the lower left, so the two can be used together without flipping. The picture is 540
 * by 960, which makes (270, 480) its middle. Some tests switch the batching halfway or call
 * Prepare and Submit themselves, to compare pictures or to test the order of those steps.
 */
#include "platform/render/backend/GlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/backend/FramebufferCapture.h"
#include "platform/render/backend/Gl.h"
#include "platform/ui/WorldText.h"
#include "tests/window/WindowFixture.h"

namespace engine::testing {
namespace {

// The parameter is the batching the test starts with. SetUp applies it before the body runs, so a
// body needs to set it only when it compares the two ways.
class GlRendererTest : public WindowFixture,
                       public ::testing::WithParamInterface<MeshBatching> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A skip in the base class returns from the base's SetUp alone, so this one has to stop by
    // itself before it reaches for a renderer.
    if (IsSkipped()) return;
    renderer().SetBatching(GetParam());
  }
  GlRenderer& renderer() { return *app().renderer(); }

  // A light shining the way the camera looks, so faces towards the camera are the lit ones.
  void AddLightAlong(Vector3 forward) {
    GameObject* go = world().CreateGameObject("Light");
    go->transform().SetRotation(Quaternion::LookRotation(forward));
    go->AddComponent<Light>();
  }
};

TEST_P(GlRendererTest, RedBoxIsRedAtTheCentreAndTheBackgroundAroundIt) {
  // The background is given as fractions and read back as bytes: 0.1 becomes 25.5, so the corner
  // may hold 24 to 27 in red, and likewise 49 to 53 in green and 75 to 78 in blue.
  AddCamera({0, 0, -5}, {0, 0, 0}, {0.1f, 0.2f, 0.3f, 1});
  AddMesh(MeshKind::Box, {0, 0, 0}, {2, 2, 2}, Color::red());
  const CapturedImage& image = Render();
  ASSERT_EQ(image.width, 540);
  EXPECT_TRUE(IsReddish(image.At(270, 480)));
  const auto corner = image.At(5, 5);
  EXPECT_NEAR(corner[0], 0.1 * 255, 2);
  EXPECT_NEAR(corner[1], 0.2 * 255, 2);
  EXPECT_NEAR(corner[2], 0.3 * 255, 2);
}

// Seen from every side, the face towards the camera is the one drawn: its
// light is the full light behind the camera, not the ambient of a far face.
TEST_P(GlRendererTest, TheNearFaceOfABoxIsDrawnFromEverySide) {
  // The views from above and below stand 0.01 off the axis. Looking exactly along the vertical
  // would leave the camera's roll undefined when up is the vertical too.
  const Vector3 sides[] = {{0, 0, -5}, {0, 0, 5}, {5, 0, 0}, {-5, 0, 0}, {0, 5, 0.01f}, {0, -5, 0.01f}};
  Camera& camera = AddCamera(sides[0], {0, 0, 0});
  AddMesh(MeshKind::Box, {0, 0, 0}, {2, 2, 2}, Color::white());
  GameObject* light = world().CreateGameObject("Light");
  light->AddComponent<Light>();
  for (const Vector3 side : sides) {
    camera.transform().SetPosition(side);
    camera.transform().LookAt({0, 0, 0});
    // The light takes the camera's rotation at each side, so the near face is lit head-on. A far
    // or inner face drawn in its place would be turned away from the light and miss the bound of
    // 230.
    light->transform().SetRotation(camera.transform().rotation());
    const auto centre = Render().At(270, 480);
    EXPECT_GT(centre[0], 230) << "camera at " << side.x << ", " << side.y << ", " << side.z;
  }
}

TEST_P(GlRendererTest, AMirroredBoxIsDrawnFromTheOutsideToo) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  AddLightAlong({0, 0, 1});
  // One negative scale turns the winding of the box's triangles round. A renderer that culls by
  // winding has to allow for that, or it would drop the near face and show the inside of the far
  // one, which the light does not reach.
  AddMesh(MeshKind::Box, {0, 0, 0}, {-2, 2, 2}, Color::white());
  EXPECT_GT(Render().At(270, 480)[0], 230);
}

TEST_P(GlRendererTest, EveryKindOfMeshIsDrawnWhereItStands) {
  AddCamera({0, 0, -8}, {0, 0, 0});
  const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Quad};
  // The five stand 1.2 apart, from x = -2.4 to 2.4, and are 0.8 wide. The gaps of 0.4 keep a
  // neighbour from covering the point checked for a mesh that is missing.
  for (int i = 0; i < 5; ++i) AddMesh(kinds[i], {-2.4f + 1.2f * static_cast<float>(i), 0, 0}, {0.8f, 0.8f, 0.8f}, Color::red());
  // Turning the plane by -30 degrees about x tips its upward normal to about (0, 0.87, -0.5),
  // towards the camera at negative z, so it shows as a broad green area low in the picture.
  AddMesh(MeshKind::Plane, {0, -2.5f, 0}, {1, 1, 1}, Color::green()).transform().SetRotation(Quaternion::Euler(-30, 0, 0));
  const CapturedImage& image = Render();
  for (int i = 0; i < 5; ++i) {
    const Vector3 at = Camera::main(world())->WorldToScreenPoint({-2.4f + 1.2f * static_cast<float>(i), 0, 0});
    EXPECT_TRUE(IsReddish(image.At(static_cast<int>(at.x), static_cast<int>(at.y)))) << "mesh " << i;
  }
  // Row 100 lies well below the middle, where the row of red meshes stands, so what shows here is
  // the plane. The bounds ask for clearly green rather than for a given brightness.
  const auto floor = image.At(270, 100);
  EXPECT_GT(floor[1], 60);
  EXPECT_LT(floor[0], 30);
}

TEST_P(GlRendererTest, DrawCallsStayFewWhateverTheNumberOfObjects) {
  AddCamera({0, 8, -20}, {0, 0, 0});
  // Lays boxes in rows of twenty: i % 20 picks the column from -10 to 9 and i / 20 the row. The
  // colour changes with i, so boxes can share a draw call only if the batching copes with
  // differing colours.
  const auto addBoxes = [&](int count) {
    for (int i = 0; i < count; ++i) {
      AddMesh(MeshKind::Box, {static_cast<float>(i % 20) - 10, 0, static_cast<float>(i / 20)}, {0.5f, 0.5f, 0.5f},
              Color{0.2f + 0.003f * static_cast<float>(i), 0.5f, 0.5f, 1});
    }
  };
  addBoxes(20);
  Render();
  // Taken before the next boxes are added, as the number to compare with. Twenty boxes and two
  // hundred must cost the same number of calls.
  const int few = app().drawCalls();
  // Counting starts from i = 0 again, so the first twenty of these fall on the boxes already
  // there. That does not matter to the count, which takes in covered boxes too: 20 + 180 = 200.
  addBoxes(180);
  Render();
  EXPECT_EQ(renderer().instanceCount(), 200);
  EXPECT_EQ(app().drawCalls(), few);
  EXPECT_LE(app().drawCalls(), 50);
}

TEST_P(GlRendererTest, HiddenAndShrunkRenderersAreNotDrawn) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  // Three ways of not being drawn: the component is switched off, the scale is zero, or the object
  // is inactive. The instance count of 0 shows that they are left out of the work, not merely
  // invisible in the picture.
  MeshRenderer& off = AddMesh(MeshKind::Box, {-1, 0, 0}, {1, 1, 1}, Color::red());
  off.SetEnabled(false);
  AddMesh(MeshKind::Box, {1, 0, 0}, {0, 0, 0}, Color::red());
  AddMesh(MeshKind::Box, {0, 1, 0}, {1, 1, 1}, Color::red()).gameObject().SetActive(false);
  Render();
  EXPECT_EQ(renderer().instanceCount(), 0);
}

// Both ways of batching light and place alike, so a GPU and a software GL
// draw one picture, through a perspective and an orthographic view alike,
// with turned, squashed and mirrored placements among them.
TEST_P(GlRendererTest, BatchingsDrawTheSamePicture) {
  Camera& camera = AddCamera({0, 3, -6}, {0, 0, 0}, {0.3f, 0.3f, 0.35f, 1});
  GameObject* sun = world().CreateGameObject("Sun");
  sun->transform().SetRotation(Quaternion::Euler(40, 30, 0));
  sun->AddComponent<Light>()->SetIntensity(0.7f);
  GameObject* lamp = world().CreateGameObject("Lamp");
  lamp->transform().SetPosition({1, 2, -1});
  Light* point = lamp->AddComponent<Light>();
  point->SetType(LightType::Point);
  point->SetColor({1, 0.6f, 0.3f, 1});
  point->SetRange(6);
  AddMesh(MeshKind::Sphere, {-1.5f, 0.5f, 0}, {1, 1, 1}, Color{0.8f, 0.3f, 0.3f, 1});
  AddMesh(MeshKind::Box, {0, 0.5f, 0}, {1, 1, 1}, Color{0.3f, 0.8f, 0.3f, 1}).transform().SetRotation(Quaternion::Euler(0, 30, 0));
  AddMesh(MeshKind::Capsule, {1.5f, 0.5f, 0}, {0.6f, 0.5f, 0.6f}, Color{0.3f, 0.3f, 0.8f, 1});
  // One negative factor mirrors the shape, and the uneven scale together with the turn means
  // normals cannot simply be rotated along with it. Both batchings have to get these cases right
  // for the pictures to agree.
  AddMesh(MeshKind::Sphere, {-0.8f, 1.6f, 0.5f}, {-0.9f, 0.4f, 0.6f}, Color{0.8f, 0.8f, 0.3f, 1})
      .transform().SetRotation(Quaternion::Euler(25, -40, 10));
  AddMesh(MeshKind::Cylinder, {0.9f, 1.5f, 0.4f}, {0.5f, -0.8f, 0.3f}, Color{0.8f, 0.4f, 0.8f, 1})
      .transform().SetRotation(Quaternion::Euler(-30, 60, 20));
  AddMesh(MeshKind::Plane, {0, 0, 0}, {1, 1, 1}, Color{0.6f, 0.6f, 0.6f, 1});
  for (const bool orthographic : {false, true}) {
    camera.SetOrthographic(orthographic);
    camera.SetOrthographicSize(2.5f);
    // The pass before ended on the other batching, so the parameter's own has to be set again for
    // the orthographic round.
    renderer().SetBatching(GetParam());
    // Held by value, so that this picture stays as it is whatever the second Render() does with
    // its image.
    const CapturedImage mine = Render();
    renderer().SetBatching(GetParam() == MeshBatching::Merged ? MeshBatching::Instanced : MeshBatching::Merged);
    const CapturedImage other = Render();
    ASSERT_EQ(mine.rgb.size(), other.rgb.size());
    int differing = 0;
    // This counts colour values, three to a pixel, that are more than 3 apart. A picture of 540 by
    // 960 has 1,555,200 of them, and dividing by 500 lets fewer than 3110 differ.
    for (std::size_t i = 0; i < mine.rgb.size(); ++i) differing += std::abs(mine.rgb[i] - other.rgb[i]) > 3;
    // Only edge pixels may round differently.
    EXPECT_LT(differing, static_cast<int>(mine.rgb.size() / 500)) << (orthographic ? "orthographic" : "perspective");
  }
}

// A far crowd of parts a few pixels across: most of their triangles fall
// between pixels' centres, and what the merged way leaves out of them
// changes no pixel.
TEST_P(GlRendererTest, AFarCrowdOfTinyPartsLooksTheSameEitherWay) {
  const Color background{0.3f, 0.3f, 0.35f, 1};
  AddCamera({0, 2, -30}, {0, 0, 0}, background);
  AddLightAlong({0.3f, -0.5f, 1});
  // Thirty columns by twenty rows: x runs from -8.7 to 8.7 after the factor of 0.6, z from -10 to
  // 9, and the height steps through 0, 0.3, 0.6, 0.9 and 1.2. Spheres and capsules take turns.
  for (int i = 0; i < 600; ++i) {
    const float x = static_cast<float>(i % 30) - 14.5f, z = static_cast<float>(i / 30) - 10;
    AddMesh(i % 2 ? MeshKind::Sphere : MeshKind::Capsule, {x * 0.6f, 0.3f * static_cast<float>(i % 5), z},
            {0.12f, 0.16f, 0.12f}, Color{0.9f, 0.4f, 0.2f, 1});
  }
  const CapturedImage mine = Render();
  renderer().SetBatching(GetParam() == MeshBatching::Merged ? MeshBatching::Instanced : MeshBatching::Merged);
  const CapturedImage other = Render();
  ASSERT_EQ(mine.rgb.size(), other.rgb.size());
  // Counts the pixels that something covers, told by red or blue lying more than 8 from the
  // background's 77 and 89. Green is not asked, as the parts' 0.4 is close to the background's
  // 0.3.
  const auto covered = [&](const CapturedImage& image) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
      count += std::abs(image.rgb[i] - static_cast<int>(background.r * 255 + 0.5f)) > 8 ||
               std::abs(image.rgb[i + 2] - static_cast<int>(background.b * 255 + 0.5f)) > 8;
    }
    return count;
  };
  int differing = 0;
  for (std::size_t i = 0; i < mine.rgb.size(); i += 3) {
    bool off = false;
    // A pixel counts once however many of its channels are off, so the sum can be set against the
    // number of covered pixels.
    for (int c = 0; c < 3; ++c) off |= std::abs(mine.rgb[i + c] - other.rgb[i + c]) > 3;
    differing += off;
  }
  const int pixels = covered(mine);
  // Two empty pictures would agree perfectly, so the crowd must be seen before the comparison
  // means anything.
  ASSERT_GT(pixels, 3000) << "the crowd shows";
  // Both limits are shares of the covered pixels, because the large background would water down a
  // share of the whole picture. With 4000 covered, the other count may be 40 away and fewer than
  // 200 pixels may differ.
  EXPECT_NEAR(covered(other), pixels, pixels / 100);
  EXPECT_LT(differing, pixels / 20);
}

// A frame prepared and never handed to the GL (its window minimised, say)
// gives way to the next, which shows the world as it is by then.
TEST_P(GlRendererTest, AFramePreparedButNeverDrawnGivesWayToTheNext) {
  AddCamera({0, 0, -5}, {0, 0, 0});
  AddLightAlong({0, 0, 1});
  MeshRenderer& box = AddMesh(MeshKind::Box, {-1.5f, 0, 0}, {1, 1, 1}, Color::red());
  Render();
  // This frame holds the box on the left and is not submitted. The second Prepare has to replace
  // what it gathered: if the two added up, the box would show in both places.
  renderer().Prepare(world(), 540, 960);
  box.transform().SetPosition({1.5f, 0, 0});
  renderer().Prepare(world(), 540, 960);
  // The GL steps are done by hand here instead of through Render(), so the viewport has to be set
  // before Submit draws, and the picture is read back straight after it.
  glViewport(0, 0, 540, 960);
  renderer().Submit(world());
  const CapturedImage image = FramebufferCapture::Read(540, 960);
  Camera* camera = Camera::main(world());
  const Vector3 now = camera->WorldToScreenPoint({1.5f, 0, 0}), before = camera->WorldToScreenPoint({-1.5f, 0, 0});
  EXPECT_TRUE(IsReddish(image.At(static_cast<int>(now.x), static_cast<int>(now.y))));
  EXPECT_FALSE(IsReddish(image.At(static_cast<int>(before.x), static_cast<int>(before.y))));
}

TEST_P(GlRendererTest, ParticlesTrailsAndWorldTextsShow) {
  AddCamera({0, 0, -10}, {0, 0, 0});
  GameObject* burst = world().CreateGameObject("Burst");
  burst->transform().SetPosition({-3, 2, 0});
  auto* particles = burst->AddComponent<ParticleSystem>();
  // With no play on awake and a rate of 0, the five particles of Emit(5) are the ones to be seen.
  // No speed and no shape keep them where the object stands, and a life of 10 outlasts the few
  // frames drawn.
  particles->main.playOnAwake = false;
  particles->main.startSpeed = 0;
  particles->main.startSize = 1;
  particles->main.startLifetime = 10;
  particles->main.startColor = Color::green();
  particles->emission.rateOverTime = 0;
  particles->shape.enabled = false;
  particles->Emit(5);

  GameObject* bullet = world().CreateGameObject("Bullet");
  bullet->transform().SetPosition({-3, -2, 0});
  auto* trail = bullet->AddComponent<TrailRenderer>();
  trail->SetStartWidth(0.5f);
  trail->SetEndWidth(0.5f);
  trail->SetSharedMaterial(Material::Create("Trail", Color::blue()));
  // The bullet moves 0.6 between frames, far more than this distance, so the steps are long enough
  // to leave points in the trail.
  trail->SetMinVertexDistance(0.05f);

  GameObject* label = world().CreateGameObject("Label");
  label->transform().SetPosition({3, 2, 0});
  auto* text = label->AddComponent<WorldText>();
  text->SetText("88");
  text->SetFontSize(1.5f);
  text->SetColor(Color::red());

  // The trail comes from moving the object between renders: x goes from -3 to 2.4 in steps of 0.6,
  // passing 0 at i = 5. That is why the ribbon is looked for at (0, -2, 0).
  for (int i = 0; i < 10; ++i) {
    bullet->transform().SetPosition({-3.f + 0.6f * static_cast<float>(i), -2, 0});
    Render(1);
  }
  const CapturedImage& image = Render(1);
  Camera* camera = Camera::main(world());
  const Vector3 puff = camera->WorldToScreenPoint({-3, 2, 0});
  EXPECT_GT(image.At(static_cast<int>(puff.x), static_cast<int>(puff.y))[1], 150);
  const Vector3 ribbon = camera->WorldToScreenPoint({0, -2, 0});
  EXPECT_GT(image.At(static_cast<int>(ribbon.x), static_cast<int>(ribbon.y))[2], 100);
  const Vector3 at = camera->WorldToScreenPoint({3, 2, 0});
  // The strokes of the digits need not cross the middle of the label, so red pixels are counted
  // over a field of 81 by 61 around it.
  int red = 0;
  for (int dx = -40; dx <= 40; ++dx) {
    for (int dy = -30; dy <= 30; ++dy) red += IsReddish(image.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
  }
  // A machine without a font cannot show the label, but the checks on the particles and the trail
  // above still hold there.
  if (FontAvailable()) {
    EXPECT_GT(red, 50);
  }
}

TEST_P(GlRendererTest, ReadOutsShowOverThePartTheyLabelButNotThroughAWall) {
  if (!FontAvailable()) GTEST_SKIP() << "no font on this machine";
  AddCamera({0, 0, -10}, {0, 0, 0});
  // The left label sits at the centre of this box, 0.3 behind its front face, and still has to
  // show.
  AddMesh(MeshKind::Box, {-2, 0, 0}, {2, 2, 0.6f}, Color::blue());  // about a body part's depth
  // The right label is 2.9 behind this wall's back. The line from the camera to it crosses z = -3
  // at x = 2 * 7 / 10 = 1.4, inside the wall's span from 0.75 to 3.25, so the wall does cover it.
  AddMesh(MeshKind::Box, {2, 0, -3}, {2.5f, 2.5f, 0.2f}, Color::blue());  // a wall in front of the right label
  for (float x : {-2.f, 2.f}) {
    GameObject* label = world().CreateGameObject("Label");
    label->transform().SetPosition({x, 0, 0});
    auto* text = label->AddComponent<WorldText>();
    text->SetText("8");
    text->SetFontSize(1.2f);
    text->SetColor(Color::red());
  }
  const CapturedImage& image = Render();
  const auto redNear = [&](Vector3 world) {
    // The parameter named world hides the fixture's method here, hence this->world().
    const Vector3 at = Camera::main(this->world())->WorldToScreenPoint(world);
    int red = 0;
    for (int dx = -30; dx <= 30; ++dx) {
      for (int dy = -30; dy <= 30; ++dy) red += IsReddish(image.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy));
    }
    return red;
  };
  EXPECT_GT(redNear({-2, 0, 0}), 30);
  EXPECT_EQ(redNear({2, 0, 0}), 0);
}

// A texture of two colours side by side: red on the left half, blue on the right.
Texture Halves(const char* name) {
  Texture t{name, 4, 4, {}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool left = x < 2;
      // Pixels are appended row by row as four bytes, red, green, blue and alpha, so the order of
      // the loops is the layout of the texture: 4 * 4 * 4 = 64 bytes.
      t.rgba.insert(t.rgba.end(), {static_cast<std::uint8_t>(left ? 255 : 0), 0, static_cast<std::uint8_t>(left ? 0 : 255), 255});
    }
  return t;
}

TEST_P(GlRendererTest, TheMainTextureIsDrawnWithItsTiling) {
  world().service<TextureLibrary>().Add(Halves("halves"));
  AddCamera({0, 0, -9}, {0, 0, 0});
  AddLightAlong({0, 0, 1});
  MeshRenderer& quad = AddMesh(MeshKind::Quad, {0, 0, 0}, {4, 4, 1}, Color::white());
  quad.material().SetMainTexture("halves");
  // Renders the quad and spells out its colours from left to right. A letter needs a lead of 60
  // between red and blue, so white, which has both alike, reads as '?'.
  const auto stripes = [&] {
    const CapturedImage& image = Render();
    const Camera& camera = *Camera::main(world());
    std::string seen;
    // Eight samples from -1.75 to 1.75, in the middles of eighths of the 4 wide quad. This keeps
    // them off the seams at halves and quarters, where the colours meet. The step of 0.5 is exact
    // in binary, so no rounding adds or drops a sample.
    for (float x = -1.75f; x < 2.f; x += 0.5f) {
      const Vector3 at = camera.WorldToScreenPoint({x, 0, 0});
      const auto p = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
      seen += p[0] > p[2] + 60 ? 'r' : (p[2] > p[0] + 60 ? 'b' : '?');
    }
    return seen;
  };
  EXPECT_EQ(stripes(), "rrrrbbbb");
  // The first four samples sit at 1/16, 3/16, 5/16 and 7/16 of the width. Doubled they become 1/8,
  // 3/8, 5/8 and 7/8, which gives "rrbb", and the right half of the quad repeats it.
  quad.material().SetMainTextureScale({2, 1});
  EXPECT_EQ(stripes(), "rrbbrrbb");
  // The offset is added after the scale: 1/8 + 1/2 = 5/8 is blue and 5/8 + 1/2 = 9/8 wraps round
  // to 1/8, red, so the stripes change places.
  quad.material().SetMainTextureOffset({0.5f, 0});
  EXPECT_EQ(stripes(), "bbrrbbrr");
  quad.material().SetMainTexture("no such texture");
  EXPECT_EQ(stripes(), "????????") << "a texture nobody made draws as none: plain white";
}

TEST_P(GlRendererTest, ACastingObjectThrowsASoftShadowOnTheFloorAlongTheLight) {
  world().service<RenderSettings>().shadowStrength = 0.8f;
  // As with the views from above earlier, the small step in z keeps the view from running exactly
  // along the vertical.
  AddCamera({0, 12, -0.01f}, {0, 0, 0});
  GameObject* sun = world().CreateGameObject("Sun");
  sun->transform().SetRotation(Quaternion::LookRotation(Vector3{1, -1, 0}.normalized()));
  Light* light = sun->AddComponent<Light>();
  light->SetCastsShadows(true);
  AddMesh(MeshKind::Plane, {0, 0, 0}, {2, 1, 2}, Color{0.6f, 0.6f, 0.6f, 1});
  MeshRenderer& box = AddMesh(MeshKind::Box, {-3, 1, 0}, {1, 1, 1}, Color::red());
  // Draws a new frame at each call, so a change to the light or the box counts from the next
  // reading. Green is read because the grey floor has it and the red box does not.
  const auto floorAt = [&](Vector3 p) {
    const Vector3 at = Camera::main(world())->WorldToScreenPoint(p);
    return static_cast<int>(Render().At(static_cast<int>(at.x), static_cast<int>(at.y))[1]);
  };
  // Along the light from (-3, 1): the floor at (-2, 0).
  const int lit = floorAt({-2, 0, 0});
  // The reading before this line was taken without the box's shadow, so lit is the plain
  // brightness of the same spot. The test counts on AddMesh giving a renderer that does not cast
  // yet.
  box.SetCastShadows(true);
  EXPECT_LT(floorAt({-2, 0, 0}), lit * 0.6) << "the shadow falls where the light meets the floor";
  // This spot is 2.5 to the side of the light's path through the box, whose half width is 0.5, so
  // the shadow's soft edge must have ended before it.
  EXPECT_GT(floorAt({-2, 0, 2.5f}), lit * 0.9) << "and is soft, not spread over the floor";
  light->SetCastsShadows(false);
  EXPECT_GT(floorAt({-2, 0, 0}), lit * 0.9) << "a light that casts none throws none";
}

TEST_P(GlRendererTest, TheSkyRunsFromHorizonToZenithWhereNothingStands) {
  auto& settings = world().service<RenderSettings>();
  settings.sky = true;
  settings.skyZenith = {0, 0, 1, 1};
  settings.skyHorizon = {1, 1, 1, 1};
  Camera& camera = AddCamera({0, 1, 0}, {0, 1, 10}, {0, 0, 0, 1});
  camera.SetFieldOfView(90);
  AddMesh(MeshKind::Box, {0, 1, 10}, {2, 2, 2}, Color::red());
  const CapturedImage& image = Render();
  // The camera looks level, so row 480 is the horizon. Column 20 lies to the left of the box, and
  // row 955 is close under the top of the picture.
  const auto top = image.At(270, 955), horizon = image.At(20, 480), box = image.At(270, 480);
  EXPECT_GT(top[2], top[0] + 80) << "bluer towards the zenith";
  EXPECT_GT(horizon[0], 200) << "pale at the horizon";
  EXPECT_TRUE(IsReddish(box)) << "the sky only fills what nothing covers";

  // The sky paints over the last frame wherever nothing stands now.
  settings.sky = false;
  // A frame of plain green is drawn first, then the sky comes back with a black background. Sky,
  // box and background have no green of their own, so a green pixel later on can only be left from
  // this frame.
  camera.SetBackgroundColor(Color::green());
  Render();
  settings.sky = true;
  camera.SetBackgroundColor(Color::black());
  const CapturedImage& again = Render();
  int green = 0;
  for (std::size_t i = 0; i + 2 < again.rgb.size(); i += 3) {
    green += again.rgb[i + 1] > again.rgb[i] + 60 && again.rgb[i + 1] > again.rgb[i + 2] + 60;
  }
  EXPECT_EQ(green, 0);
}

// The sky leaves out the rows a floor hides; as the floor sinks, the rows it
// uncovers show sky again, not what the floor left in them.
TEST_P(GlRendererTest, TheSkyFillsTheRowsASinkingFloorUncovers) {
  auto& settings = world().service<RenderSettings>();
  settings.skyZenith = {0, 0, 1, 1};
  settings.skyHorizon = {1, 1, 1, 1};
  settings.skyNadir = {0, 0, 0.5f, 1};
  Camera& camera = AddCamera({0, 1, 0}, {0, 1, 10}, Color::green());
  camera.SetFieldOfView(60);
  // The floor is 200 wide, so even its far end spans the picture from side to side, and rows can
  // be counted as wholly floor or wholly sky.
  MeshRenderer& floor = AddMesh(MeshKind::Box, {0, -1, 10}, {200, 1, 40}, Color::red());
  settings.sky = false;
  Render();
  settings.sky = true;
  for (const float top : {-0.5f, -2.5f, -4.5f}) {
    // The box is 1 high, so its centre goes half a unit below the wanted top.
    floor.transform().SetPosition({0, top - 0.5f, 10});
    const CapturedImage& image = Render(1);
    // The floor reaches from z = -10 to 30. Seen from above its top, the far end is the highest
    // row it fills, and that row drops as the floor sinks.
    const int edge = static_cast<int>(camera.WorldToScreenPoint({0, top, 30}).y);
    // Keeps the edge at least ten rows inside the picture, so that there are rows of sky and rows
    // of floor to count.
    ASSERT_GT(edge, 10);
    ASSERT_LT(edge, image.height - 10);
    // A row of leeway allows for rounding at the edge. With the edge at row 400, rows 0 to 401
    // count as below, and more than 398 * 540 = 214,920 red pixels are wanted there.
    int green = 0, redAbove = 0, redBelow = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const auto p = image.At(x, y);
        green += p[1] > p[0] + 60 && p[1] > p[2] + 60;
        (y > edge + 1 ? redAbove : redBelow) += IsReddish(p);
      }
    }
    EXPECT_EQ(green, 0) << "floor top " << top;
    EXPECT_EQ(redAbove, 0) << "floor top " << top;
    EXPECT_GT(redBelow, image.width * (edge - 2)) << "floor top " << top;
  }
}

TEST_P(GlRendererTest, FogTintsFarThingsAndLeavesNearOnes) {
  auto& settings = world().service<RenderSettings>();
  settings.fogDensity = 1;
  settings.fogColor = {0, 0, 1, 1};
  settings.fogStartDistance = 5;
  settings.fogEndDistance = 40;
  AddCamera({0, 0, 0}, {0, 0, 10});
  AddLightAlong({0, 0, 1});
  // The near face is at z = 3.5, closer than the fog's start at 5, so the box keeps its red.
  AddMesh(MeshKind::Box, {-1, 0, 4}, {1, 1, 1}, Color::red());
  // The near face at (6, 0, 36) is about 36.5 from the eye. On a straight run from 5 to 40 that is
  // (36.5 - 5) / 35, or about 0.9 of the way into the blue.
  AddMesh(MeshKind::Box, {6, 0, 38}, {4, 4, 4}, Color::red());
  const CapturedImage& image = Render();
  const Camera& camera = *Camera::main(world());
  const auto at = [&](Vector3 p) {
    const Vector3 s = camera.WorldToScreenPoint(p);
    return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_TRUE(IsReddish(at({-1, 0, 3.5f})));
  EXPECT_GT(at({6, 0, 36}).at(2), 150) << "the far box melts into the fog";
}

TEST_P(GlRendererTest, ALibraryMeshIsDrawnInItsOwnShapeAndColours) {
  // SetPaint holds for the boxes built after it. The base and detail paints take their colours
  // from the material when drawn, while Own carries its green in the mesh.
  MeshBuilder b;
  b.SetPaint(MeshPaint::Base());
  b.Box({-1, 0, 0}, {1, 1, 1});
  b.SetPaint(MeshPaint::Detail());
  b.Box({1, 0, 0}, {1, 1, 1});
  b.SetPaint(MeshPaint::Own({0, 1, 0}));
  b.Box({0, 1.5f, 0}, {1, 1, 1});
  world().service<MeshLibrary>().Add("three", b.Take());
  AddCamera({0, 0.5f, -6}, {0, 0.5f, 0});
  AddLightAlong({0, 0, 1});
  // The kind given here is replaced at once by the named mesh, while the red material stays and
  // colours the part with the base paint.
  MeshRenderer& shape = AddMesh(MeshKind::Box, {0, 0, 0}, {1, 1, 1}, Color::red());
  shape.SetMesh(Mesh::Named("three"));
  shape.material().SetColor(Material::kDetailColor, Color::blue());
  const Camera& camera = *Camera::main(world());
  const auto at = [&](const CapturedImage& image, Vector3 p) {
    const Vector3 s = camera.WorldToScreenPoint(p);
    return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // Kept by value, as a second picture is drawn further down. The points looked up lie on the
  // front faces, at z = -0.5.
  const CapturedImage plain = Render();
  EXPECT_TRUE(IsReddish(at(plain, {-1, 0, -0.5f}))) << "base colour";
  EXPECT_GT(at(plain, {1, 0, -0.5f})[2], 150) << "detail colour";
  EXPECT_GT(at(plain, {0, 1.5f, -0.5f})[1], 150) << "its own colour";
  EXPECT_LT(at(plain, {0, 1.5f, -0.5f})[0], 60);
  // The base part is red and has little green, so a green value over 200 shows that the emission
  // was added on top.
  shape.material().SetColor(Material::kEmissionColor, Color::white());
  const CapturedImage flashed = Render();
  EXPECT_GT(at(flashed, {-1, 0, -0.5f})[1], 200) << "a white flash over the base colour";
}

// Makes one run of the tests per batching. GoogleTest wants the name as a std::string, unique
// within the suite and made of letters, digits or underscores, so what BatchingName returns has to
// keep to that.
INSTANTIATE_TEST_SUITE_P(Batchings, GlRendererTest, ::testing::Values(MeshBatching::Instanced, MeshBatching::Merged),
                         [](const auto& info) { return std::string(BatchingName(info.param)); });

// The name is the text the GL reports for its renderer, with versions and other words around the
// part that matters. glGetString can return null, and that has to read as not software instead of
// crashing.
TEST(GlRendererNames, SoftwareRasterisersAreKnownByName) {
  EXPECT_TRUE(GlRenderer::IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(GlRenderer::IsSoftwareRenderer("Google SwiftShader"));
  EXPECT_FALSE(GlRenderer::IsSoftwareRenderer("Mali-G78"));
  EXPECT_FALSE(GlRenderer::IsSoftwareRenderer(nullptr));
}

}  // namespace
}  // namespace engine::testing
