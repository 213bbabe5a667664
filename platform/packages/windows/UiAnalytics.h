#pragma once
#include <string>

#include "platform/core/System.h"
#include "platform/events/Callback.h"

namespace engine {

// Where the user interface reports what the player did with it: buttons
// clicked and windows opened. Each report is raised to the subscribers (an
// analytics backend, a test) and written to the world's event trace.
class UiAnalytics : public System {
 public:
  struct ButtonClick {
    std::string buttonId;
    std::string parentWindowId;
    std::string objectName;
  };
  struct WindowOpening {
    std::string windowId;
    std::string source;
  };

  using System::System;

  void ReportButtonClicked(ButtonClick click);
  void ReportWindowOpened(WindowOpening opening);

  Callback<const ButtonClick&> buttonClicked;
  Callback<const WindowOpening&> windowOpened;
};

}  // namespace engine
