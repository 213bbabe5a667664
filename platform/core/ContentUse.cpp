/*
 * Records which members of each JSON object were asked for, then walks the document and reports
 * the rest with their place in the text. Objects are told apart by address, so Unknown must get
 * the very document the readers used, with its objects still where they were. Asked and AllKnown
 * fill the table; Unknown only reads it, and searches the text only for a member it reports.
 */
#include "platform/core/ContentUse.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace engine {

namespace {

using Steps = std::vector<JsonText::Step>;

// Writes the steps "waves", 2, "hp" as waves[2].hp.
std::string PathOf(const Steps& steps) {
  std::string path;
  for (const JsonText::Step& step : steps) {
    if (const auto* index = std::get_if<std::size_t>(&step)) path += "[" + std::to_string(*index) + "]";
    else path += (path.empty() ? "" : ".") + JsonText::Shortened(std::get<std::string>(step));
  }
  return path;
}

}  // namespace

void ContentUse::Asked(const nlohmann::json& object, std::string_view key) {
  std::vector<std::string>& keys = objects_[&object].keys;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
}

void ContentUse::AllKnown(const nlohmann::json& object) { objects_[&object].allKnown = true; }

std::vector<std::string> ContentUse::Unknown(const nlohmann::json& root, const std::string& file,
                                             std::string_view text) const {
  std::vector<std::pair<std::size_t, std::string>> found;  // by the byte it stands at
  Steps steps;
  // Depth first in the document's order; what sits under an unknown member is not looked at again.
  auto walk = [&](auto& self, const nlohmann::json& node) -> void {
    if (node.is_array()) {
      for (std::size_t i = 0; i < node.size(); ++i) {
        steps.emplace_back(i);
        self(self, node[i]);
        steps.pop_back();
      }
      return;
    }
    if (!node.is_object()) return;
    // An object missing from the table has no reader on record: its members are neither reported
    // nor walked into, so an asked object further down is not reached through it.
    const auto asked = objects_.find(&node);
    for (const auto& [key, value] : node.items()) {
      if (key.starts_with('_')) continue;
      steps.emplace_back(key);
      const bool known = asked != objects_.end() &&
                         (asked->second.allKnown || std::find(asked->second.keys.begin(), asked->second.keys.end(),
                                                              key) != asked->second.keys.end());
      if (known) {
        self(self, value);
      } else if (asked != objects_.end()) {
        // This is where the member's value starts, not its name; if the text cannot be followed
        // that far, it is the nearest enclosing value.
        const std::size_t byte = JsonText::FindNearest(text, steps);
        const JsonText::Place place = JsonText::PlaceOf(text, byte);
        found.emplace_back(byte, file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": " +
                                     PathOf(steps) + ": unknown field, ignored");
      }
      steps.pop_back();
    }
  };
  walk(walk, root);
  // The parsed document keeps its members sorted by name, not as written.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> messages;
  messages.reserve(found.size());
  for (auto& [byte, message] : found) messages.push_back(std::move(message));
  return messages;
}

}  // namespace engine
