/*
 * Checks CoveredRows, which takes a camera and boxes and returns the runs of screen rows that
 * boxes do not surely cover. OpenRows feeds it, while SeesABox answers for one pixel by casting a
 * ray, sharing only the matrices. The tests compare the runs with expected ones, then use the ray
 * to confirm that every row left out is covered in all its columns. The demand is one-sided: a
 * covered row may stay open, but a row with an uncovered pixel may not be hidden.
 */
#include "platform/render/backend/CoveredRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 120, kHeight = 90;
constexpr float kNear = 0.3f, kFar = 100;

// A unit cube around the origin, scaled, turned and moved, so size is the full edge length: a
// centre y of -2 with height 1 spans -2.5 to -1.5.
struct Box {
  Vector3 centre, size;
  Vector3 turn{0, 0, 0};  // Euler angles
};

struct View {
  Vector3 eye{0, 0, 0};
  Vector3 target{0, 0, 10};
  bool orthographic = false;
};

Matrix4x4 ModelOf(const Box& box) { return Matrix4x4::TRS(box.centre, Quaternion::Euler(box.turn.x, box.turn.y, box.turn.z), box.size); }

Quaternion Facing(const View& view) { return Quaternion::LookRotation(view.target - view.eye); }

Matrix4x4 ViewProjection(const View& view) {
  // The cast keeps the division from being done in integers, which would turn 120 / 90 into 1.
  const float aspect = static_cast<float>(kWidth) / kHeight;
  const Matrix4x4 projection = view.orthographic ? Matrix4x4::Ortho(-8 * aspect, 8 * aspect, -8, 8, kNear, kFar)
                                                 : Matrix4x4::Perspective(60, aspect, kNear, kFar);
  return projection * Matrix4x4::ViewFromCamera(view.eye, Facing(view));
}

// Begin sets the camera the boxes are projected with, so it comes before AddBox, and Open is asked
// once all boxes are in.
CoveredRows::Spans OpenRows(const View& view, const std::vector<Box>& boxes) {
  CoveredRows rows;
  rows.Begin(ViewProjection(view), view.eye, Facing(view) * Vector3::forward(), view.orthographic, kWidth, kHeight);
  for (const Box& box : boxes) rows.AddBox(ModelOf(box).data());
  return rows.Open();
}

// Whether the ray through a pixel's centre meets a box between the near and far planes.
bool SeesABox(const View& view, const std::vector<Box>& boxes, int column, int row) {
  const Matrix4x4 unproject = ViewProjection(view).inverse();
  // Maps the pixel's centre to -1..1, with row 0 at the bottom: column 0 gives 0.5 / 120 * 2 - 1,
  // about -0.992.
  const float x = (static_cast<float>(column) + 0.5f) / kWidth * 2 - 1, y = (static_cast<float>(row) + 0.5f) / kHeight * 2 - 1;
  // The ray runs from the near plane to the far one, so 0 to 1 along it is just the depth that can
  // be seen.
  const Vector3 from = unproject.MultiplyPoint({x, y, -1}), to = unproject.MultiplyPoint({x, y, 1});
  for (const Box& box : boxes) {
    // In the box's own space it is the cube from -0.5 to 0.5 whatever its turn, and distances
    // along the ray keep their fractions.
    const Matrix4x4 local = ModelOf(box).inverse();
    const Vector3 a = local.MultiplyPoint3x4(from), d = local.MultiplyPoint3x4(to) - a;
    float enter = 0, leave = 1;
    for (int k = 0; k < 3; ++k) {
      const float o = k == 0 ? a.x : k == 1 ? a.y : a.z, s = k == 0 ? d.x : k == 1 ? d.y : d.z;
      // A ray parallel to a pair of faces never crosses them. Outside them it misses, and enter =
      // 2 lies past any leave; between them this axis sets no limit.
      if (std::fabs(s) < 1e-9f) {
        if (std::fabs(o) > 0.5f) enter = 2;
        continue;
      }
      const float t0 = (-0.5f - o) / s, t1 = (0.5f - o) / s;
      // The ray is inside the box only where it is inside all three pairs of faces. Straight
      // ahead, a wall from z 19.5 to 20.5 gives (19.5 - 0.3) / 99.7 = 0.193 to 0.203.
      enter = std::max(enter, std::min(t0, t1));
      leave = std::min(leave, std::max(t0, t1));
    }
    if (enter <= leave) return true;
  }
  return false;
}

TEST(CoveredRows, RowsAreHiddenOnlyWhereBoxesCoverEveryPixel) {
  const View ahead;
  constexpr int kSome = -1;  // a row the case does not pin: above the bottom one, below the top
  const Box floor{{0, -2, 10}, {200, 1, 40}};
  // An empty open list means every row is hidden, {0, kHeight} that none is. At depth 19.5 the
  // view reaches about 15 to either side, so a wall 80 wide fills it and one 10 wide leaves pixels
  // free in each row. The halves at 20.2 leave a gap 0.4 wide, more than a pixel's 0.25 there.
  const struct {
    const char* what;
    View view;
    std::vector<Box> boxes;
    std::vector<CoveredRows::Span> open;
  } cases[] = {
      {"nothing", ahead, {}, {{0, kHeight}}},
      {"a wall filling the view", ahead, {{{0, 0, 20}, {80, 80, 1}}}, {}},
      {"a wall narrower than the view", ahead, {{{0, 0, 20}, {10, 80, 1}}}, {{0, kHeight}}},
      {"a floor reaching behind the eye", ahead, {floor}, {{kSome, kHeight}}},
      {"a floor and a wall standing on it", ahead, {floor, {{0, 1, 15}, {200, 5, 1}}}, {{kSome, kHeight}}},
      // The floor ends where the wall's face begins: the rows along the
      // seam are within a margin of both, and stay open.
      {"a floor that meets a wall", ahead, {{{0, -2, 9.75f}, {200, 1, 39.5f}}, {{0, 5, 30}, {200, 13, 1}}},
       {{kSome, kSome}, {kSome, kHeight}}},
      {"two halves of a wall overlapping", ahead, {{{-20, 0, 20}, {41, 80, 1}}, {{20, 0, 20}, {41, 80, 1}}}, {}},
      {"two halves of a wall with a gap", ahead, {{{-20.2f, 0, 20}, {40, 80, 1}}, {{20.2f, 0, 20}, {40, 80, 1}}},
       {{0, kHeight}}},
      {"a wall turned on its side", ahead, {{{0, 0, 20}, {80, 80, 1}, {0, 30, 0}}}, {}},
      {"the eye inside a box, which shows only its backs", ahead, {{{3, 2, 5}, {100, 100, 100}}}, {{0, kHeight}}},
      {"a wall behind the eye", ahead, {{{0, 0, -20}, {80, 80, 1}}}, {{0, kHeight}}},
      {"a wall past the far plane", ahead, {{{0, 0, 150}, {800, 800, 1}}}, {{0, kHeight}}},
      {"a wall standing across the far plane", ahead, {{{0, 0, 99.99f}, {800, 800, 1}}}, {{0, kHeight}}},
      {"a floor seen from above at a slant", {{0, 10, 0}, {0, 0, 8}}, {{{0, -1, 0}, {300, 1, 300}}}, {}},
      {"orthographic, a wall filling the view", {{0, 0, 0}, {0, 0, 10}, true}, {{{0, 0, 20}, {80, 80, 1}}}, {}},
      {"orthographic, a low wall", {{0, 0, 0}, {0, 0, 10}, true}, {{{0, -3.5f, 20}, {200, 11, 1}}}, {{kSome, kHeight}}},
  };
  for (const auto& c : cases) {
    const CoveredRows::Spans open = OpenRows(c.view, c.boxes);
    // Has to stop the case here, since the loop below indexes c.open by the returned count.
    ASSERT_EQ(open.count, static_cast<int>(c.open.size())) << c.what;
    std::vector<bool> hidden(kHeight, true);
    for (int i = 0; i < open.count; ++i) {
      const CoveredRows::Span got = open.span[static_cast<std::size_t>(i)], want = c.open[static_cast<std::size_t>(i)];
      for (const auto& [value, wanted, what] : {std::tuple{got.first, want.first, "first"}, {got.end, want.end, "end"}}) {
        if (wanted == kSome) {
          EXPECT_GT(value, 0) << c.what << ": span " << i << " " << what;
          EXPECT_LT(value, kHeight) << c.what << ": span " << i << " " << what;
        } else {
          EXPECT_EQ(value, wanted) << c.what << ": span " << i << " " << what;
        }
      }
      ASSERT_LT(got.first, got.end) << c.what;
      if (i > 0) {
        // Two runs need a hidden row between them; touching ones should have come back as one.
        ASSERT_GT(got.first, open.span[static_cast<std::size_t>(i - 1)].end) << c.what << ": runs apart";
      }
      for (int row = got.first; row < got.end; ++row) hidden[static_cast<std::size_t>(row)] = false;
    }
    // Sure, whatever else: every pixel of a hidden row shows a box.
    for (int row = 0; row < kHeight; ++row) {
      if (!hidden[static_cast<std::size_t>(row)]) continue;
      for (int column = 0; column < kWidth; ++column) {
        ASSERT_TRUE(SeesABox(c.view, c.boxes, column, row)) << c.what << ": row " << row << ", column " << column;
      }
    }
  }
}

// The floor's edge: the rows below it are hidden, and the row where it ends
// is not, whatever the margin of error; no more than a band and the margin
// below it are given to the sky.
TEST(CoveredRows, TheOpenRowsStartJustAboveAFloorsFarEdge) {
  const View ahead;
  const std::vector<Box> floor = {{{0, -2, 10}, {200, 1, 40}}};
  const CoveredRows::Spans open = OpenRows(ahead, floor);
  ASSERT_EQ(open.count, 1);
  // One column is enough, as the floor is wider than the view and its far edge is level. That
  // edge, y -1.5 at z 30, falls at height 41.1, so row 40 (centre 40.5) sees the floor and row 41
  // is the first that does not.
  int lowestOpen = 0;
  while (lowestOpen < kHeight && SeesABox(ahead, floor, 0, lowestOpen)) ++lowestOpen;
  // Starting any higher would hide a row that shows past the floor.
  EXPECT_LE(open.span[0].first, lowestOpen);
  EXPECT_GE(open.span[0].first, lowestOpen - CoveredRows::kBand - 2);
}

}  // namespace
}  // namespace engine
