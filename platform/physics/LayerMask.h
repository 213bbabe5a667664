#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class PhysicsWorld;

// A set of the 32 layers, one bit each. A default mask holds no layer, as a
// designer field left empty does.
struct LayerMask {
  std::uint32_t value = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < 32 ? 1u << layer : 0u}; }
  // The layers named, by the names the physics world holds; unknown names are logged and skipped.
  static LayerMask GetMask(const PhysicsWorld& physics, std::initializer_list<std::string_view> names);

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.value | b.value}; }
  friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return {a.value & b.value}; }
  friend constexpr LayerMask operator~(LayerMask a) { return {~a.value}; }
  friend constexpr bool operator==(LayerMask a, LayerMask b) = default;
};

// Every layer but "Ignore Raycast" (2): what a ray cast tests when not told otherwise.
inline constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};

}  // namespace engine
