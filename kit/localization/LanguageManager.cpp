#include "kit/localization/LanguageManager.h"

#include "kit/localization/LocalizationTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace ZIDIV {

void LanguageManager::Awake() {
  Instance = this;
  languagesSupported.clear();
  CheckAvailableLocalizations();
  world().DontDestroyOnLoad(&gameObject());
}

void LanguageManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LanguageManager::CheckAvailableLocalizations() {
  languagesSupported = LocalizationTable::Parse(localizationText, rowSeparator, columnSeparator);
  if (languagesSupported.empty())
    engine::Log::Warning("LanguageManager: the localisation table's header names no language");
}

std::string LanguageManager::GetText(int _id) {
  if (Instance == nullptr) {
    engine::Log::Warning("LanguageManager: no manager for text " + std::to_string(_id));
    return {};
  }
  const auto& languages = Instance->languagesSupported;
  const auto index = static_cast<std::size_t>(Instance->languageID);
  if (index >= languages.size()) {
    engine::Log::Warning("LanguageManager: no language for text " + std::to_string(_id));
    return {};
  }
  const auto& texts = languages[index].texts;
  if (_id < 0 || static_cast<std::size_t>(_id) >= texts.size()) {
    engine::Log::Warning("LanguageManager: " + std::string(SystemLanguageName(languages[index].language)) +
                         " has no text " + std::to_string(_id));
    return {};
  }
  return texts[static_cast<std::size_t>(_id)];
}

}  // namespace ZIDIV
