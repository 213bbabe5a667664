/*
 * Reads typed values out of parsed JSON and throws a ContentError that says where a bad one
 * stands. A reader starts at a root, and At, Items and Members make child readers that each add
 * one link to a shared chain of steps. The typed reads check kind and range and call Fail, which
 * walks that chain to build the path and, when the text is known, the line and column. Has and
 * Members also report what was asked for to the ContentUse, when there is one, so that leftover
 * fields can be found later.
 */
#include "app/content/ContentReader.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace {

std::string PlacePrefix(const std::string& file, std::string_view text, std::size_t byte) {
  const engine::JsonText::Place place = engine::JsonText::PlaceOf(text, byte);
  return file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": ";
}

}  // namespace

ContentReader::ContentReader(const nlohmann::json& node, const std::string& file, const std::string* text,
                             engine::ContentUse* use)
    : node_(&node), file_(&file), text_(text), use_(use) {}

std::string ContentReader::ReadFile(const std::filesystem::path& file) {
  std::error_code error;
  // With an error code the call does not throw; a status that cannot be had is not "regular"
  // either and is refused below.
  const auto status = std::filesystem::status(file, error);
  if (status.type() == std::filesystem::file_type::not_found) throw ContentError(file.string() + ": not found");
  // A pipe or a device would block the read or never end.
  if (status.type() != std::filesystem::file_type::regular) throw ContentError(file.string() + ": not a regular file");
  // Binary keeps the bytes as they are on disk, with no line-end translation.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it passes as an empty string and is
  // left to the parser to refuse.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) throw ContentError(file.string() + ": cannot be read");
  return std::move(text).str();
}

nlohmann::json ContentReader::ParseJson(const std::string& text, const std::string& fileName) {
  nlohmann::json document;
  if (const auto failure = engine::JsonText::Parse(text, document))
    throw ContentError(fileName + ":" + std::to_string(failure->place.line) + ":" + std::to_string(failure->place.column) + ": " +
                       failure->what);
  return document;
}

void ContentReader::Fail(const std::string& what) const {
  std::string where = *file_ + ": ";
  if (text_) {
    std::vector<engine::JsonText::Step> steps;
    // The chain runs from this value up to the root, so each step goes in at the front.
    for (const Link* l = link_.get(); l; l = l->parent.get()) steps.insert(steps.begin(), l->step);
    // A missing member has no place of its own: it is placed at the object it is missing from.
    where = PlacePrefix(*file_, *text_, engine::JsonText::FindNearest(*text_, std::move(steps)));
  }
  const std::string p = path();
  throw ContentError(where + (p.empty() ? "" : p + ": ") + what);
}

std::string ContentReader::path() const {
  std::string p;
  for (const Link* l = link_.get(); l; l = l->parent.get()) {
    // For levels[0].waves the string grows as "waves" with its dot, then "[0]", then "levels",
    // which has no parent link and so gets no dot.
    if (const auto* index = std::get_if<std::size_t>(&l->step)) p.insert(0, "[" + std::to_string(*index) + "]");
    else p.insert(0, (l->parent ? "." : "") + engine::JsonText::Shortened(std::get<std::string>(l->step)));  // a name, too, at most 80
  }
  return p;
}

std::string ContentReader::Shown() const {
  if (node_->is_string()) return "\"" + engine::JsonText::Shortened(node_->get_ref<const std::string&>()) + "\"";
  if (node_->is_array()) return "a list";
  if (node_->is_object()) return "an object";
  return engine::JsonText::Shortened(node_->dump());
}

// The new link shares ownership of the parent's chain, so a child may outlive the reader it came
// from, though not the document.
ContentReader ContentReader::Child(const nlohmann::json& node, engine::JsonText::Step step) const {
  ContentReader child(node, *file_, text_, use_);
  child.link_ = std::make_shared<const Link>(Link{link_, std::move(step)});
  return child;
}

ContentReader ContentReader::At(const std::string& key) const {
  // The child borrows this node only to put the missing key on the path of the message. Fail
  // throws, so the lookup below finds its key.
  if (!Has(key)) Child(*node_, key).Fail("missing field");
  return Child(node_->find(key).value(), key);
}

bool ContentReader::Has(const std::string& key) const {
  if (!node_->is_object()) Fail("expected an object, not " + Shown());
  // Told before the lookup, so a key counts as asked for whether or not it is there.
  if (use_) use_->Asked(*node_, key);
  return node_->contains(key);
}

std::vector<ContentReader> ContentReader::Items(bool allowEmpty) const {
  if (!node_->is_array()) Fail("expected a list, not " + Shown());
  if (!allowEmpty && node_->empty()) Fail("must not be empty");
  std::vector<ContentReader> items;
  items.reserve(node_->size());
  // The index is passed as a std::size_t, which path() tells from a name to write "[2]" instead of
  // ".name".
  for (std::size_t i = 0; i < node_->size(); ++i) items.push_back(Child((*node_)[i], i));
  return items;
}

std::vector<std::pair<std::string, ContentReader>> ContentReader::Members() const {
  if (!node_->is_object()) Fail("expected an object, not " + Shown());
  // The caller gets every member here, so no name in this object can be left over as unknown.
  if (use_) use_->AllKnown(*node_);
  std::vector<std::pair<std::string, ContentReader>> members;
  for (const auto& [key, value] : node_->items()) members.emplace_back(key, Child(value, key));
  return members;
}

float ContentReader::Float(ContentRange range) const {
  if (!node_->is_number()) Fail("expected a number, not " + Shown());
  const double v = node_->get<double>();
  // Checked as a double: a value beyond a float's reach must not reach the cast.
  if (!range.Contains(v)) Fail(range.Describe() + ", not " + Shown());
  return static_cast<float>(v);
}

int ContentReader::Int(ContentRange range) const {
  // A number written 3.0 is a floating one in the JSON library and is refused, even though its
  // value is whole.
  if (!node_->is_number_integer()) Fail("expected a whole number, not " + Shown());
  // Large unsigned values are read as such: 18446744073709551615 taken as signed would turn into
  // -1 and could pass a range.
  const double v = node_->is_number_unsigned() ? static_cast<double>(node_->get<std::uint64_t>())
                                               : static_cast<double>(node_->get<std::int64_t>());
  // The int check holds even when the caller's range is wider: 3000000000 lies in AtLeast(0), but
  // casting it to int would be undefined.
  if (!range.Contains(v) || !ContentRange::AnyInt().Contains(v)) Fail(range.Describe() + ", not " + Shown());
  return static_cast<int>(v);
}

float ContentReader::FloatOr(const std::string& key, ContentRange range, float fallback) const {
  // Only a missing key gives the fallback, which is not checked against the range. A key present
  // with null goes on to Float and fails as no number.
  return Has(key) ? At(key).Float(range) : fallback;
}

int ContentReader::IntOr(const std::string& key, ContentRange range, int fallback) const {
  return Has(key) ? At(key).Int(range) : fallback;
}

bool ContentReader::Bool() const {
  if (!node_->is_boolean()) Fail("expected true or false, not " + Shown());
  return node_->get<bool>();
}

std::string ContentReader::String() const {
  if (!node_->is_string()) Fail("expected a text, not " + Shown());
  return node_->get<std::string>();
}

std::vector<std::string> ContentReader::Strings(bool allowEmpty) const {
  std::vector<std::string> out;
  for (const ContentReader& item : Items(allowEmpty)) out.push_back(item.String());
  return out;
}

std::vector<float> ContentReader::Numbers(std::size_t count, ContentRange range) const {
  const std::string expected = "expected " + std::to_string(count) + " numbers";
  // The exact count is settled here, which is what lets Vec2, Vec3 and Color index the result
  // without checks of their own.
  if (!node_->is_array() || node_->size() != count) Fail(expected + ", not " + (node_->is_array() ? "a list of " + std::to_string(node_->size()) : Shown()));
  std::vector<float> out;
  // Going through Items gives each number its own path, so a bad second one is reported as
  // position[1], not just position.
  for (const ContentReader& item : Items()) out.push_back(item.Float(range));
  return out;
}

engine::Vector2 ContentReader::Vec2() const {
  const auto v = Numbers(2);
  return {v[0], v[1]};
}

engine::Vector3 ContentReader::Vec3() const {
  const auto v = Numbers(3);
  return {v[0], v[1], v[2]};
}

engine::Color ContentReader::Color() const {
  const auto v = Numbers(4);
  return {v[0], v[1], v[2], v[3]};
}
