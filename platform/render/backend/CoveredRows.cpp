#include "platform/render/backend/CoveredRows.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// How far inside a face a pixel's centre must lie, in pixels: far more than
// the GL's snapping of vertices and the float error of placing them.
constexpr float kMargin = 1.f;
// A face so small it hardly helps hide a row is left out (a fence post): it
// would only cost time.
constexpr float kLeast = 4 * kMargin;
constexpr float kLeastAcross = 1.f / 64;  // of the screen's width
// Depth the GL may still keep a face at: a fragment on the far plane fails
// the depth test against the cleared buffer and shows what lies behind.
constexpr float kFarthest = 0.999f;

struct ClipPoint {
  float x, y, z, w;
};

ClipPoint Clip(const Matrix4x4& m, Vector3 p) {
  const float* c = m.data();
  return {c[0] * p.x + c[4] * p.y + c[8] * p.z + c[12], c[1] * p.x + c[5] * p.y + c[9] * p.z + c[13],
          c[2] * p.x + c[6] * p.y + c[10] * p.z + c[14], c[3] * p.x + c[7] * p.y + c[11] * p.z + c[15]};
}

// Keeps the part of a convex polygon where side(p) >= 0.
template <class Side>
int KeepSide(const ClipPoint* in, int count, ClipPoint* out, Side side) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const ClipPoint& a = in[i];
    const ClipPoint& b = in[(i + 1) % count];
    const float sa = side(a), sb = side(b);
    if (sa >= 0) out[kept++] = a;
    if ((sa >= 0) != (sb >= 0)) {
      const float t = sa / (sa - sb);
      out[kept++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
  }
  return kept;
}

}  // namespace

void CoveredRows::Begin(const Matrix4x4& viewProjection, Vector3 eye, Vector3 forward, bool orthographic, int width,
                        int height) {
  viewProjection_ = viewProjection;
  eye_ = eye;
  forward_ = forward;
  orthographic_ = orthographic;
  width_ = width;
  height_ = height;
  polygons_.clear();
}

void CoveredRows::AddBox(const float* model) {
  const Vector3 axes[3] = {{model[0], model[1], model[2]}, {model[4], model[5], model[6]}, {model[8], model[9], model[10]}};
  const Vector3 centre{model[12], model[13], model[14]};
  for (int a = 0; a < 3; ++a) {
    const Vector3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
    for (const float side : {0.5f, -0.5f}) {
      const Vector3 out = axes[a] * side, middle = centre + out;
      Vector3 normal = Vector3::Cross(u, v);
      if (Vector3::Dot(normal, out) < 0) normal = normal * -1.f;
      // Only faces plainly turned to the eye: the GL culls the others, and
      // one seen nearly edge on hides no row anyway.
      const Vector3 toEye = orthographic_ ? forward_ * -1.f : eye_ - middle;
      if (Vector3::Dot(normal, toEye) <= 1e-3f * normal.magnitude() * toEye.magnitude()) continue;
      const Vector3 corners[4] = {middle - u - v, middle + u - v, middle + u + v, middle - u + v};
      AddFace(corners);
    }
  }
}

void CoveredRows::AddFace(const Vector3 (&corners)[4]) {
  ClipPoint face[kMaxCorners], nearer[kMaxCorners];
  for (int i = 0; i < 4; ++i) face[i] = Clip(viewProjection_, corners[i]);
  // What the GL clips at the near and far planes draws nothing there.
  int count = KeepSide(face, 4, nearer, [](const ClipPoint& p) { return p.z + p.w; });
  count = KeepSide(nearer, count, face, [](const ClipPoint& p) { return kFarthest * p.w - p.z; });
  if (count < 3) return;
  Polygon polygon;
  float left = 0, right = 0;
  for (int i = 0; i < count; ++i) {
    if (!(face[i].w > 1e-6f)) return;
    polygon.x[i] = (face[i].x / face[i].w * 0.5f + 0.5f) * static_cast<float>(width_);
    polygon.y[i] = (face[i].y / face[i].w * 0.5f + 0.5f) * static_cast<float>(height_);
    left = i ? std::min(left, polygon.x[i]) : polygon.x[i];
    right = i ? std::max(right, polygon.x[i]) : polygon.x[i];
    polygon.low = i ? std::min(polygon.low, polygon.y[i]) : polygon.y[i];
    polygon.high = i ? std::max(polygon.high, polygon.y[i]) : polygon.y[i];
  }
  if (right - left < std::max(kLeast, kLeastAcross * static_cast<float>(width_)) || polygon.high - polygon.low < kLeast) {
    return;
  }
  polygon.corners = count;
  polygons_.push_back(polygon);
}

bool CoveredRows::Hidden(int row, int end) {
  const float below = static_cast<float>(row) + 0.5f - kMargin, above = static_cast<float>(end) - 0.5f + kMargin;
  // Where a horizontal line crosses a convex polygon.
  const auto across = [](const Polygon& p, float y, float* from, float* to) {
    *from = INFINITY, *to = -INFINITY;
    for (int i = 0; i < p.corners; ++i) {
      const int j = (i + 1) % p.corners;
      const float ya = p.y[i], yb = p.y[j];
      if ((y < ya && y < yb) || (y > ya && y > yb)) continue;
      const float x = ya == yb ? p.x[i] : p.x[i] + (y - ya) * (p.x[j] - p.x[i]) / (yb - ya);
      *from = std::min({*from, x, ya == yb ? p.x[j] : x});
      *to = std::max({*to, x, ya == yb ? p.x[j] : x});
    }
  };
  // A square of twice the margin round each centre lies inside the convex
  // face when its four corners do: the face's width a margin below the
  // lowest centres and above the highest, less a margin each side.
  const auto inside = [&](const Polygon& p, Interval* span) {
    if (p.low > below || p.high < above) return false;
    float fromBelow, toBelow, fromAbove, toAbove;
    across(p, below, &fromBelow, &toBelow);
    across(p, above, &fromAbove, &toAbove);
    *span = {std::max(fromBelow, fromAbove) + kMargin, std::min(toBelow, toAbove) - kMargin};
    return span->from <= span->to;
  };
  const float first = 0.5f, last = static_cast<float>(width_) - 0.5f;
  // Most hidden rows are a floor's or a wall's alone, as the rows before were.
  Interval span;
  if (alone_ < polygons_.size() && inside(polygons_[alone_], &span) && span.from <= first && span.to >= last) return true;
  spans_.clear();
  for (std::size_t i = 0; i < polygons_.size(); ++i) {
    if (!inside(polygons_[i], &span)) continue;
    if (span.from <= first && span.to >= last) {
      alone_ = i;
      return true;
    }
    spans_.push_back(span);
  }
  std::sort(spans_.begin(), spans_.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
  // The first and last columns' centres and every one between.
  float reach = first;
  for (const Interval& span : spans_) {
    if (span.from > reach) return false;
    reach = std::max(reach, span.to);
    if (reach >= last) return true;
  }
  return false;
}

CoveredRows::Spans CoveredRows::Open() {
  Spans open;
  // A band hidden between two open runs is left to the sky when thinner than this.
  const int thinnest = std::max(2 * kBand, height_ / 64);
  alone_ = polygons_.size();
  // Rows wholly below or above every face are open without a look.
  float low = INFINITY, high = -INFINITY;
  for (const Polygon& p : polygons_) low = std::min(low, p.low), high = std::max(high, p.high);
  const auto hidden = [&](int row) {
    const int end = std::min(row + kBand, height_);
    const float below = static_cast<float>(row) + 0.5f - kMargin, above = static_cast<float>(end) - 0.5f + kMargin;
    return below >= low && above <= high && Hidden(row, end);
  };
  for (int row = 0; row < height_;) {
    if (hidden(row)) {
      row += kBand;
      continue;
    }
    int end = std::min(row + kBand, height_);
    while (end < height_ && !hidden(end)) end = std::min(end + kBand, height_);
    Span* last = open.count ? &open.span[static_cast<std::size_t>(open.count - 1)] : nullptr;
    if (last && (row - last->end < thinnest || open.count == kMostSpans)) {
      last->end = end;
    } else {
      open.span[static_cast<std::size_t>(open.count++)] = {row, end};
    }
    row = end;
  }
  return open;
}

}  // namespace engine
