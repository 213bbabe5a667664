#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The preference store's file: a JSON object with a "format" number and
// one section each for "ints", "floats" and "strings", keys sorted.
class PrefsFile {
 public:
  using Value = std::variant<int, float, std::string>;
  // Transparent: a read looks up by a view of the key, building no string.
  using Values = std::map<std::string, Value, std::less<>>;

  static constexpr int kFormat = 1;

  struct Parsed {
    // False when the bytes are not a JSON object at all; `problem` says
    // where and why.
    bool usable = false;
    std::string problem;
    Values values;        // every value that read well
    // One line for each value or member left out, with its place.
    std::vector<std::string> dropped;
    int newerFormat = 0;  // the format, when it is newer than kFormat
  };

  // Never throws; no input ends the process.
  static Parsed Parse(std::string_view bytes);
  // Into `out`, whose capacity is kept: allocates nothing once warm.
  static void Serialize(const Values& values, std::string& out);
};

}  // namespace engine
