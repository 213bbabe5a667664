#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/LargePages.h"

namespace {

// The flags of the mapping that holds `at`, as /proc/self/smaps lists them.
std::string FlagsOfMappingHolding(const void* at) {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long from = 0, to = 0;
    if (line.find('-') < line.find(' ') && std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2)
      inside = address >= from && address < to;
    else if (inside && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return {};
}

// What is allocated once the heap is marked, a crowd's objects and a big
// array alike, lies in a stretch marked for large pages.
TEST(LargePages, WhatTheGameMakesAfterwardsLiesOnTheMarkedHeap) {
  if (!engine::UseLargeHeapPages()) GTEST_SKIP() << "no large pages for the heap on this system or build";
  EXPECT_TRUE(engine::UseLargeHeapPages()) << "asked once, it stays so";
  std::vector<std::unique_ptr<char[]>> crowd;
  for (int i = 0; i < 20000; ++i) crowd.push_back(std::make_unique<char[]>(448));
  const auto agents = std::make_unique<char[]>(std::size_t(4) << 20);
  for (const void* made : {static_cast<const void*>(crowd.back().get()), static_cast<const void*>(agents.get())})
    EXPECT_NE(FlagsOfMappingHolding(made).find(" hg"), std::string::npos) << FlagsOfMappingHolding(made);
}

}  // namespace
