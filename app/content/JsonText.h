#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

  // The byte where the value at `path` starts, if the text is JSON down to it.
  static std::optional<std::size_t> Find(std::string_view text, const std::vector<Step>& path);
  static Place PlaceOf(std::string_view text, std::size_t byte);
  // The first number too large for a double (the parser refuses it without a place).
  static std::optional<std::size_t> FindOverflowingNumber(std::string_view text);
  // At most `limit` characters of `text`, cut at a character's edge, "..." marking a cut.
  static std::string Shortened(std::string_view text, std::size_t limit = 80);
};
