#pragma once
#include <string>

namespace engine {

// One entry of an item gallery (a shop's goods).
struct GalleryItem {
  std::string id;
  std::string title;
  int price = 0;
  std::string sprite;
};

}  // namespace engine
