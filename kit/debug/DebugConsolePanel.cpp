/*
 * Builds the debug console's object tree in code: a canvas root with two children, the opening
 * button and the panel that carries DebugConsole. Small helpers place rectangles and add texts,
 * labels and buttons, and Build combines them, taking the operation buttons from a table. Clicks
 * reach the console through a Ref captured in each listener, so the buttons need no other link to
 * it. The console component has to be added before the listeners and label references that use it.
 */
#include "kit/debug/DebugConsolePanel.h"

#include <functional>
#include <string>

#include "kit/debug/DebugConsole.h"
#include "kit/localization/LanguageClient.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ZIDIV {
namespace {

using engine::Vector2;

constexpr int kSortingOrder = 1000;  // above every game canvas
constexpr float kPanelWidth = 460.f;
// Room for six rows: 6 * 64 plus seven gaps of 12 is 468, which leaves 12 spare. A seventh row
// would end at 12 + 6 * 76 + 64 = 532, past the bottom edge, so adding one means raising this
// height.
constexpr float kPanelHeight = 480.f;
constexpr float kRowHeight = 64.f;
constexpr float kRowGap = 12.f;
constexpr engine::Color kPanelColor{0.08f, 0.08f, 0.1f, 0.92f};
constexpr engine::Color kButtonColor{0.25f, 0.27f, 0.32f, 1.f};

// A child placed in its parent's rectangle: pinned at `anchor`, its pivot `offset` away.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name, Vector2 anchor, Vector2 offset,
                          Vector2 size) {
  engine::GameObject& child = *parent.world().CreateGameObject(name, &parent.transform());
  engine::RectTransform& rect = engine::RectTransform::Of(child);
  rect.SetAnchors(anchor, anchor);
  // With the pivot equal to the anchor, the offset runs between matching points of child and
  // parent. Anchored at the top right with x = -12, the child's right edge lies 12 inside the
  // parent's.
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
  return child;
}

// Creates a child that fills its parent: the anchors sit at opposite corners and the size delta is
// zero, so it follows the parent's size.
engine::GameObject& Stretched(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& child = *parent.world().CreateGameObject(name, &parent.transform());
  engine::RectTransform& rect = engine::RectTransform::Of(child);
  rect.SetAnchors(Vector2{0, 0}, Vector2{1, 1});
  rect.SetSizeDelta(Vector2{0, 0});
  return child;
}

engine::Text& AddText(engine::GameObject& object, float size) {
  auto* text = object.AddComponent<engine::Text>();
  text->SetFontSize(size);
  text->SetAlignment(engine::TextAlignment::MiddleCenter);
  text->SetColor(engine::Color::white());
  // Labels lie over their buttons; as raycast targets they would catch the presses meant for the
  // button's image underneath.
  text->SetRaycastTarget(false);
  return *text;
}

// Sets no text here: the label gets its row id through the LanguageClient, which sits on the same
// object as the Text.
void AddLocalizedLabel(engine::GameObject& parent, int textId, float size) {
  engine::GameObject& label = Stretched(parent, "Label");
  AddText(label, size);
  label.AddComponent<LanguageClient>()->id = textId;
}

// Row `row` from the top of the panel, in one of two columns (or spanning both).
enum class Column { Left, Right, Both };

engine::GameObject& Row(engine::GameObject& panel, const std::string& name, int row, Column column) {
  // Rows hang from the panel's top edge, so y is negative: row 2 starts at -(12 + 2 * 76) = -164.
  const float y = -(kRowGap + row * (kRowHeight + kRowGap));
  // Three gaps are taken off, one at each side and one between the columns: 0.5 * (460 - 36) =
  // 212. A row spanning both columns loses only the side gaps and is 436 wide.
  const float columnWidth = 0.5f * (kPanelWidth - 3 * kRowGap);
  switch (column) {
    case Column::Left: return Child(panel, name, Vector2{0, 1}, Vector2{kRowGap, y}, Vector2{columnWidth, kRowHeight});
    case Column::Right: return Child(panel, name, Vector2{1, 1}, Vector2{-kRowGap, y}, Vector2{columnWidth, kRowHeight});
    case Column::Both: break;
  }
  return Child(panel, name, Vector2{0.5f, 1}, Vector2{0, y}, Vector2{kPanelWidth - 2 * kRowGap, kRowHeight});
}

void AddButton(engine::GameObject& object, engine::Color color, std::function<void()> onClick) {
  auto* image = object.AddComponent<engine::Image>();
  image->SetColor(color);
  auto* button = object.AddComponent<engine::Button>();
  // The image is added first because the button needs it as its target graphic.
  button->SetTargetGraphic(image);
  button->onClick().AddListener(std::move(onClick));
}

void Build(engine::GameObject& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kSortingOrder);

  engine::GameObject& panel = Child(root, "DebugConsole", Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{kPanelWidth, kPanelHeight});
  panel.AddComponent<engine::Image>()->SetColor(kPanelColor);
  auto* console = panel.AddComponent<DebugConsole>();
  // The listeners hold a Ref instead of a plain pointer, so a click after the console is gone
  // finds null and does nothing.
  const engine::Ref<DebugConsole> ref = console;
  // Wraps an operation into a listener. Both captures are by value because the listener outlives
  // Build, and the plain function pointer type means the lambdas passed in cannot capture
  // anything; they get the console as their argument.
  const auto call = [ref](void (*operation)(DebugConsole&)) {
    return [ref, operation] {
      if (DebugConsole* c = ref.get()) operation(*c);
    };
  };

  // The opening button stays outside the panel, which it shows.
  engine::GameObject& opener =
      Child(root, "DebugConsoleButton", Vector2{0, 1}, Vector2{0, 0}, Vector2{96, 96});
  // The image is fully transparent but still serves as the button's target graphic. Each click
  // goes to the console's press counter, which decides when the panel appears.
  AddButton(opener, engine::Color::clear(), call([](DebugConsole& c) { c.OnDebugConsoleButtonPress(); }));

  AddLocalizedLabel(Row(panel, "Title", 0, Column::Both), DebugConsolePanel::kTitleText, 30);
  // The two value labels are handed to the console without a LanguageClient, since UpdateDebugUI
  // writes their whole text, number included.
  console->levelText = &AddText(Row(panel, "LevelText", 1, Column::Left), 28);
  console->coinsText = &AddText(Row(panel, "CoinsText", 1, Column::Right), 28);

  // One entry per operation button. Rows 0 and 1 hold the title and the values, so the buttons
  // start at row 2. To add a button, add an entry with a free row and column and a text id from
  // the localisation table.
  const struct {
    const char* name;
    int textId;
    int row;
    Column column;
    void (*operation)(DebugConsole&);
  } buttons[] = {
      {"PreviousLevel", DebugConsolePanel::kPreviousLevelText, 2, Column::Left,
       [](DebugConsole& c) { c.SetNextLevel(false); }},
      {"NextLevel", DebugConsolePanel::kNextLevelText, 2, Column::Right, [](DebugConsole& c) { c.SetNextLevel(true); }},
      {"RemoveCoins", DebugConsolePanel::kRemoveCoinsText, 3, Column::Left,
       [](DebugConsole& c) { c.AddCoins(-DebugConsolePanel::kCoinStep); }},
      {"AddCoins", DebugConsolePanel::kAddCoinsText, 3, Column::Right,
       [](DebugConsole& c) { c.AddCoins(DebugConsolePanel::kCoinStep); }},
      {"ClearSave", DebugConsolePanel::kClearSaveText, 4, Column::Both, [](DebugConsole& c) { c.ClearSave(); }},
      {"Close", DebugConsolePanel::kCloseText, 5, Column::Both, [](DebugConsole& c) { c.OnPressClose(); }},
  };
  for (const auto& b : buttons) {
    engine::GameObject& object = Row(panel, b.name, b.row, b.column);
    AddButton(object, kButtonColor, call(b.operation));
    AddLocalizedLabel(object, b.textId, 24);
  }
  // Only the panel is switched off. The opener is its sibling under the root, so it stays active
  // and can bring the panel back.
  panel.SetActive(false);
}

}  // namespace

engine::PrefabRef DebugConsolePanel::Prefab() { return engine::MakePrefab("DebugConsole", Build); }

}  // namespace ZIDIV
