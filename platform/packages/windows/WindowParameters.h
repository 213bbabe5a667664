#pragma once
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// What a window is opened with: values of any type under string keys.
//
//   WindowParameters p;
//   p.Register("CoinsReward", 100, false, true);
//   int reward = 0;
//   if (p.TryGet("CoinsReward", reward)) ...
//
// Callbacks are registered as std::function, so that a reader names one type.
// Strings are kept as std::string whatever form they are given in.
class WindowParameters {
 public:
  // Registers `value` under `key`; returns whether it is registered now. A
  // key already present keeps its first value unless `update`. With
  // `checkDefault`, a value equal to its type's default (an empty callback,
  // 0, false, an empty string) is left out. Each refusal is logged as an error.
  template <class T>
  bool Register(const std::string& key, T value, bool update = false, bool checkDefault = false) {
    using Stored = StoredType<T>;
    static_assert(!IsBareCallable<Stored>(), "register callbacks as std::function");
    Stored stored(std::move(value));
    if (checkDefault && IsDefault(stored)) {
      RefuseDefault(key);
      return false;
    }
    return Put(key, std::any(std::move(stored)), update);
  }

  // The value under `key`, or null when the key is absent or holds another
  // type (the latter logged).
  template <class T>
  const T* Find(std::string_view key) const {
    const std::any* slot = Slot(key);
    if (!slot) return nullptr;
    const T* value = std::any_cast<T>(slot);
    if (!value) ReportWrongType(key);
    return value;
  }

  // Reports whether the key holds a T; `out` receives the value, or T{} when it does not.
  template <class T>
  bool TryGet(std::string_view key, T& out) const {
    if (const T* value = Find<T>(key)) {
      out = *value;
      return true;
    }
    out = T{};
    return false;
  }

  bool Contains(std::string_view key) const { return Slot(key) != nullptr; }
  std::size_t count() const { return values_.size(); }
  void Clear() { values_.clear(); }

 private:
  template <class T>
  struct IsFunction : std::false_type {};
  template <class R, class... A>
  struct IsFunction<std::function<R(A...)>> : std::true_type {};

  template <class T>
  using StoredType = std::conditional_t<std::is_convertible_v<T, std::string_view>, std::string, std::decay_t<T>>;

  template <class T>
  static constexpr bool IsBareCallable() {
    if constexpr (IsFunction<T>::value || std::is_pointer_v<T>) return false;
    else return requires { &T::operator(); };
  }

  template <class T>
  static bool IsDefault(const T& value) {
    if constexpr (IsFunction<T>::value) return !value;
    else if constexpr (std::equality_comparable<T> && std::default_initializable<T>) return value == T{};
    else return false;
  }

  bool Put(const std::string& key, std::any value, bool update);
  const std::any* Slot(std::string_view key) const;
  static void RefuseDefault(const std::string& key);
  static void ReportWrongType(std::string_view key);

  std::map<std::string, std::any, std::less<>> values_;
};

}  // namespace engine
