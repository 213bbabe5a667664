/*
 * Shows the items as a centred row of buttons, one view per item. Open rebuilds the row only when
 * ViewsMatchItems finds a difference, then activates the object; a click on a view leads to
 * Select, which stores the index and raises itemSelected. builtFor_ holds the item ids in the
 * order the views were built.
 */
#include "platform/packages/windows/UiGallery.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 size, Vector2 position) {
  RectTransform& rect = RectTransform::Of(object);
  rect.SetAnchors(anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

Text& AddLabel(World& world, GameObject& parent, const std::string& name, const std::string& text, float y,
               float width) {
  GameObject* object = world.CreateGameObject(name, &parent.transform());
  Place(*object, {0.5f, 0.f}, {width, 30.f}, {0.f, y});
  auto* label = object->AddComponent<Text>();
  label->SetText(text);
  label->SetAlignment(TextAlignment::MiddleCenter);
  // Keeps the label out of raycasts, so that a press on the text is left to the item's image and
  // button.
  label->SetRaycastTarget(false);
  return *label;
}

}  // namespace

void UiGallery::Open() {
  // The views are compared only here, so items added or removed while the gallery is open appear
  // at the next Open.
  if (!ViewsMatchItems()) BuildViews();
  gameObject().SetActive(true);
  open_ = true;
}

void UiGallery::Close() {
  gameObject().SetActive(false);
  open_ = false;
}

void UiGallery::Select(int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) {
    Log::Warning("UiGallery '" + name() + "': no item " + std::to_string(index));
    return;
  }
  // Set before the event is raised, so handlers run with the new selection in place; an index out
  // of range leaves the old one.
  selected_ = index;
  // A copy: a handler may change the items.
  const GalleryItem item = items[static_cast<std::size_t>(index)];
  itemSelected.Invoke(item);
}

std::vector<GameObject*> UiGallery::itemViews() const {
  std::vector<GameObject*> found;
  for (const Ref<GameObject>& view : views_)
    if (GameObject* object = view.get()) found.push_back(object);
  return found;
}

bool UiGallery::ViewsMatchItems() const {
  // itemViews() skips destroyed views, so a view destroyed elsewhere makes the counts differ and
  // forces a rebuild.
  if (builtFor_.size() != items.size() || itemViews().size() != items.size()) return false;
  // Order matters too: each button holds a fixed index, so the same ids in another order need new
  // views.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (builtFor_[i] != items[i].id) return false;
  return true;
}

void UiGallery::BuildViews() {
  for (const Ref<GameObject>& view : views_) world().Destroy(view.get());
  views_.clear();
  builtFor_.clear();
  const float count = static_cast<float>(items.size());
  const float rowWidth = count * itemWidth + (count - 1.f) * spacing;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const GalleryItem& item = items[i];
    GameObject* view = world().CreateGameObject("Item_" + item.id, &transform());
    // The centre of item i, with the row centred on 0. Three items of width 100 and spacing 10
    // make a row of 320, with centres at -110, 0 and 110.
    const float x = -rowWidth * 0.5f + itemWidth * 0.5f + static_cast<float>(i) * (itemWidth + spacing);
    Place(*view, {0.5f, 0.5f}, {itemWidth, itemHeight}, {x, 0.f});
    auto* image = view->AddComponent<Image>();
    image->SetSprite(item.sprite);
    auto* button = view->AddComponent<Button>();
    button->SetTargetGraphic(image);
    const int index = static_cast<int>(i);
    // The listener holds the gallery through a Ref, so a click after the gallery is gone does
    // nothing. The index is copied, as the loop variable does not outlive the loop.
    button->onClick().AddListener([self = Ref<UiGallery>(this), index] {
      if (UiGallery* gallery = self.get()) gallery->Select(index);
    });
    AddLabel(world(), *view, "Title", item.title, 40.f, itemWidth);
    AddLabel(world(), *view, "Price", std::to_string(item.price), 10.f, itemWidth);
    views_.emplace_back(view);
    builtFor_.push_back(item.id);
  }
}

}  // namespace engine
