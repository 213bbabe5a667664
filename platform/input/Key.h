#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Escape is the device back key on a desktop.
enum class Key {
  Space, Escape, Return, Backspace, Tab, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// The enumerator's own name ("Space", "Alpha0"); recordings store keys by
// name so that adding a key does not change old ones.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
