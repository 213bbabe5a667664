/*
 * Writes layer settings files into a temporary folder and checks what loading a good, a bad and a
 * missing one does to the layer names, the ignored pairs and the log.
 */
#include <fstream>

#include "platform/core/Log.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using physics_test::PhysicsFixture;

using LayerSettings = PhysicsFixture;

TEST_F(LayerSettings, LoadsNamesAndIgnoredPairsAndABadFileChangesNothing) {
  const auto dir = testing_support::MakeTempDir("layers");
  std::ofstream(dir / "good.json") << R"({"layers": {"8": "BodyPart", "9": "Bullet"}, "ignoreCollisions": [["Bullet", "Bullet"]]})";
  // Layer 8 is a usable entry next to the refused 40, so a file applied in part would show up as a
  // changed name.
  std::ofstream(dir / "bad.json") << R"({"layers": {"8": "Renamed", "40": "Nope"}})";
  ASSERT_TRUE(physics().LoadLayerSettings(dir / "good.json"));
  EXPECT_EQ(physics().NameToLayer("BodyPart"), 8);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(9, 9));
  EXPECT_FALSE(physics().GetIgnoreLayerCollision(8, 9));

  // Capturing starts before both failing loads, so one log holds the messages of each.
  engine::LogCapture log;
  EXPECT_FALSE(physics().LoadLayerSettings(dir / "bad.json"));
  EXPECT_TRUE(log.Contains("bad.json") && log.Contains("40"));
  EXPECT_EQ(physics().LayerToName(8), "BodyPart");  // nothing of the bad file was taken
  EXPECT_FALSE(physics().LoadLayerSettings(dir / "missing.json"));
  EXPECT_TRUE(log.Contains("cannot be read"));
}

}  // namespace
