#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner/GameSession.h"
#include "kit/localization/LanguageClient.h"
#include "kit/localization/LanguageManager.h"
#include "kit/presentation/Comment.h"
#include "kit/presentation/TikTokUIGestion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/file/DataFolder.h"
#include "platform/file/AtomicFile.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/backend/GlyphAtlas.h"
#include "platform/ui/backend/TextLayout.h"
#include "tests/support/SceneFixture.h"

namespace {

using ZIDIV::LanguageManager;
using ZIDIV::SystemLanguage;

std::string PathOf(const engine::Transform& t) {
  std::string path = t.gameObject().name();
  for (const engine::Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

// Lays texts out as the UI renderer draws them and tells where one leaves
// its box: a line wider than the box, a word the box is too narrow for (the
// layout would break it mid-word), or more lines than the box is high.
class FitChecker {
 public:
  explicit FitChecker(const std::filesystem::path& content) : atlas_(content), layout_(atlas_) {}

  // Empty when the text fits.
  std::string Check(const engine::Text& text) {
    const auto* rt = text.GetComponent<engine::RectTransform>();
    if (!rt || text.text().empty()) return {};
    const engine::Rect box = rt->GetPixelRect();
    engine::TextStyle style;
    style.font = atlas_.FontFor(text.font());
    style.size = text.fontSize() * std::fabs(text.transform().lossyScale().y);
    style.alignment = text.alignment();
    if (style.font < 0) return "no font to measure with";

    const Ink laid = InkOf(text.text(), box, style);
    std::string fault;
    const float tolerance = 1.f;
    if (laid.x0 < box.x - tolerance || laid.x1 > box.xMax() + tolerance) fault = "wider than its box";
    if (laid.y0 < box.y - tolerance || laid.y1 > box.yMax() + tolerance) fault = "taller than its box";
    for (const std::string& word : Words(text.text())) {
      engine::TextStyle alone = style;
      alone.wrap = false;
      const Ink ink = InkOf(word, {0, 0, 100000, box.height}, alone);
      if (ink.x1 - ink.x0 > box.width + tolerance) fault = "the word \"" + word + "\" is wider than its box";
    }
    if (fault.empty()) return {};
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " (box %.0f x %.0f, ink %.0f..%.0f x %.0f..%.0f, size %.0f)", box.width,
                  box.height, laid.x0 - box.x, laid.x1 - box.x, laid.y0 - box.y, laid.y1 - box.y, style.size);
    return fault + numbers;
  }

 private:
  struct Ink {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  };

  Ink InkOf(const std::string& utf8, const engine::Rect& box, const engine::TextStyle& style) {
    quads_.clear();
    layout_.Lay(utf8, box, style, quads_);
    // A glyph's quad carries its distance field's margin around the outline.
    const float margin = static_cast<float>(engine::GlyphAtlas::kPadding) / engine::GlyphAtlas::kBakeSize * style.size;
    Ink ink;
    for (const engine::GlyphQuad& q : quads_) {
      ink.x0 = std::min(ink.x0, q.x0 + margin);
      ink.x1 = std::max(ink.x1, q.x1 - margin);
      ink.y0 = std::min(ink.y0, q.y0 + margin);
      ink.y1 = std::max(ink.y1, q.y1 - margin);
    }
    if (quads_.empty()) ink = {box.x, box.x, box.y, box.y};
    return ink;
  }

  static std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
      if (c == ' ' || c == '\n') {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    return words;
  }

  engine::GlyphAtlas atlas_;
  engine::TextLayout layout_;
  std::vector<engine::GlyphQuad> quads_;
};

// Every text of every scene the player can reach, hidden windows included,
// in every language of the table, as the UI renderer would lay it out.
TEST(TextFit, EveryTextFitsItsBoxInEveryLanguage) {
  RunnerOptions o;
  o.seed = 5;
  o.dataDir = testing_support::MakeTempDir("text-fit").string();
  GameSession session(o);
  engine::World& world = session.world();
  FitChecker checker(world.app().contentPath());
  session.StartForTests();

  const std::vector<SystemLanguage> languages = LanguageManager::Languages();
  ASSERT_EQ(languages.size(), 4u);
  int localised = 0;
  for (SystemLanguage language : languages) {
    ASSERT_TRUE(LanguageManager::SetLanguage(language));
    const std::string name(ZIDIV::SystemLanguageName(language));
    // Scenes are built again in the language, as a player who changed it finds them.
    for (const char* scene : {"splash", "game", "kit", "demo"}) {
      world.service<engine::SceneManager>().LoadNow(scene);
      if (std::string(scene) != "splash") session.Frame();  // the splash moves on at its first frame
      // Clients of windows never opened yet show their text the moment they open.
      for (ZIDIV::LanguageClient* client : world.FindObjectsOfType<ZIDIV::LanguageClient>(true)) {
        client->Refresh();
        ++localised;
      }
      for (engine::Text* text : world.FindObjectsOfType<engine::Text>(true)) {
        const std::string fault = checker.Check(*text);
        EXPECT_EQ(fault, "") << name << ", " << scene << ": " << PathOf(text->transform()) << " \"" << text->text()
                             << "\"";
      }
      // The stream's viewers write every comment the overlay has, under every viewer's name.
      for (ZIDIV::TikTokUIGestion* stream : world.FindObjectsOfType<ZIDIV::TikTokUIGestion>(true)) {
        ASSERT_TRUE(stream->prefabComment && stream->spawnPlace);
        engine::GameObject* made = engine::Instantiate(world, *stream->prefabComment, *stream->spawnPlace.get());
        auto* comment = made->GetComponent<ZIDIV::Comment>();
        std::vector<std::string> messages = stream->messageContentTalk;
        messages.insert(messages.end(), stream->messageContentPerfect.begin(), stream->messageContentPerfect.end());
        messages.insert(messages.end(), stream->messageContentBad.begin(), stream->messageContentBad.end());
        for (std::size_t i = 0; i < messages.size(); ++i) {
          comment->SetComment(stream->profilNames[i % stream->profilNames.size()], "", messages[i]);
          for (const engine::Text* text : made->GetComponentsInChildren<engine::Text>(true))
            EXPECT_EQ(checker.Check(*text), "") << name << ", comment: \"" << text->text() << "\"";
        }
      }
    }
  }
  EXPECT_GT(localised, 0);
}

// Every saved-data notice of the table at once, with the longest file name
// they name, reads in every language and fits its row of the strip.
TEST(TextFit, SavedDataNoticesReadAndFitInEveryLanguage) {
  RunnerOptions o;
  o.seed = 5;
  o.dataDir = testing_support::MakeTempDir("notice-fit").string();
  GameSession session(o);
  engine::World& world = session.world();
  FitChecker checker(world.app().contentPath());
  session.StartForTests();
  const auto table = engine::ReadWholeFile(world.app().contentPath() / "kit" / "localization.csv");
  ASSERT_TRUE(table);
  std::vector<std::string> keys;
  for (std::size_t at = 0; (at = table->find("\nnotice_", at)) != std::string::npos; ++at)
    keys.push_back(table->substr(at + 1, table->find(',', at) - at - 1));
  ASSERT_GE(keys.size(), 2u);
  for (const std::string& key : keys) world.dataFolder().AddNotice(key, {"analytics.jsonl"});
  session.Frame();  // the strip is made
  session.Frame();  // its texts start following the language

  for (SystemLanguage language : LanguageManager::Languages()) {
    ASSERT_TRUE(LanguageManager::SetLanguage(language));
    const std::string name(ZIDIV::SystemLanguageName(language));
    std::vector<std::string> shown;
    for (engine::Text* text : world.FindObjectsOfType<engine::Text>()) {
      if (!PathOf(text->transform()).starts_with("Saved Data Notice/")) continue;
      shown.push_back(text->text());
      EXPECT_EQ(checker.Check(*text), "") << name << ": \"" << text->text() << "\"";
    }
    std::vector<std::string> expected;
    for (const std::string& key : keys) expected.push_back(LanguageManager::Format(key, {"analytics.jsonl"}));
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << name;
    const SystemLanguage first = LanguageManager::Languages().front();
    for (const std::string& key : keys) {
      const bool named = LanguageManager::GetText(key, first).find("{0}") != std::string::npos;
      EXPECT_EQ(LanguageManager::GetText(key, language).find("{0}") != std::string::npos, named) << name << ": " << key;
      if (language != first) {
        EXPECT_NE(LanguageManager::GetText(key, language), LanguageManager::GetText(key, first))
            << name << " has no translation of " << key;
      }
    }
  }
}

}  // namespace
