#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/content/ContentError.h"
#include "app/content/ContentRange.h"
#include "platform/core/ContentUse.h"
#include "platform/core/JsonText.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// One place of a content document: it keeps the path it was reached by, so
// every message names the file, the line and column, and the field
// ("game.json:41:19: weapon.fireRate: must be above 0 and at most 100, not -3").
// Reads throw ContentError. It refers to the document, the file name and the
// text (when known, for the line and column), which must outlive it. A
// ContentDocument hands out the root of a file.
class ContentReader {
 public:
  // `use`, when given, hears every member asked for (see ContentUse).
  ContentReader(const nlohmann::json& node, const std::string& file, const std::string* text = nullptr,
                engine::ContentUse* use = nullptr);
  ContentReader(const nlohmann::json&& node, const std::string& file, const std::string* text = nullptr,
                engine::ContentUse* use = nullptr) = delete;
  ContentReader(const nlohmann::json& node, std::string&& file, const std::string* text = nullptr,
                engine::ContentUse* use = nullptr) = delete;

  // The whole file, or ContentError "<file>: not found" / "cannot be read".
  static std::string ReadFile(const std::filesystem::path& file);
  // The document, or ContentError naming the line and column where it stops being JSON.
  static nlohmann::json ParseJson(const std::string& text, const std::string& fileName);

  [[noreturn]] void Fail(const std::string& what) const;
  // The member `key` of an object; a missing one or a node that is no object fails.
  ContentReader At(const std::string& key) const;
  // Whether the object has `key`; a node that is no object fails.
  bool Has(const std::string& key) const;
  std::vector<ContentReader> Items(bool allowEmpty = true) const;
  // The members by name, each with its path.
  std::vector<std::pair<std::string, ContentReader>> Members() const;

  float Float(ContentRange range = ContentRange::AnyFloat()) const;
  float Float(float min, float max) const { return Float(ContentRange::Between(min, max)); }
  float AtLeast(float min) const { return Float(ContentRange::AtLeast(min)); }
  float Above(float min) const { return Float(ContentRange::Above(min)); }
  int Int(ContentRange range = ContentRange::AnyInt()) const;
  int Int(int min, int max) const { return Int(ContentRange::Between(min, max)); }
  // An optional member: `fallback` when absent, checked against `range` when present.
  float FloatOr(const std::string& key, ContentRange range, float fallback) const;
  int IntOr(const std::string& key, ContentRange range, int fallback) const;
  bool Bool() const;
  std::string String() const;
  std::vector<std::string> Strings(bool allowEmpty) const;
  std::vector<float> Numbers(std::size_t count, ContentRange range = ContentRange::AnyFloat()) const;
  engine::Vector2 Vec2() const;
  engine::Vector3 Vec3() const;
  // Four numbers as they stand, unchecked.
  engine::Color Color() const;
  template <class Enum>
  Enum OneOf(const std::map<std::string, Enum>& names) const;

  const nlohmann::json& node() const { return *node_; }
  // Where a reader of its own that walks node() says what it asked for; may be null.
  engine::ContentUse* use() const { return use_; }
  // "levels[0].waves"; empty at the root.
  std::string path() const;
  // The value as a message quotes it: a text in quotes and shortened, a number as written.
  std::string Shown() const;

 private:
  struct Link {
    std::shared_ptr<const Link> parent;
    engine::JsonText::Step step;
  };
  ContentReader Child(const nlohmann::json& node, engine::JsonText::Step step) const;

  const nlohmann::json* node_;
  const std::string* file_;
  const std::string* text_;
  engine::ContentUse* use_;
  std::shared_ptr<const Link> link_;
};

template <class Enum>
Enum ContentReader::OneOf(const std::map<std::string, Enum>& names) const {
  const std::string name = String();
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  std::string known;
  for (const auto& [n, value] : names) known += (known.empty() ? "" : ", ") + n;
  Fail("unknown value " + Shown() + " (one of " + known + ")");
}
