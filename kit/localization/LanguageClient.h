#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/ScopedSubscription.h"
#include "platform/ui/Text.h"

namespace ZIDIV {

/// @brief Puts one text of the localisation table into the text widgets of
/// its object.
///
/// The text is read on the client's first frame, by `key` when it is set and
/// else by `id`, and again whenever the language in use changes
/// (LanguageManager::OnLanguageChanged) or SetArguments gives new values for
/// its "{0}", "{1}", ... places. Nothing else rewrites it, so game code that
/// shows a number through a client passes the number here instead of
/// writing the widget.
class LanguageClient : public engine::Component {
 public:
  engine::Ref<engine::Text> txt;       ///< empty: the first text on the object or below it
  engine::Ref<engine::Text> TMProTxt;  ///< likewise
  int id = 0;  ///<  the row number of the text, when no key is set (0 is the language's name)
  bool isReplaceUnderscores = false;   ///< each underscore becomes a line break
  std::string key;                     ///< the row's key; when set, it wins over `id`

  void Start() override;
  void OnDestroy() override;

  /// New values for the text's places; the widgets change at once.
  void SetArguments(const std::vector<std::string>& arguments);
  /// The values of the text's places, as last given.
  const std::vector<std::string>& arguments() const { return arguments_; }
  /// The text as the client shows it now, in the language in use.
  std::string CurrentText() const;
  /// Writes CurrentText() into the widgets, finding them first if unset.
  void Refresh();

 private:
  std::vector<std::string> arguments_;
  engine::ScopedSubscription languageWatch_;
};

}  // namespace ZIDIV
