/*
 * Carries the canvas's touch and mouse events, and the page's focus, back and safe-area state,
 * into the engine's Input. The constructor registers this object with the browser, whose events
 * reach the static OnTouch and OnMouse and go on to the touch and mouse bridges. Feed, called once
 * a frame, stores the Input pointer, measures the canvas, applies what the page counted and then
 * feeds the bridges. Until the first Feed there is no Input and events are dropped; after it the
 * Input must outlive the events that can still arrive.
 */
#include "platform/window/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/input/Input.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// The page's own state, kept by the listeners the shell page installs
// (focus, visibility, the back gesture, the safe area); read and reset here.
EM_JS(int, TakePageFocusLosses, (), {
  const page = Module['page'] || {};
  const n = page.focusLosses || 0;
  page.focusLosses = 0;
  return n;
});
// Reading clears the count, so a back gesture is handed over once; a page that set nothing up
// reads as 0.
EM_JS(int, TakePageBacks, (), {
  const page = Module['page'] || {};
  const n = page.backs || 0;
  page.backs = 0;
  return n;
});
// The edge index follows the order of WebPage::Insets: 0 left, 1 top, 2 right, 3 bottom. The
// result is in CSS pixels; Resize scales it.
EM_JS(double, PageSafeInset, (int edge), {
  const page = Module['page'];
  return page && page.safeArea ? page.safeArea()[edge] : 0;
});

}  // namespace

WebPage::WebPage() {
  // These lambdas capture nothing, so they convert to the plain C callbacks Emscripten takes, and
  // inside a member they may still call the private handlers.
  const auto touch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    return OnTouch(type, e, self);
  };
  const auto mouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
    return OnMouse(type, e, self);
  };
  emscripten_set_touchstart_callback(kCanvas, this, true, touch);
  emscripten_set_touchmove_callback(kCanvas, this, true, touch);
  emscripten_set_touchend_callback(kCanvas, this, true, touch);
  emscripten_set_touchcancel_callback(kCanvas, this, true, touch);
  emscripten_set_mousedown_callback(kCanvas, this, true, mouse);
  emscripten_set_mousemove_callback(kCanvas, this, true, mouse);
  // Listening on the window ends a drag even when the button comes up outside the canvas.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, mouse);
  Resize();
}

// Each listener holds this object as its user data, so all of them are taken off the same targets
// before it goes away.
WebPage::~WebPage() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(kCanvas, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

// Maps the centre of a CSS pixel to canvas pixels and flips y to a bottom-left origin. With a 100
// by 200 CSS canvas at ratio 2, CSS (10, 0) becomes x = 10.5 * 2 = 21 and y = 400 - 0.5 * 2 = 399.
Vector2 WebPage::ToPixels(long cssX, long cssY) const {
  const double sx = width_ / cssWidth_, sy = height_ / cssHeight_;
  return {static_cast<float>((static_cast<double>(cssX) + 0.5) * sx),
          static_cast<float>(height_ - (static_cast<double>(cssY) + 0.5) * sy)};
}

// Handled touches are not turned into mouse events by the browser, so a tap
// is never counted twice.
int WebPage::OnTouch(int type, const void* event, void* self) {
  auto* page = static_cast<WebPage*>(self);
  const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
  if (!page->input_) return EM_TRUE;
  Input& input = *page->input_;
  // The canvas as it is now: a turn since the last frame has already laid it out anew.
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  // Written as a negation so that a NaN size also falls back to the last good one.
  if (!(cssWidth >= 1 && cssHeight >= 1)) cssWidth = page->cssWidth_, cssHeight = page->cssHeight_;
  const Vector2 surface{static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event lists fingers that did not change as well; passing those on would repeat a begin
    // or an end for them.
    if (!t.isChanged) continue;
    const TouchBridge::Place at{{static_cast<float>(t.targetX) + 0.5f, static_cast<float>(t.targetY) + 0.5f}, surface};
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: page->touches_.Begin(input, t.identifier, at); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: page->touches_.Move(input, t.identifier, at); break;
      case EMSCRIPTEN_EVENT_TOUCHEND: page->touches_.End(input, t.identifier, at); break;
      default: page->touches_.Cancel(input, t.identifier); break;
    }
  }
  return EM_TRUE;
}

int WebPage::OnMouse(int type, const void* event, void* self) {
  auto* page = static_cast<WebPage*>(self);
  const auto* e = static_cast<const EmscriptenMouseEvent*>(event);
  // Button 0 is the left one; the others are left to the browser.
  if (!page->input_ || e->button != 0) return EM_FALSE;
  Input& input = *page->input_;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    page->mouse_.Release(input);
    return EM_FALSE;
  }
  // The window hears every release; only the canvas's own moves aim.
  page->mouse_.Move(input, page->ToPixels(e->targetX, e->targetY));
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) page->mouse_.Press(input);
  return EM_TRUE;
}

void WebPage::Resize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  // A hidden or collapsed canvas can measure nothing. Keeping the last sizes and insets keeps the
  // divisions in ToPixels away from zero.
  if (cssWidth < 1 || cssHeight < 1 || !(ratio > 0)) return;
  const int width = static_cast<int>(std::lround(cssWidth * ratio));
  const int height = static_cast<int>(std::lround(cssHeight * ratio));
  // Setting a canvas's size clears its picture, so it is set only when something differs. A ratio
  // or CSS size can change while the rounded pixels stay equal, hence all five comparisons.
  if (width != width_ || height != height_ || ratio != ratio_ || cssWidth != cssWidth_ || cssHeight != cssHeight_) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width;
    height_ = height;
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    ratio_ = ratio;
  }
  // The insets change with rotation, which need not change the CSS size's product.
  const auto inset = [&](int edge) { return static_cast<float>(PageSafeInset(edge) * ratio); };
  insets_ = {inset(0), inset(1), inset(2), inset(3)};
}

void WebPage::Feed(Input& input) {
  input_ = &input;
  Resize();
  // Let go before the bridges are fed below, so this same frame already sees the fingers lifted.
  if (TakePageFocusLosses() > 0) {
    touches_.CancelAll(input);
    mouse_.Release(input);
  }
  for (int n = TakePageBacks(); n > 0; --n) input.TapKey(Key::Escape);
  touches_.Feed(input, {static_cast<float>(width_), static_cast<float>(height_)});
  // The mouse is the first finger only while no real finger is down.
  if (touches_.fingersDown() == 0) mouse_.Feed(input);
}

}  // namespace engine
