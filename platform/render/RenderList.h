#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// The render system's list of one kind of component, in the order they were
// enabled. Each item keeps its place in the list (its slot), so joining costs
// the same in a crowd of ten thousand as in a scene of ten.
template <class T>
class RenderList {
 public:
  void Reserve(std::size_t room) {
    items_.reserve(room);
    slots_.reserve(room);
  }
  void Add(T& item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(&item);
    slots_.push_back(&slot);
  }
  // One that goes for good (destroyed) leaves a hole that the next read or
  // the end of the frame closes: a scene's teardown then costs no more than
  // its load. One switched off leaves at once.
  void Remove(int& slot, bool destroyed) {
    if (slot < 0) return;
    const std::size_t at = static_cast<std::size_t>(slot);
    slot = -1;
    if (destroyed) {
      items_[at] = nullptr;
      slots_[at] = nullptr;
      ++holes_;
      return;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < slots_.size(); ++i)
      if (slots_[i]) *slots_[i] = static_cast<int>(i);
  }
  void CloseHoles() const {
    if (holes_) Close();
  }
  // Without holes.
  const std::vector<T*>& items() const {
    if (holes_) Close();
    return items_;
  }
  // With the holes of those that left since the last read (null): for walks
  // during which items may leave.
  std::size_t rawSize() const { return items_.size(); }
  T* raw(std::size_t i) const { return items_[i]; }

 private:
  void Close() const {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i]) continue;
      items_[kept] = items_[i];
      slots_[kept] = slots_[i];
      *slots_[kept] = static_cast<int>(kept);
      ++kept;
    }
    items_.resize(kept);
    slots_.resize(kept);
    holes_ = 0;
  }

  mutable std::vector<T*> items_;
  mutable std::vector<int*> slots_;
  mutable std::size_t holes_ = 0;
};

}  // namespace engine
