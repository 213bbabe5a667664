#pragma once

namespace engine {

// Asks the system, once a process, to back the heap with large pages where it
// can (Linux with glibc, natively); elsewhere, and under the sanitizers,
// whose allocators are their own, it does nothing. Returns whether the heap
// is marked. A crowd's per-frame passes touch a few pages for each zombie: at
// a thousand zombies they wait on address translation as much as on memory.
bool UseLargeHeapPages();

}  // namespace engine
