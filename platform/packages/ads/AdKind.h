/*
 * Tells which full-screen ad is meant, None when there is none.
 */
#pragma once

namespace engine {

enum class AdKind { None, Interstitial, RewardedVideo };

}  // namespace engine
