/*
 * Stores colours and texture scales by property name, and mirrors the ones drawn every frame into
 * a plain struct. The setters write the map first and the mirror after it, so a new way of
 * changing either map must refresh the mirror too. Both names of the main texture are folded into
 * one key before a scale is looked up or stored.
 */
#include "platform/render/Material.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::string_view TextureKey(std::string_view property) {
  return property == "_BaseMap" ? Material::kMainTexture : property;
}

}  // namespace

Material::Material(std::string materialName) {
  name = std::move(materialName);
  colors_.emplace(std::string(kBaseColor), Color::white());
  textureScales_.emplace(std::string(kMainTexture), Vector2::one());
}

std::shared_ptr<Material> Material::Create(std::string materialName, Color baseColor) {
  auto made = std::make_shared<Material>(std::move(materialName));
  made->SetColor(baseColor);
  return made;
}

std::shared_ptr<Material> Material::Clone() const {
  // The constructor's default entries are replaced by the maps copied below. The surface is copied
  // as well, since assigning the maps directly bypasses the setters that keep it current.
  auto copy = std::make_shared<Material>(name + " (Instance)");
  copy->colors_ = colors_;
  copy->textureScales_ = textureScales_;
  copy->mainTexture_ = mainTexture_;
  copy->mainTextureOffset_ = mainTextureOffset_;
  copy->surface_ = surface_;
  return copy;
}

bool Material::HasProperty(std::string_view property) const {
  return colors_.contains(property) || textureScales_.contains(TextureKey(property));
}

void Material::SetColor(std::string_view property, Color value) {
  auto it = colors_.find(property);
  if (it != colors_.end()) {
    it->second = value;
  } else {
    colors_.emplace(std::string(property), value);
  }
  // Read back through color(), not taken from value, so that "_BaseColor" keeps its precedence
  // when "_Color" is the one being set.
  if (property == kBaseColor || property == kLegacyColor) surface_.base = color();
  else if (property == kDetailColor) surface_.detail = value;
  else if (property == kEmissionColor) surface_.emission = value;
  else if (property == kRimColor) surface_.rim = value;
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  if (it != colors_.end()) return it->second;
  Log::Warning("Material '" + name + "' has no colour property '" + std::string(property) + "'");
  return Color::clear();
}

Color Material::color() const {
  if (auto it = colors_.find(kBaseColor); it != colors_.end()) return it->second;
  if (auto it = colors_.find(kLegacyColor); it != colors_.end()) return it->second;
  return Color::white();
}

void Material::SetColor(Color value) {
  SetColor(kBaseColor, value);
  // Updated only where it already exists, so the two names agree without HasProperty() starting to
  // report a property nobody set.
  if (auto it = colors_.find(kLegacyColor); it != colors_.end()) it->second = value;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  const std::string_view key = TextureKey(property);
  auto it = textureScales_.find(key);
  if (it != textureScales_.end()) {
    it->second = scale;
  } else {
    textureScales_.emplace(std::string(key), scale);
  }
  // Compares the folded key, so a scale set through "_BaseMap" reaches the surface too.
  if (key == kMainTexture) surface_.mainTextureScale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
  auto it = textureScales_.find(TextureKey(property));
  return it == textureScales_.end() ? Vector2::one() : it->second;
}

}  // namespace engine
