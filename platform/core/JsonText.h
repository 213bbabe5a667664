#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Places in the text of a JSON document, for messages that say where a value
// stands. The parsed document keeps no positions, so a value is found again
// by walking the text along its path; only a fault pays for it.
class JsonText {
 public:
  // A member name or a list index.
  using Step = std::variant<std::string, std::size_t>;
  struct Place {
    int line = 1, column = 1;  // from 1; columns count characters, not bytes
  };

  struct Failure {
    Place place;
    std::string what;  // "not valid JSON at \"3]\"", in our words, never the parser's
  };

  // Parses `text` into `out`; what is wrong and where when it is no JSON.
  // Catches every refusal of the parser, the out-of-memory one included.
  // `quote`: the message may show a few characters of the text where it
  // breaks (never for a file holding secrets).
  static std::optional<Failure> Parse(std::string_view text, nlohmann::json& out, bool quote = true);
  // The byte where the value at `path` starts, if the text is JSON down to it.
  static std::optional<std::size_t> Find(std::string_view text, const std::vector<Step>& path);
  // Where the value at `path` starts or, if the text does not lead that far,
  // the deepest value on the way there (a missing member: its object).
  static std::size_t FindNearest(std::string_view text, std::vector<Step> path);
  static Place PlaceOf(std::string_view text, std::size_t byte);
  // The first number too large for a double (the parser refuses it without a place).
  static std::optional<std::size_t> FindOverflowingNumber(std::string_view text);
  // At most `limit` characters of `text`, cut at a character's edge, "..." marking a cut.
  static std::string Shortened(std::string_view text, std::size_t limit = 80);
};

}  // namespace engine
