/*
 * Reads the text table, checks it, and only then creates the language manager, so a faulty table
 * throws before any object is made.
 */
#include "app/scenes/GameTexts.h"

#include "app/content/ContentReader.h"
#include "kit/localization/LanguageManager.h"
#include "kit/localization/LocalizationTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void AddLanguageManager(engine::World& world) {
  const std::filesystem::path file = world.app().contentPath() / "kit" / "localization.csv";
  std::string table = ContentReader::ReadFile(file);
  const std::vector<std::string> problems = ZIDIV::LocalizationTable::Problems(table);
  // Only the first problem is reported, so a table with several takes several starts to mend.
  if (!problems.empty()) throw ContentError(file.string() + ": " + problems.front());
  engine::World::ConstructionScope scope(world);
  world.CreateGameObject("LanguageManager")->AddComponent<ZIDIV::LanguageManager>()->localizationText = std::move(table);
}
