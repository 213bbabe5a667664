#include "kit/localization/LanguageClient.h"

#include <algorithm>

#include "kit/localization/LanguageManager.h"
#include "platform/core/GameObject.h"

namespace ZIDIV {

void LanguageClient::Start() {
  std::string text = LanguageManager::GetText(id);
  if (isReplaceUnderscores) std::replace(text.begin(), text.end(), '_', '\n');
  if (!txt) txt = GetComponentInChildren<engine::Text>();
  if (!TMProTxt) TMProTxt = GetComponentInChildren<engine::Text>();
  if (engine::Text* widget = txt.get()) widget->SetText(text);
  if (engine::Text* widget = TMProTxt.get(); widget && widget != txt.get()) widget->SetText(text);
}

}  // namespace ZIDIV
