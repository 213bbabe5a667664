#include "app/content/ContentReader.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/app/AtomicFile.h"

namespace {

// 0.5 as "0.5" and 10 as "10", not "10.000000".
std::string Number(float v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

ContentReader::ContentReader(const nlohmann::json& node, const std::string& file, std::string path)
    : node_(&node), file_(&file), path_(std::move(path)) {}

std::string ContentReader::ReadFile(const std::filesystem::path& file) {
  auto text = engine::ReadWholeFile(file);
  if (!text) throw ContentError(file.string() + ": cannot be read");
  return std::move(*text);
}

nlohmann::json ContentReader::ParseJson(const std::string& text, const std::string& fileName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(fileName + ": not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
  }
}

void ContentReader::Fail(const std::string& what) const { throw ContentError(*file_ + ": " + path_ + ": " + what); }

ContentReader ContentReader::At(const std::string& key) const {
  if (!Has(key)) ContentReader(*node_, *file_, Join(key)).Fail("missing field");
  return ContentReader(node_->at(key), *file_, Join(key));
}

bool ContentReader::Has(const std::string& key) const { return node_->is_object() && node_->contains(key); }

std::vector<ContentReader> ContentReader::Items(bool allowEmpty) const {
  if (!node_->is_array()) Fail("expected a list");
  if (!allowEmpty && node_->empty()) Fail("must not be empty");
  std::vector<ContentReader> items;
  for (std::size_t i = 0; i < node_->size(); ++i) items.emplace_back((*node_)[i], *file_, path_ + "[" + std::to_string(i) + "]");
  return items;
}

std::vector<std::pair<std::string, ContentReader>> ContentReader::Members() const {
  std::vector<std::pair<std::string, ContentReader>> members;
  for (const auto& [key, value] : node_->items()) members.emplace_back(key, ContentReader(value, *file_, Join(key)));
  return members;
}

float ContentReader::Float() const {
  if (!node_->is_number()) Fail("expected a number");
  return node_->get<float>();
}

float ContentReader::Float(float min, float max) const {
  const float v = Float();
  if (!(v >= min && v <= max)) Fail("must lie between " + Number(min) + " and " + Number(max));
  return v;
}

float ContentReader::AtLeast(float min) const {
  const float v = Float();
  if (!(v >= min)) Fail("must be at least " + Number(min));
  return v;
}

float ContentReader::Above(float min) const {
  const float v = Float();
  if (!(v > min)) Fail("must be above " + Number(min));
  return v;
}

int ContentReader::Int() const { return Int(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()); }

int ContentReader::Int(int min, int max) const {
  if (!node_->is_number_integer()) Fail("expected a whole number");
  const auto v = node_->get<long long>();
  if (v < min || v > max) Fail("must lie between " + std::to_string(min) + " and " + std::to_string(max));
  return static_cast<int>(v);
}

bool ContentReader::Bool() const {
  if (!node_->is_boolean()) Fail("expected true or false");
  return node_->get<bool>();
}

std::string ContentReader::String() const {
  if (!node_->is_string()) Fail("expected a text");
  return node_->get<std::string>();
}

std::vector<std::string> ContentReader::Strings(bool allowEmpty) const {
  std::vector<std::string> out;
  for (const ContentReader& item : Items(allowEmpty)) out.push_back(item.String());
  return out;
}

std::vector<float> ContentReader::Numbers(std::size_t count) const {
  const std::string expected = "expected " + std::to_string(count) + " numbers";
  if (!node_->is_array() || node_->size() != count) Fail(expected);
  std::vector<float> out;
  for (const nlohmann::json& v : *node_) {
    if (!v.is_number()) Fail(expected);
    out.push_back(v.get<float>());
  }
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

std::string ContentReader::Join(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
