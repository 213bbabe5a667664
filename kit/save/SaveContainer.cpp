/*
 * Turns the saved record into XML and back. Serialize builds a document of named leaves, and Save
 * hands its bytes to an atomic file write. Load reads the file and passes the bytes to Parse,
 * which checks the root element and then matches children to fields by name through FieldReader.
 * Each field type has a text writer and a strict reader that mirror each other, so a value
 * survives the round trip. Fields absent from the file keep their defaults, and unknown elements
 * are ignored.
 */
#include "kit/save/SaveContainer.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/file/AtomicFile.h"
#include "platform/compat/BitCast.h"
#include "platform/compat/FloatChars.h"

namespace ZIDIV {
namespace {

constexpr const char* kRootName = "SaveContainer";
// The four characters XML counts as white space. Listing them keeps the trimming independent of
// the locale.
constexpr std::string_view kXmlSpace = " \t\r\n";

// --- Leaf texts: the XML Schema lexical forms, independent of the locale.

std::string BoolText(bool value) { return value ? "true" : "false"; }

std::string IntText(std::int64_t value) { return std::to_string(value); }

// Seven significant digits when they read back to the same float, else nine
// (always enough), with an upper-case exponent: 12.5, 1E+07, 3.40282347E+38.
std::string FloatText(float value) {
  // These spellings are matched exactly by ReadFloat, so the two functions must change together.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[48];
  for (int digits : {7, 9}) {
    auto [end, ec] = engine::FloatToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::string text(buffer, end);
    float back = 0.f;
    engine::FloatFromChars(text.data(), text.data() + text.size(), back, std::chars_format::general);
    // Compared as bits, so a lost minus sign on zero would count as a difference. 0.1f passes at
    // seven digits and is written "0.1"; the largest float does not and takes nine.
    if (digits == 9 || engine::BitCast<std::uint32_t>(back) == engine::BitCast<std::uint32_t>(value)) {
      for (char& c : text)
        if (c == 'e') c = 'E';
      return text;
    }
  }
  return {};
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kXmlSpace);
  // Text of nothing but white space gives an empty view. Past this check a last non-space
  // character must exist, so the length below cannot go wrong: " 12 " has first 1 and last 2,
  // which gives length 2.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kXmlSpace) - first + 1);
}

// A sign is allowed in front; from_chars takes only the minus.
std::string_view WithoutPlus(std::string_view text) {
  // The second test keeps "+-5" whole, so from_chars refuses it rather than reading -5. A lone "+"
  // is kept and refused as well.
  return text.size() > 1 && text[0] == '+' && text[1] != '-' ? text.substr(1) : text;
}

bool ReadBool(std::string_view text, bool& out) {
  text = Trimmed(text);
  // The comma stores the value first and then yields true for success. On failure out is left
  // alone, a rule all the readers keep and Leaf relies on to preserve defaults.
  if (text == "true" || text == "1") return out = true, true;
  if (text == "false" || text == "0") return out = false, true;
  return false;
}

template <class Int>
bool ReadInt(std::string_view text, Int& out) {
  text = WithoutPlus(Trimmed(text));
  Int value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text, so "12abc" and "1.5" fail. A value outside the range of
  // Int fails too: 3000000000 is refused for a 32-bit field but taken for a 64-bit one.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool ReadFloat(std::string_view text, float& out) {
  text = Trimmed(text);
  // The special names are case-sensitive and are tested before the plus is dropped, so "+INF" is
  // not accepted.
  if (text == "INF") return out = std::numeric_limits<float>::infinity(), true;
  if (text == "-INF") return out = -std::numeric_limits<float>::infinity(), true;
  if (text == "NaN") return out = std::numeric_limits<float>::quiet_NaN(), true;
  text = WithoutPlus(text);
  // Only decimal forms: from_chars would also take "inf", "nan" and "infinity".
  const std::string_view digits = !text.empty() && text[0] == '-' ? text.substr(1) : text;
  // The first character after an optional minus must be a digit or a point: "-.5" goes on to the
  // parser, while "-inf" and "--5" stop here.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.')) return false;
  float value = 0.f;
  auto [end, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// --- Writing.

// Markup characters as entities, and the control characters that a reader
// would otherwise normalise or refuse (a carriage return) as character
// references, so every string reads back as it was written.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\t':
      // Tabs and line feeds come through element text unchanged, so they are written as they are.
      case '\n': out += c; break;
      default:
        // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would be
        // negative, pass as below 0x20 and be broken up into references. A carriage return becomes
        // "&#13;".
        if (static_cast<unsigned char>(c) < 0x20) out += "&#" + std::to_string(int(c)) + ";";
        else out += c;
    }
  }
  return out;
}

// The document is saved without pugixml's own escaping: leaves hold escaped text.
void AddLeaf(pugi::xml_node parent, const char* name, std::string_view text) {
  pugi::xml_node leaf = parent.append_child(name);
  // An empty text leaves the element empty: <appVersion />.
  if (!text.empty()) leaf.text().set(Escaped(text).c_str());
}

class StringWriter : public pugi::xml_writer {
 public:
  // Keeps a reference to the caller's string, which must outlive the writer.
  explicit StringWriter(std::string& out) : out_(out) {}
  // Appends, because pugixml may deliver the document in several chunks.
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

// --- Reading.

// The element's own character data, pieces joined.
std::string TextOf(pugi::xml_node node) {
  std::string text;
  // Comments inside an element split its text into several nodes, so "1<!-- x -->2" reads as "12".
  // Text of nested elements is left out.
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

// No prefix and no default namespace in scope: the only elements that name fields.
bool InNoNamespace(pugi::xml_node node) {
  if (std::strchr(node.name(), ':') != nullptr) return false;
  // Walks outwards from the element, and the nearest xmlns decides: an empty one cancels a default
  // namespace declared further out. Declarations such as xmlns:xsi have another attribute name and
  // do not count. The walk ends at the document node, which is not an element.
  for (pugi::xml_node n = node; n.type() == pugi::node_element; n = n.parent())
    if (pugi::xml_attribute xmlns = n.attribute("xmlns")) return *xmlns.value() == '\0';
  return true;
}

std::string LineAndColumn(std::string_view bytes, std::ptrdiff_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < bytes.size() && static_cast<std::ptrdiff_t>(i) < offset; ++i) {
    if (bytes[i] == '\n') ++line, column = 1;
    else ++column;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Matches child elements to fields by name; a reader returns false on text it cannot take.
class FieldReader {
 public:
  FieldReader(std::string_view bytes, std::string* error, std::vector<std::string>* dropped)
      : bytes_(bytes), error_(error), dropped_(dropped) {}

  template <class Fields>
  bool ReadChildren(pugi::xml_node parent, Fields&& readField) {
    for (pugi::xml_node child : parent.children()) {
      if (child.type() != pugi::node_element || !InNoNamespace(child)) continue;
      // Stops at the first field that fails. Elements are handled in file order, so when a leaf
      // appears twice the later one wins.
      if (!readField(std::string_view(child.name()), child)) return false;
    }
    return true;
  }

  template <class Value, class Reader>
  bool Leaf(pugi::xml_node node, Value& out, Reader read, const char* kind) {
    // The text is copied because the pieces are joined into a new string; the reader gets a view
    // of that copy, so it must not keep the view.
    const std::string text = TextOf(node);
    if (read(text, out)) return true;
    // Only the first 40 bytes of the text are quoted, so a damaged file cannot flood the message.
    const std::string problem = "<" + std::string(node.name()) + "> at " + LineAndColumn(bytes_, node.offset_debug()) +
                                " holds \"" + text.substr(0, 40) + "\", which is not " + kind;
    // Leniently, the field keeps its default and the rest is still read.
    if (dropped_) {
      dropped_->push_back(problem);
      return true;
    }
    if (error_) *error_ = problem;
    return false;
  }

 private:
  std::string_view bytes_;
  std::string* error_;
  std::vector<std::string>* dropped_;
};

bool ReadSettings(FieldReader& in, pugi::xml_node node, Settings& out) {
  return in.ReadChildren(node, [&](std::string_view name, pugi::xml_node child) {
    if (name == "isVibrationsOn") return in.Leaf(child, out.isVibrationsOn, ReadBool, "true or false");
    if (name == "isSoundsOn") return in.Leaf(child, out.isSoundsOn, ReadBool, "true or false");
    // An unknown name counts as success, so a file with additional elements still loads.
    return true;
  });
}

bool ReadProgression(FieldReader& in, pugi::xml_node node, Progression& out) {
  return in.ReadChildren(node, [&](std::string_view name, pugi::xml_node child) {
    if (name == "highScore") return in.Leaf(child, out.highScore, ReadInt<std::int32_t>, "a 32-bit whole number");
    if (name == "coins") return in.Leaf(child, out.coins, ReadInt<std::int64_t>, "a 64-bit whole number");
    if (name == "level") return in.Leaf(child, out.level, ReadInt<std::int32_t>, "a 32-bit whole number");
    if (name == "levelDuration") return in.Leaf(child, out.levelDuration, ReadFloat, "a float");
    return true;
  });
}

bool ReadContainer(FieldReader& in, pugi::xml_node root, SaveContainer& out) {
  // Takes any text and does not trim it, so white space around a string is part of its value.
  const auto readString = [](std::string_view text, std::string& value) { return value = text, true; };
  return in.ReadChildren(root, [&](std::string_view name, pugi::xml_node child) {
    if (name == "appVersion") return in.Leaf(child, out.appVersion, readString, "a string");
    if (name == "noads") return in.Leaf(child, out.noads, ReadBool, "true or false");
    if (name == "isGdprAccepted") return in.Leaf(child, out.isGdprAccepted, ReadBool, "true or false");
    if (name == "listenToGdprEvent") return in.Leaf(child, out.listenToGdprEvent, ReadBool, "true or false");
    if (name == "isFirstLaunch") return in.Leaf(child, out.isFirstLaunch, ReadBool, "true or false");
    // A nested record read from the file starts from its own defaults.
    if (name == "settings") return ReadSettings(in, child, out.settings = Settings{});
    if (name == "progression") return ReadProgression(in, child, out.progression = Progression{});
    return true;
  });
}

}  // namespace

// The element names here must match those in the Read functions exactly. A mismatch raises no
// error: the element would be skipped as unknown and the field would load as its default.
std::string SaveContainer::Serialize() const {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";

  pugi::xml_node root = doc.append_child(kRootName);
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  AddLeaf(root, "appVersion", appVersion);
  AddLeaf(root, "noads", BoolText(noads));
  AddLeaf(root, "isGdprAccepted", BoolText(isGdprAccepted));
  AddLeaf(root, "listenToGdprEvent", BoolText(listenToGdprEvent));
  AddLeaf(root, "isFirstLaunch", BoolText(isFirstLaunch));
  pugi::xml_node settingsNode = root.append_child("settings");
  AddLeaf(settingsNode, "isVibrationsOn", BoolText(settings.isVibrationsOn));
  AddLeaf(settingsNode, "isSoundsOn", BoolText(settings.isSoundsOn));
  pugi::xml_node progressionNode = root.append_child("progression");
  AddLeaf(progressionNode, "highScore", IntText(progression.highScore));
  AddLeaf(progressionNode, "coins", IntText(progression.coins));
  AddLeaf(progressionNode, "level", IntText(progression.level));
  AddLeaf(progressionNode, "levelDuration", FloatText(progression.levelDuration));

  std::string bytes;
  StringWriter writer(bytes);
  // The leaves were escaped by AddLeaf, so format_no_escapes is needed; otherwise "&amp;" would be
  // written as "&amp;amp;". The byte order mark agrees with the utf-8 declaration.
  doc.save(writer, "  ", pugi::format_indent | pugi::format_write_bom | pugi::format_no_escapes,
           pugi::encoding_utf8);
  return bytes;
}

std::optional<SaveContainer> SaveContainer::Parse(std::string_view bytes, std::string* error,
                                                  std::vector<std::string>* dropped) {
  pugi::xml_document doc;
  // parse_ws_pcdata_single keeps text made only of white space when it is an element's sole
  // content, so a string of one blank reads back as that blank. The indentation between elements
  // is still discarded.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single);
  if (!parsed) {
    if (error) *error = std::string("not well-formed XML (") + parsed.description() + " at " +
                        LineAndColumn(bytes, parsed.offset) + ")";
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), kRootName) != 0 || !InNoNamespace(root)) {
    if (error) *error = "the root element is <" + std::string(root.name()) + ">, not <" + kRootName + ">";
    return std::nullopt;
  }
  // Starts from the defaults and is returned only when reading succeeds, so a caller never
  // receives a partly read record after a refusal.
  SaveContainer record;
  FieldReader reader(bytes, error, dropped);
  if (!ReadContainer(reader, root, record)) return std::nullopt;
  return record;
}

bool SaveContainer::Save(const std::filesystem::path& path, std::string* error) const {
  return engine::WriteFileAtomically(path, Serialize(), error);
}

std::optional<SaveContainer> SaveContainer::Load(const std::filesystem::path& path, std::string* error) {
  engine::FileRead read = engine::ReadFile(path, engine::FileSystem::Real(), kMostBytes);
  // A missing file gets its own wording, so a first run can be told from a failed read, whose
  // problem text is passed on.
  if (read.status != engine::FileRead::Status::Read) {
    if (error) *error = read.status == engine::FileRead::Status::Missing ? "is missing" : read.problem;
    return std::nullopt;
  }
  return Parse(read.bytes, error);
}

}  // namespace ZIDIV
