/*
 * Replaces the global operator new and delete, so that an allocation made through them adds to a
 * process-wide and a per-thread count before going to malloc or aligned_alloc; direct malloc calls
 * are not counted. While a thread has recording on, the same path also stores its call stack in a
 * fixed array. The first RecordAllocationStacks call decides whether stacks are wanted and
 * registers the writer that sorts, groups and prints them at exit.
 */
#include "bench/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<std::size_t> g_allocations{0};
thread_local std::size_t t_allocations = 0;

// Fixed storage: recording must not allocate, or it would count itself.
constexpr int kDepth = 20;
constexpr std::size_t kMostStacks = 1 << 16;
struct Stack {
  void* frames[kDepth];
  int depth;
};
Stack g_stacks[kMostStacks];
std::size_t g_stackCount = 0;
thread_local bool t_recording = false;
const char* g_stacksFile = nullptr;

void Record() {
  // Once all 65,536 slots are taken further stacks are dropped, while the counts go on.
  if (!t_recording || g_stackCount == kMostStacks) return;
  t_recording = false;  // backtrace itself may allocate on its first call
  Stack& s = g_stacks[g_stackCount++];
  s.depth = backtrace(s.frames, kDepth);
  t_recording = true;
}

bool SameStack(const Stack& a, const Stack& b) {
  return a.depth == b.depth && std::memcmp(a.frames, b.frames, sizeof(void*) * a.depth) == 0;
}

void WriteStacks() {
  std::FILE* out = std::fopen(g_stacksFile, "w");
  if (!out) return;
  // Puts equal stacks side by side, so that one pass can group them. Depth goes first, so memcmp
  // only compares stacks of equal length.
  std::sort(g_stacks, g_stacks + g_stackCount, [](const Stack& a, const Stack& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return std::memcmp(a.frames, b.frames, sizeof(void*) * a.depth) < 0;
  });
  struct Group {
    std::size_t first, count;
  };
  static Group groups[kMostStacks];
  std::size_t groupCount = 0;
  for (std::size_t i = 0; i < g_stackCount; ++i) {
    // Sorted stacks A A B give the groups {0, 2} and {2, 1}; first indexes g_stacks, whose order
    // must not change after this.
    if (groupCount && SameStack(g_stacks[groups[groupCount - 1].first], g_stacks[i]))
      ++groups[groupCount - 1].count;
    else
      groups[groupCount++] = {i, 1};
  }
  std::sort(groups, groups + groupCount, [](const Group& a, const Group& b) { return a.count > b.count; });
  std::fprintf(out, "%zu allocations recorded\n", g_stackCount);
  for (std::size_t g = 0; g < groupCount; ++g) {
    const Stack& s = g_stacks[groups[g].first];
    std::fprintf(out, "\n%zu\n", groups[g].count);
    for (int f = 2; f < s.depth; ++f) {  // past Record and operator new
      // A frame is a return address, just past its call: taking 1 off lands inside the call, so
      // that addr2line names the calling line.
      Dl_info info{};
      if (dladdr(s.frames[f], &info) && info.dli_fname)
        std::fprintf(out, "  %s 0x%zx\n", info.dli_fname,
                     static_cast<std::size_t>(static_cast<char*>(s.frames[f]) - static_cast<char*>(info.dli_fbase)) - 1);
    }
  }
  std::fclose(out);
}
}  // namespace

namespace bench {
std::size_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
std::size_t ThreadAllocationCount() { return t_allocations; }
void RecordAllocationStacks(bool on) {
  static const bool wanted = [] {
    g_stacksFile = std::getenv("ZA_ALLOCATION_STACKS");
    if (!g_stacksFile) return false;
    // The first backtrace may load a library and allocate; made here, before recording is on, it
    // stays out of the stacks.
    void* warm[1];
    backtrace(warm, 1);
    std::atexit(WriteStacks);
    return true;
  }();
  t_recording = on && wanted;
}
}  // namespace bench

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
  Record();
  // malloc(0) may return null, which would look like failure here, so an empty request takes one
  // byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  ++t_allocations;
  Record();
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment for aligned_alloc: 20 bytes at 16 become (20
  // + 15) / 16 * 16 = 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
// The non-throwing forms too (std::stable_sort's buffer takes one): else
// they went uncounted, and to another allocator than the delete above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The throwing form does the counting, so the allocation counts once; its exception becomes
  // null.
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return operator new(size, align);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& t) noexcept {
  return operator new(size, align, t);
}
// Blocks from malloc and aligned_alloc are both released by free, so the deletes can ignore size
// and alignment.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
