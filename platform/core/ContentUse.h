#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Which members of a content document its readers asked for, so that what
// nobody reads (a designer's "helth" for "health") is reported rather than
// silently ignored. An object counts once a reader has asked it for a
// member; one read by its members' names (a table of kinds) knows them all.
// Members whose names start with '_' are the designer's comments.
class ContentUse {
 public:
  void Asked(const nlohmann::json& object, std::string_view key);
  void AllKnown(const nlohmann::json& object);

  // "<file>:<line>:<column>: <path>: unknown field, ignored" for each member
  // of an asked object that no reader asked for, in the document's order.
  std::vector<std::string> Unknown(const nlohmann::json& root, const std::string& file, std::string_view text) const;

 private:
  struct Object {
    bool allKnown = false;
    std::vector<std::string> keys;
  };
  std::unordered_map<const nlohmann::json*, Object> objects_;
};

}  // namespace engine
