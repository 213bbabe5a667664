#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/DataAsset.h"

namespace engine {

// Named colour and texture properties a backend's shader reads. Shared by
// every renderer that holds it; a renderer's material() gives it a copy of
// its own before the first change, so recolouring one object leaves the rest.
class Material : public DataAsset {
 public:
  static constexpr std::string_view kBaseColor = "_BaseColor";
  static constexpr std::string_view kLegacyColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";  // "_BaseMap" names the same one
  // The colour of a mesh's detail areas (a zombie's clothes), white where unset.
  static constexpr std::string_view kDetailColor = "_DetailColor";
  // Light the surface gives off itself (a hit's flash, glowing eyes), black where unset.
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  // Light round the edges a camera sees side-on, lifting a figure off the ground; black where unset.
  static constexpr std::string_view kRimColor = "_RimColor";

  // Starts white, with a main texture at scale (1, 1).
  explicit Material(std::string materialName = "Material");
  static std::shared_ptr<Material> Create(std::string materialName, Color baseColor = Color::white());
  // A copy named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

  bool HasProperty(std::string_view property) const;

  void SetColor(std::string_view property, Color value);
  // Logs and reads clear for a property the material does not have.
  Color GetColor(std::string_view property) const;
  // The base colour: "_BaseColor", or "_Color" where only that one is set.
  Color color() const;
  void SetColor(Color value);
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  // The colours a renderer reads for every object every frame, kept up to
  // date beside the named ones so drawing looks none of them up.
  struct Surface {
    Color base = Color::white();
    Color detail = Color::white();     // white where unset
    Color emission = Color::clear();   // black where unset
    Color rim = Color::clear();        // black where unset
    Vector2 mainTextureScale = Vector2::one();
  };
  const Surface& surface() const { return surface_; }

  const std::string& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::string textureName) { mainTexture_ = std::move(textureName); }
  Vector2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTexture, scale); }
  Vector2 mainTextureOffset() const { return mainTextureOffset_; }
  void SetMainTextureOffset(Vector2 offset) { mainTextureOffset_ = offset; }
  void SetTextureScale(std::string_view property, Vector2 scale);
  // (1, 1) for a texture property never scaled.
  Vector2 GetTextureScale(std::string_view property) const;
  const std::map<std::string, Vector2, std::less<>>& textureScales() const { return textureScales_; }

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, Vector2, std::less<>> textureScales_;
  std::string mainTexture_;
  Vector2 mainTextureOffset_;
  Surface surface_;
};

}  // namespace engine
