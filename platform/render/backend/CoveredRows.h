#pragma once
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace engine {

// Which rows of the screen opaque boxes hide from edge to edge, worked out
// on the CPU from their placements, so what is painted before them there
// (the sky) need not be: a software rasteriser fills every pixel it is
// given. Sure, not exact: a row counts as hidden only where every pixel's
// centre lies a pixel or more inside the faces of boxes turned to the eye,
// within the depth range the GL keeps; anything nearer the edges counts as
// open.
class CoveredRows {
 public:
  // Rows counted from the bottom, as the GL counts them.
  struct Span {
    int first = 0, end = 0;  // [first, end); empty when every row is hidden
    bool empty() const { return end <= first; }
  };

  // A new frame seen through viewProjection from eye (looking along forward
  // when orthographic) into width x height pixels.
  void Begin(const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward, bool orthographic, int width, int height);
  // A unit cube round its origin, placed by a column-major model matrix.
  void AddBox(const float* model);
  // The rows between the lowest and the highest that may show what lies behind every box.
  Span Open();

 private:
  static constexpr int kMaxCorners = 8;  // a quad clipped by two planes
  struct Polygon {
    float x[kMaxCorners], y[kMaxCorners];
    int corners = 0;
    float low = 0, high = 0;  // its extent up the screen
  };
  struct Interval {
    float from, to;
  };
  void AddFace(const Vector3 (&corners)[4]);
  bool Hidden(int row);

  Matrix4x4 viewProjection_;
  Vector3 eye_, forward_;
  bool orthographic_ = false;
  int width_ = 0, height_ = 0;
  std::vector<Polygon> polygons_;
  std::vector<Interval> spans_;  // one row's, reused
};

}  // namespace engine
