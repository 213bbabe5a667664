#pragma once
#include <array>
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
    int first = 0, end = 0;  // [first, end)
  };
  // The runs of open rows, lowest first: a few, each a draw of what lies
  // behind; a band of hidden rows too thin to be worth one joins its
  // neighbours. None when every row is hidden.
  static constexpr int kMostSpans = 3;
  // Rows are looked at in bands of this many, each hidden or open whole.
  static constexpr int kBand = 8;
  struct Spans {
    std::array<Span, kMostSpans> span;
    int count = 0;
    static Spans All(int height) { return {{Span{0, height}}, height > 0 ? 1 : 0}; }
  };

  // A new frame seen through viewProjection from eye (looking along forward
  // when orthographic) into width x height pixels.
  void Begin(const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward, bool orthographic, int width, int height);
  // A unit cube round its origin, placed by a column-major model matrix.
  void AddBox(const float* model);
  // The rows that may show what lies behind every box.
  Spans Open();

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
  // Whether every row of [row, end) is hidden.
  bool Hidden(int row, int end);

  Matrix4x4 viewProjection_;
  Vector3 eye_, forward_;
  bool orthographic_ = false;
  int width_ = 0, height_ = 0;
  std::vector<Polygon> polygons_;
  std::vector<Interval> spans_;  // one row's, reused
  std::size_t alone_ = 0;        // the face that hid the last row hidden by one alone
};

}  // namespace engine
