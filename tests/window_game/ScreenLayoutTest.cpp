/*
 * Drives the real game session in a window at several device sizes and judges the layout it
 * produced. The fixture opens the session and window, advances frames at a fixed 1/60 s step, and
 * taps or lets a bot play until the wanted state is reached. At each stop ExpectATidyScreen
 * collects the visible graphics in draw order, reduces them to widgets, compares their pixel
 * rectangles, and lays the recorded label texts out again to measure them. The fixture's session,
 * window and text list are shared by these steps, so the screen must have been drawn before it is
 * judged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "app/scenes/DemoBot.h"
#include "app/scenes/KitShowcaseBot.h"
#include "flow/windows/GameWindowDirectory.h"
#include "platform/app/backend/WindowedApp.h"
#include "platform/core/GameObject.h"
#include "platform/packages/fsm/State.h"
#include "platform/packages/fsm/StateMachine.h"
#include "platform/packages/fsm/StateMachineManager.h"
#include "platform/packages/windows/WindowManager.h"
#include "platform/render/backend/FramebufferCapture.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/backend/GlyphAtlas.h"
#include "platform/ui/backend/TextLayout.h"
#include "tests/support/SceneFixture.h"
#include "tests/window/WindowFixture.h"

namespace {

using engine::Rect;

struct Device {
  const char* name;
  int width, height;
  engine::WindowedOptions::Insets insets;  // a notch and a home indicator, or none
};

// Googletest accepts only letters, digits and underscores in a parameter name, which is why a
// ratio such as 19.5 is spelled "19_5" in the device names.
std::string PrintName(const ::testing::TestParamInfo<Device>& info) { return info.param.name; }

// One thing a player sees and may press, as the layout places it.
struct Widget {
  std::string path;
  Rect pixels;
  // Set only for entries in texts_, where the text is measured; it stays null for the widgets that
  // Visible returns. It is a borrowed pointer, to be used before another frame can destroy the
  // object.
  const engine::Text* text = nullptr;
};

// Recurses to the root first, so a failure names the widget from the top down, as in
// "Root/Panel/Button".
std::string PathOf(const engine::Transform& t) {
  return t.parent() ? PathOf(*t.parent()) + "/" + t.gameObject().name() : t.gameObject().name();
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 0.5f && h > 0.5f;
}

// Each side may stand out by up to half a pixel, and equal rectangles count as inside each other.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.xMin() >= outer.xMin() - 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
         inner.xMax() <= outer.xMax() + 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

// The game's screens on phones from 9:16 to 9:21 and a 3:4 tablet, checked
// from the layout the UI drew: no two widgets overlap, every widget sits in
// the safe area, and every label's text fits its box.
class ScreenLayout : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment; otherwise the tests run
    // without sound hardware.
    setenv("ALSOFT_DRIVERS", "null", 0);
    RunnerOptions o;
    o.seed = 5;
    o.dataDir = testing_support::MakeTempDir("layout").string();
    session_ = std::make_unique<GameSession>(o);
    engine::WindowedOptions window;
    window.width = GetParam().width;
    window.height = GetParam().height;
    const auto& in = GetParam().insets;
    if (in.left || in.top || in.right || in.bottom) window.safeAreaInsets = in;
    app_ = std::make_unique<engine::WindowedApp>(session_->world(), window);
    std::string error;
    // Skipping returns from SetUp at once, so atlas_ stays null and the flow is not started; the
    // test body does not run, but TearDown still does.
    if (!app_->Open(&error)) GTEST_SKIP() << "no window to draw in (" << error << ")";
    engine::testing::PinLoadedLibraries();
    atlas_ = std::make_unique<engine::GlyphAtlas>(session_->world().app().contentPath());
    session_->StartFlowOnly();
  }
  void TearDown() override {
    // The window was built on the session's world, so it has to go before the session that owns
    // that world.
    app_.reset();
    session_.reset();
  }

  engine::World& world() { return session_->world(); }
  // Gives an empty string while there is no manager, machine or current state, so it can be polled
  // from the very first frame.
  std::string State() {
    auto* manager = world().FindObjectOfType<engine::StateMachineManager>();
    engine::StateMachine* m = manager ? manager->machine() : nullptr;
    return m && m->currentState() ? m->currentState()->name() : "";
  }
  // Tests the condition before each frame, so nothing runs if it already holds. Running out of
  // frames is not reported here; callers assert the state afterwards. The bot acts before the
  // frame that takes in its input.
  void Frames(int n, const std::function<bool()>& until = {}, bool bot = false) {
    for (int i = 0; i < n && !(until && until()); ++i) {
      if (bot) session_->ActBot();
      app_->Frame(1.f / 60.f);
    }
  }
  // Presses at the centre of the target's pixel rectangle for one frame and releases in the next,
  // so the UI sees both edges of the click. A missing target ends only this helper, and the
  // calling test goes on.
  void Tap(const std::string& name) {
    engine::GameObject* target = world().Find(name);
    ASSERT_NE(target, nullptr) << name;
    const engine::Vector2 at = engine::RectTransform::Of(*target).GetPixelRect().center();
    world().input().SetPointer(at, true);
    app_->Frame(1.f / 60.f);
    world().input().SetPointer(at, false);
    app_->Frame(1.f / 60.f);
  }
  // Saved for a person to look at when ZA_LAYOUT_SHOTS names a folder.
  void Keep(const std::string& what) {
    const char* folder = std::getenv("ZA_LAYOUT_SHOTS");
    if (!folder) return;
    // The request comes first because the following frame is the one captured.
    app_->RequestCapture();
    app_->Frame(1.f / 60.f);
    engine::FramebufferCapture::WritePng(app_->lastCapture(),
                                         std::string(folder) + "/" + GetParam().name + "_" + what + ".png", nullptr);
  }

  // Markers under the finger and coins in flight pass over everything by design.
  static bool FollowsTheFinger(const engine::Transform& at) {
    // Ancestors are checked too, so a plain image nested under a marker is left out as well.
    for (const engine::Transform* t = &at; t; t = t->parent()) {
      const std::string& name = t->gameObject().name();
      if (name.find("Marker") != std::string::npos || name == "DragAnchor" || name == "CoinBurst") return true;
    }
    return false;
  }

  // Graphics in the order they are drawn: canvases by sorting order, each
  // tree parents first.
  void Collect(engine::Transform& t, std::vector<engine::Graphic*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    for (engine::Graphic* g : t.gameObject().GetComponents<engine::Graphic>()) out.push_back(g);
    for (engine::Transform* child : t.children()) Collect(*child, out);
  }
  std::vector<engine::Graphic*> DrawOrder() {
    std::vector<engine::Canvas*> roots;
    for (engine::Canvas* c : world().FindObjectsOfType<engine::Canvas>())
      if (c->isRootCanvas() && c->isActiveAndEnabled() && c->renderMode() != engine::RenderMode::WorldSpace) roots.push_back(c);
    // A stable sort keeps canvases of equal sorting order in the order they were found.
    std::stable_sort(roots.begin(), roots.end(), [](auto* a, auto* b) { return a->sortingOrder() < b->sortingOrder(); });
    std::vector<engine::Graphic*> order;
    for (engine::Canvas* c : roots) Collect(c->transform(), order);
    return order;
  }

  // The widgets a player sees now: every pressable control, and every label,
  // icon and panel outside one, less those that only hold others (a window's
  // panel, a backdrop) and what a window's backdrop covers.
  std::vector<Widget> Visible() {
    std::vector<engine::Graphic*> drawn;
    for (engine::Graphic* g : DrawOrder())
      if (g->enabled() && engine::Canvas::DrawsAt(g->transform()) && g->drawColor().a > 0.02f) drawn.push_back(g);
    const Rect screen{0, 0, static_cast<float>(world().screen().width()), static_cast<float>(world().screen().height())};
    // Index of the first graphic above the last backdrop. A backdrop takes raycasts, is more than
    // 0.3 opaque and covers the whole screen; if the last one is at index 12, judging starts at
    // 13.
    std::size_t first = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const bool backdrop = drawn[i]->raycastTarget() && drawn[i]->drawColor().a > 0.3f &&
                            Inside(screen, drawn[i]->rectTransform().GetPixelRect());
      if (backdrop) first = i + 1;
    }
    std::vector<Widget> all;
    std::vector<const engine::Transform*> at;
    for (std::size_t i = first; i < drawn.size(); ++i) {
      engine::Graphic* g = drawn[i];
      const auto* text = dynamic_cast<const engine::Text*>(g);
      if (text && text->text().empty()) continue;
      if (FollowsTheFinger(g->transform())) continue;
      // A control counts once, as its whole rectangle.
      const engine::Transform* control = nullptr;
      // The walk doesn't stop at the first match, so the outermost Selectable wins when controls
      // are nested.
      for (const engine::Transform* t = &g->transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Selectable>()) control = t;
      const engine::Transform& place = control ? *control : g->transform();
      // Recorded before duplicates are dropped, so a label inside a button is still measured
      // although the button counts as one widget. The list only grows here; the caller clears it.
      if (text) texts_.push_back({PathOf(g->transform()), g->rectTransform().GetPixelRect(), text});
      // at and all grow together, so at[i] is the transform behind all[i].
      if (std::find(at.begin(), at.end(), &place) != at.end()) continue;
      at.push_back(&place);
      all.push_back({PathOf(place), engine::RectTransform::Of(place.gameObject()).GetPixelRect(), nullptr});
    }
    std::vector<Widget> shown;
    for (std::size_t i = 0; i < all.size(); ++i) {
      bool holds = false;
      for (std::size_t j = 0; j < all.size() && !holds; ++j) {
        // Its own descendants, or what is drawn over it wholly inside it (a panel behind its rows).
        for (const engine::Transform* t = at[j]->parent(); t && !holds; t = t->parent()) holds = t == at[i];
        // Only something drawn later can turn a widget into a holder by position. A later widget
        // that covers a smaller, unrelated earlier one drops neither, so that pair still reaches
        // the overlap check.
        holds = holds || (j > i && Inside(all[j].pixels, all[i].pixels));
      }
      if (!holds) shown.push_back(all[i]);
    }
    return shown;
  }

  void ExpectATidyScreen(const std::string& what) {
    SCOPED_TRACE(what);
    // Keep may draw another frame, so it runs before the widgets and text pointers are gathered.
    Keep(what);
    texts_.clear();
    const std::vector<Widget> shown = Visible();
    // Guards against a blank screen, on which the loops below would pass without checking
    // anything.
    EXPECT_GE(shown.size(), 2u) << "the screen shows its widgets";
    const Rect safe = world().screen().safeArea();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(Inside(shown[i].pixels, safe)) << shown[i].path << " leaves the safe area";
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(Overlap(shown[i].pixels, shown[j].pixels)) << shown[i].path << " overlaps " << shown[j].path;
      }
    }
    engine::TextLayout layout(*atlas_);
    std::vector<engine::GlyphQuad> quads;
    for (const Widget& w : texts_) {
      engine::TextStyle style;
      style.font = atlas_->FontFor(w.text->font());
      // The layout works in pixels, so the font size is multiplied by the transform's world scale.
      style.size = w.text->fontSize() * std::fabs(w.text->transform().lossyScale().y);
      style.alignment = w.text->alignment();
      quads.clear();
      layout.Lay(w.text->text(), w.pixels, style, quads);
      Rect inked{};
      for (std::size_t q = 0; q < quads.size(); ++q) {
        const Rect glyph = Rect::MinMax({quads[q].x0, quads[q].y0}, {quads[q].x1, quads[q].y1});
        inked = q == 0 ? glyph : Rect::MinMax({std::min(inked.xMin(), glyph.xMin()), std::min(inked.yMin(), glyph.yMin())},
                                              {std::max(inked.xMax(), glyph.xMax()), std::max(inked.yMax(), glyph.yMax())});
      }
      // The glyphs' boxes carry the outline's padding: a few pixels of it may stand out.
      const float pad = style.size * 0.25f;
      const Rect box{w.pixels.x - pad, w.pixels.y - pad, w.pixels.width + 2 * pad, w.pixels.height + 2 * pad};
      EXPECT_TRUE(Inside(inked, box)) << w.path << ": \"" << w.text->text() << "\" does not fit its box";
    }
  }

  std::unique_ptr<GameSession> session_;
  std::unique_ptr<engine::WindowedApp> app_;
  std::unique_ptr<engine::GlyphAtlas> atlas_;
  std::vector<Widget> texts_;
};

TEST_P(ScreenLayout, MenuOptionsHudAndResultWindowsKeepTheirWidgetsApart) {
  // Waits at most 300 frames, five seconds of game time.
  Frames(300, [this] { return State() == "Menu"; });
  ASSERT_EQ(State(), "Menu");
  Frames(45);  // the loading mask opens
  ExpectATidyScreen("menu");

  Tap("OptionsButton");
  Frames(40);
  ExpectATidyScreen("options");
  Tap("CloseButton");
  Frames(40);

  Tap("MenuTouchArea");
  Frames(5);
  ASSERT_EQ(State(), "InGame");
  ExpectATidyScreen("hud");

  GameWindowDirectory::OpenEndGameWindow(world(), false, nullptr, [] {});
  Frames(40);
  ExpectATidyScreen("lose");
  // The lose window was opened directly over the running game; it is closed so the bot can play on
  // to a win.
  world().service<engine::WindowManager>().CloseAllWindows();

  // Up to 7200 frames, or 120 seconds of game time, and it stops as soon as the win state is
  // entered.
  Frames(60 * 120, [this] { return State() == "Win"; }, true);
  ASSERT_EQ(State(), "Win");
  Frames(40);
  ExpectATidyScreen("win");
}

// The side scenes on the two ends of the phones' range (a long run each).
using SideSceneLayout = ScreenLayout;

TEST_P(SideSceneLayout, TheKitShowcaseAndTheDemoKeepTheirWidgetsApart) {
  world().service<engine::SceneManager>().LoadNow("kit");
  KitShowcaseBot kit;
  for (int frame = 1; frame <= 1000; ++frame) {
    kit.Act(world());
    app_->Frame(1.f / 60.f);
    // Judged at frames 200, 400, 600, 800 and 1000, traced as kit1 to kit5.
    if (frame % 200 == 0) ExpectATidyScreen("kit" + std::to_string(frame / 200));
    // The stream's comments stay in their column, however many come.
    engine::GameObject* column = world().Find("CommentColumn");
    ASSERT_NE(column, nullptr);
    const Rect area = engine::RectTransform::Of(*column).GetPixelRect();
    for (engine::Transform* comment : world().Find("Comments")->transform().children()) {
      // A comment marked for destruction can still be listed among the children, so it is passed
      // over.
      if (comment->gameObject().destroying()) continue;
      const Rect shown = engine::RectTransform::Of(comment->gameObject()).GetPixelRect();
      ASSERT_TRUE(Inside(shown, area)) << "a comment left its column at frame " << frame;
    }
  }
  EXPECT_GE(kit.gamesEnded(), 2) << "a win and a loss were seen";

  world().service<engine::SceneManager>().LoadNow("demo");
  DemoBot demo;
  for (int frame = 1; frame <= 240; ++frame) {
    demo.Act(world());
    app_->Frame(1.f / 60.f);
    // Judged at frames 80, 160 and 240, while the knob is checked on every frame.
    if (frame % 80 == 0) ExpectATidyScreen("demo" + std::to_string(frame / 80));
    const Rect pad = engine::RectTransform::Of(*world().Find("Joystick")).GetPixelRect();
    const Rect knob = engine::RectTransform::Of(*world().Find("Knob")).GetPixelRect();
    ASSERT_TRUE(Inside(knob, pad)) << "the knob left its pad at frame " << frame;
  }
}

// Devices with all-zero insets leave safeAreaInsets unset in SetUp; only the notched phone sets
// it.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenLayout,
                         ::testing::Values(Device{"Phone9x16", 540, 960, {}}, Device{"Phone9x19_5", 540, 1170, {}},
                                           Device{"Phone9x21WithNotch", 540, 1260, {0, 90, 0, 40}},
                                           Device{"Tablet3x4", 768, 1024, {}}),
                         PrintName);

INSTANTIATE_TEST_SUITE_P(Phones, SideSceneLayout,
                         ::testing::Values(Device{"Phone9x16", 540, 960, {}},
                                           Device{"Phone9x21WithNotch", 540, 1260, {0, 90, 0, 40}}),
                         PrintName);

}  // namespace
