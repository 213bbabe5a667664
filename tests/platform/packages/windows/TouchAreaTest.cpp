/*
 * Presses, moves and releases a pointer over a touch area and checks both sides of the result: the
 * events the area reports, and whether a component that polls the input still sees the press. The
 * constructor builds the area and the reader and subscribes a handler that notes the events in
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/packages/windows/TouchArea.h"
#include "platform/packages/windows/TouchAreaEvents.h"
#include "tests/platform/packages/windows/WindowTestScene.h"

namespace engine::testing {
namespace {

struct PointerReader : Component {
  int downs = 0;
  void Update() override {
    if (world().input().pointerDown()) ++downs;
  }
};

class TouchAreaTest : public WindowTestScene {
 protected:
  TouchAreaTest() {
    Image* image = MakeImage("Area", {0, 0, 540, 480});
    // Fully transparent, yet the area still has to receive presses.
    image->SetColor(Color::white().WithAlpha(0.f));
    area_ = image->gameObject().AddComponent<TouchArea>();
    reader_ = Make("reader")->AddComponent<PointerReader>();
    world().service<TouchAreaEvents>().areaTouched.Subscribe(
        [this](TouchArea& area, PointerEventType type, const PointerEvent& event) {
          const char* name = type == PointerEventType::Down ? "down" : type == PointerEventType::Up ? "up" : "drag";
          seen_.push_back(area.id() + ":" + name);
          last_ = event;
        });
    Step();
  }

  TouchArea* area_;
  PointerReader* reader_;
  std::vector<std::string> seen_;
  PointerEvent last_;
};

TEST_F(TouchAreaTest, APressOnTheAreaIsReportedAsDownDragAndUp) {
  Press({100, 100});
  input().MovePointer({120, 130});
  Step();
  Release({120, 130});
  EXPECT_EQ(seen_, (std::vector<std::string>{"Area:down", "Area:drag", "Area:up"}));
  // The last event is the release at 120, 130, but it still carries the point where the press
  // began.
  EXPECT_EQ(last_.pressPosition, (Vector2{100, 100}));
  EXPECT_EQ(reader_->downs, 0) << "the area took the press";
}

TEST_F(TouchAreaTest, APressElsewhereOrOnAHiddenAreaIsNotReported) {
  Press({100, 700});
  Release({100, 700});
  area_->Hide();
  Press({100, 100});
  Release({100, 100});
  EXPECT_TRUE(seen_.empty());
  // Both presses reach the reader: y 700 is beyond the area's 480, and the hidden area takes
  // nothing.
  EXPECT_EQ(reader_->downs, 2);
}

TEST_F(TouchAreaTest, AnAreaThatDoesNotCaptureLetsTheGameSeeThePress) {
  area_->capturePointer = false;
  Press({100, 100});
  EXPECT_EQ(seen_, (std::vector<std::string>{"Area:down"}));
  EXPECT_EQ(reader_->downs, 1);
}

}  // namespace
}  // namespace engine::testing
