#include "platform/core/LargePages.h"

#include <cstdlib>  // says whether this is glibc

#if defined(__linux__) && defined(__GLIBC__) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(__SANITIZE_THREAD__)
#define ZA_LARGE_HEAP_PAGES 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#endif

namespace engine {

namespace {

#ifdef ZA_LARGE_HEAP_PAGES
bool MarkHeap() {
  constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
  constexpr int kHeapRoom = 256 << 20;
  // The heap grows by this much at a time and keeps what is freed, so that
  // what a level makes lies on the stretch marked here: a stretch grown later
  // would be on small pages. Nothing is touched: the room costs no memory
  // until it is used.
  mallopt(M_TOP_PAD, kHeapRoom);
  mallopt(M_TRIM_THRESHOLD, kHeapRoom);
  // A crowd's arrays (the navigation crowd's agents, a big tree's nodes) come
  // from the heap too, not from mappings of their own.
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  {
    void* volatile grow = std::malloc(std::size_t(8) << 20);  // volatile: the pair is not optimised away
    std::free(grow);
  }
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("[heap]") == std::string::npos) continue;
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) != 2) return false;
    const std::uintptr_t start = (from + kLargePage - 1) & ~(kLargePage - 1);
    if (to <= start) return false;
    return ::madvise(reinterpret_cast<void*>(start), to - start, MADV_HUGEPAGE) == 0;
  }
  return false;
}
#else
bool MarkHeap() { return false; }
#endif

}  // namespace

bool UseLargeHeapPages() {
  static const bool marked = MarkHeap();
  return marked;
}

}  // namespace engine
