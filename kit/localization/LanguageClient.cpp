/*
 * Builds a text from the table and the stored arguments and writes it to the widgets. Refresh is
 * the one path to them: Start, SetArguments and each language change go through it, and OnDestroy
 * ends the subscription.
 */
#include "kit/localization/LanguageClient.h"

#include <algorithm>

#include "kit/localization/LanguageManager.h"
#include "platform/core/GameObject.h"

namespace ZIDIV {

void LanguageClient::Start() {
  Refresh();
  languageWatch_ = LanguageManager::OnLanguageChanged.SubscribeScoped([this] { Refresh(); }, this);
}

void LanguageClient::OnDestroy() { languageWatch_.Reset(); }

void LanguageClient::SetArguments(const std::vector<std::string>& arguments) {
  arguments_ = arguments;  // copied into the storage it has: a counter's new value allocates nothing
  Refresh();
}

std::string LanguageClient::CurrentText() const {
  std::string text = key.empty() ? LanguageManager::GetText(id) : LanguageManager::GetText(key);
  if (!arguments_.empty()) text = FormatText(text, arguments_);
  // Runs after the arguments are in, so an underscore inside an argument becomes a line break too.
  if (isReplaceUnderscores) std::replace(text.begin(), text.end(), '_', '\n');
  return text;
}

void LanguageClient::Refresh() {
  const std::string text = CurrentText();
  if (!txt) txt = GetComponentInChildren<engine::Text>();
  if (!TMProTxt) TMProTxt = GetComponentInChildren<engine::Text>();
  if (engine::Text* widget = txt.get()) widget->SetText(text);
  // Both searches can find the same widget; the comparison keeps it from being written twice.
  if (engine::Text* widget = TMProTxt.get(); widget && widget != txt.get()) widget->SetText(text);
}

}  // namespace ZIDIV
