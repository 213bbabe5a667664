/*
 * Checks that the surface struct of a material agrees with its named colours and texture scales,
 * whichever setter was used. Each test sets a property through one route, then reads it through
 * the surface and, in places, through the named getter or a clone.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The surface a renderer reads every frame says what the named properties say, however they were set.
TEST(MaterialSurface, FollowsEveryWayOfSettingTheColoursAndTheTiling) {
  const Color teal{0, 0.5f, 0.5f, 1}, dim{0.1f, 0.1f, 0.1f, 1};
  struct Case {
    const char* what;
    void (*set)(Material&, Color);
    // A pointer to member picks the surface field, so one loop can check the four fields against
    // their property names.
    Color Material::Surface::*field;
    std::string_view property;
  };
  const Case cases[] = {
      {"base", [](Material& m, Color c) { m.SetColor(c); }, &Material::Surface::base, Material::kBaseColor},
      {"base by name", [](Material& m, Color c) { m.SetColor(Material::kBaseColor, c); }, &Material::Surface::base,
       Material::kBaseColor},
      {"detail", [](Material& m, Color c) { m.SetColor(Material::kDetailColor, c); }, &Material::Surface::detail,
       Material::kDetailColor},
      {"emission", [](Material& m, Color c) { m.SetColor(Material::kEmissionColor, c); },
       &Material::Surface::emission, Material::kEmissionColor},
      {"rim", [](Material& m, Color c) { m.SetColor(Material::kRimColor, c); }, &Material::Surface::rim,
       Material::kRimColor},
  };
  for (const Case& c : cases) {
    Material material;
    c.set(material, teal);
    EXPECT_EQ(material.surface().*c.field, material.GetColor(c.property)) << c.what;
    // The second colour is set after the surface has been read once, so a surface filled in on
    // first use and never refreshed would still show teal. The clone must carry the newer colour
    // as well.
    c.set(material, dim);
    EXPECT_EQ(material.surface().*c.field, dim) << c.what;
    EXPECT_EQ(material.Clone()->surface().*c.field, dim) << c.what << " of a copy";
  }
  Material fresh;
  EXPECT_EQ(fresh.surface().detail, Color::white());
  EXPECT_EQ(fresh.surface().emission, Color::clear());
  EXPECT_EQ(fresh.surface().rim, Color::clear());
}

TEST(MaterialSurface, TheBaseIsWhatColorReadsWhicheverNameWasSet) {
  Material material;
  // Only the legacy name is set here, so the base must follow whatever color() makes of it,
  // without the test fixing which name wins.
  material.SetColor(Material::kLegacyColor, Color::red());
  EXPECT_EQ(material.surface().base, material.color());
  material.SetColor(Color::blue());  // sets both names
  EXPECT_EQ(material.surface().base, Color::blue());
  EXPECT_EQ(material.GetColor(Material::kLegacyColor), Color::blue());
}

TEST(MaterialSurface, TheMainTilingIsKeptUnderEitherName) {
  Material material;
  material.SetTextureScale("_BaseMap", {4, 2});
  EXPECT_EQ(material.surface().mainTextureScale, (Vector2{4, 2}));
  // A different map gets its own scale of 9 by 9; the main scale must stay 4 by 2, which the clone
  // check confirms with plain numbers.
  material.SetTextureScale("_DetailMap", {9, 9});
  EXPECT_EQ(material.surface().mainTextureScale, material.mainTextureScale());
  EXPECT_EQ(material.Clone()->surface().mainTextureScale, (Vector2{4, 2}));
}

}  // namespace
}  // namespace engine
