#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/Callback.h"
#include "platform/packages/windows/GalleryItem.h"

namespace engine {

class GameObject;

// A row of items (a shop's gallery) that opens and closes. Its item views
// (a button with the item's image, title and price) are made at the first
// opening, and again when the items have changed since.
class UiGallery : public Behaviour {
 public:
  std::vector<GalleryItem> items;
  float itemWidth = 140.f;
  float itemHeight = 180.f;
  float spacing = 20.f;

  void Open();
  void Close();
  bool isOpen() const { return open_; }

  // The item the player last clicked; -1 before any.
  int selectedIndex() const { return selected_; }
  void Select(int index);
  Callback<const GalleryItem&> itemSelected;

  // The item views, in item order (empty before the first opening).
  std::vector<GameObject*> itemViews() const;

 private:
  bool ViewsMatchItems() const;
  void BuildViews();

  std::vector<Ref<GameObject>> views_;
  std::vector<std::string> builtFor_;  // the item ids the views show
  int selected_ = -1;
  bool open_ = false;
};

}  // namespace engine
