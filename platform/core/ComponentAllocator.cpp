/*
 * Serves small blocks from 64 KiB slabs, with one free list and one bump pointer per 16-byte size
 * class, and passes other sizes to the global heap. A freed block goes to the head of its class's
 * list and is reused before the slab is cut further. Free must get the same size as Allocate did:
 * the class is worked out from it, and the block carries no header.
 */
#include "platform/core/ComponentAllocator.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = ComponentAllocator::kMaxPooledSize / kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  char* cursor = nullptr;  // bump pointer inside the newest slab
  char* end = nullptr;
};

struct Slabs {
  std::array<SizeClass, kClasses> classes{};
  std::vector<std::unique_ptr<char[]>> owned;  // slabs live until exit
};

Slabs& State() {
  static Slabs slabs;
  return slabs;
}

}  // namespace

void* ComponentAllocator::Allocate(std::size_t size) {
  if (size == 0 || size > kMaxPooledSize) return ::operator new(size);
  // Rounds up to a class: 40 bytes give (40 + 15) / 16 - 1 = 2, whose blocks are 48 bytes.
  const std::size_t index = (size + kGranule - 1) / kGranule - 1;
  const std::size_t rounded = (index + 1) * kGranule;
  Slabs& s = State();
  SizeClass& c = s.classes[index];
  if (c.free) {
    FreeNode* node = c.free;
    c.free = node->next;
    return node;
  }
  if (c.cursor == nullptr || c.cursor + rounded > c.end) {
    s.owned.push_back(std::make_unique<char[]>(kSlabBytes));
    c.cursor = s.owned.back().get();
    c.end = c.cursor + kSlabBytes;
  }
  void* p = c.cursor;
  c.cursor += rounded;
  return p;
}

void ComponentAllocator::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kMaxPooledSize) {
    ::operator delete(p);
    return;
  }
  const std::size_t index = (size + kGranule - 1) / kGranule - 1;
  // The link is written into the freed block itself, which the 16-byte minimum leaves room for.
  auto* node = static_cast<FreeNode*>(p);
  node->next = State().classes[index].free;
  State().classes[index].free = node;
}

}  // namespace engine
