#pragma once
#include "app/runner/RunnerOptions.h"

// Plays levels without a window and prints a summary. Returns the exit code.
int RunHeadless(const RunnerOptions& options);
