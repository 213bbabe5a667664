#include "app/runner/HeadlessRunner.h"

#include <cstdio>

#include "app/runner/GameSession.h"
#include "platform/core/Log.h"

int RunHeadless(const RunnerOptions& options) {
  engine::Log::SetQuiet(true);
  try {
    GameSession session(options);
    session.PlayThroughFlow(options.levels);
    std::printf("%s\n", session.SummaryLine().c_str());
    return 0;
  } catch (const ContentError& e) {
    std::fprintf(stderr, "zombie-arena: %s\n", e.what());
    return 2;
  }
}
