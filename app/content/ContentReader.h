#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/content/ContentError.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

// One place of a content document: it keeps the path it was reached by, so
// every message names the file, the place and the field
// ("game.json: levels[0].waves: must not be empty"). Reads throw ContentError.
// It refers to the document and the file name, which must outlive it.
class ContentReader {
 public:
  ContentReader(const nlohmann::json& node, const std::string& file, std::string path = "");
  ContentReader(const nlohmann::json&& node, const std::string& file, std::string path = "") = delete;
  ContentReader(const nlohmann::json& node, std::string&& file, std::string path = "") = delete;

  // The whole file, or ContentError "<file>: cannot be read".
  static std::string ReadFile(const std::filesystem::path& file);
  // The document, or ContentError naming the byte where it stops being JSON.
  static nlohmann::json ParseJson(const std::string& text, const std::string& fileName);

  [[noreturn]] void Fail(const std::string& what) const;
  ContentReader At(const std::string& key) const;
  bool Has(const std::string& key) const;
  std::vector<ContentReader> Items(bool allowEmpty = true) const;
  // The members by name, each with its path.
  std::vector<std::pair<std::string, ContentReader>> Members() const;

  float Float() const;
  float Float(float min, float max) const;
  float AtLeast(float min) const;
  float Above(float min) const;
  int Int() const;
  int Int(int min, int max) const;
  bool Bool() const;
  std::string String() const;
  std::vector<std::string> Strings(bool allowEmpty) const;
  std::vector<float> Numbers(std::size_t count) const;
  engine::Vector2 Vec2() const;
  engine::Vector3 Vec3() const;
  // Four numbers as they stand, unchecked.
  engine::Color Color() const;
  template <class Enum>
  Enum OneOf(const std::map<std::string, Enum>& names) const;

  const nlohmann::json& node() const { return *node_; }
  const std::string& path() const { return path_; }

 private:
  std::string Join(const std::string& key) const;

  const nlohmann::json* node_;
  const std::string* file_;
  std::string path_;
};

template <class Enum>
Enum ContentReader::OneOf(const std::map<std::string, Enum>& names) const {
  const std::string name = String();
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  std::string known;
  for (const auto& [n, value] : names) known += (known.empty() ? "" : ", ") + n;
  Fail("unknown value \"" + name + "\" (one of " + known + ")");
}
