/*
 * Loads the content files through the game's own loaders and looks at the warnings about fields
 * that nothing reads. A table pairs each file with a function that loads it from a content folder
 * and returns its warnings. One test expects none from the shipped folder; the other misspells a
 * field in a temporary copy and expects exactly one warning, with the line and column worked out
 * from the text it wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/GameConfig.h"
#include "app/scenes/DemoConfig.h"
#include "app/scenes/KitShowcaseConfig.h"
#include "app/scenes/ZombieAnimations.h"
#include "kit/startup/SdkSettings.h"
#include "platform/packages/ads/AdsSettings.h"
#include "platform/file/AtomicFile.h"
#include "tests/support/SceneFixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Warnings = std::vector<std::string>;

fs::path ShippedContent() {
  const char* dir = std::getenv("ZA_CONTENT_DIR");
  return dir ? dir : "content";
}

// Each content file as the game reads it, with the fields it found no use for.
struct File {
  const char* name;  // under the content folder
  std::function<Warnings(const fs::path& content)> load;
};

// Each loader takes the whole content folder, not a single file, because some need more than one:
// the zombie animations are loaded against the configuration in game.json.
const File kFiles[] = {
    {"game.json", [](const fs::path& c) { return GameConfig::Load(c / "game.json").warnings; }},
    {"anim/zombie.json",
     [](const fs::path& c) { return ZombieAnimations::Load(c / "anim/zombie.json", GameConfig::Load(c / "game.json")).warnings; }},
    {"demo.json", [](const fs::path& c) { return DemoConfig::Load(c / "demo.json").warnings; }},
    {"kit/showcase.json", [](const fs::path& c) { return KitShowcaseConfig::Load(c).warnings; }},
    {"sdk.json", [](const fs::path& c) { return engine::AdsSettings::Load(c / "sdk.json").value().warnings; }},
    {"kit/sdk.json",
     [](const fs::path& c) {
       Warnings unknown;
       const fs::path file = c / ZIDIV::SdkSettings::kFileName;
       ZIDIV::SdkSettings::Parse(engine::ReadWholeFile(file).value_or(""), nullptr, &unknown, file.string());
       return unknown;
     }},
};

// The name must stand in kFiles: the search result is dereferenced without a check, so a new test
// case needs its file in the table first.
const File& Named(const std::string& name) {
  return *std::find_if(std::begin(kFiles), std::end(kFiles), [&](const File& f) { return f.name == name; });
}

TEST(ContentFields, TheShippedFilesHoldNoFieldTheGameDoesNotRead) {
  for (const File& file : kFiles) EXPECT_EQ(file.load(ShippedContent()), Warnings{}) << file.name;
}

// A misspelt field is told once with its place and path, a '_' comment not at
// all, and the file loads.
TEST(ContentFields, AFieldNobodyReadsIsToldWithItsPlaceAndTheFileStillLoads) {
  const struct {
    const char* file;
    const char* pointer;
    const char* path;
  } cases[] = {
      {"game.json", "/zombieTypes/walker/helth", "zombieTypes.walker.helth"},
      {"anim/zombie.json", "/clips/0/lenght", "clips[0].lenght"},
      {"anim/zombie.json", "/transitions/1/conditions/0/treshold", "transitions[1].conditions[0].treshold"},
      {"demo.json", "/camera/fov", "camera.fov"},
      {"demo.json", "/animators/walker/states/0/sped", "animators.walker.states[0].sped"},
      {"kit/showcase.json", "/coins/winRewrd", "coins.winRewrd"},
    {"kit/sdk.json", "/bannerAdUnit", "bannerAdUnit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    const fs::path content = testing_support::MakeTempDir("content");
    // The whole folder is copied, since a loader may read a second file beside the edited one, and
    // the shipped files stay untouched.
    fs::copy(ShippedContent(), content, fs::copy_options::recursive);
    const fs::path file = content / c.file;
    json doc = json::parse(engine::ReadWholeFile(file).value());
    // Writing through the pointer creates the misspelt member, while the objects and lists above
    // it are there already.
    doc[json::json_pointer(c.pointer)] = 1;
    doc["/_note"_json_pointer] = "a designer's comment";
    const std::string text = doc.dump(1);
    ASSERT_TRUE(engine::WriteFileAtomically(file, text));

    const std::string key = "\"" + json::json_pointer(c.pointer).back() + "\": ";
    // The offset of the value, just past the key and its colon and space as dump writes them.
    const std::size_t at = text.find(key) + key.size();
    const auto line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
    // Counting from the newline itself makes the column start at 1: with the newline at offset 10,
    // a value at offset 15 is in column 5.
    const std::size_t column = at - text.rfind('\n', at);
    Warnings warnings;
    ASSERT_NO_THROW(warnings = Named(c.file).load(content));
    // The whole list is compared, so a second warning, for the note or for the same field again,
    // fails too.
    EXPECT_EQ(warnings, Warnings{file.string() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + c.path +
                                 ": unknown field, ignored"});
  }
}

}  // namespace
