/*
 * Writes each report to the event trace before raising it, so the entry precedes whatever a
 * handler does in response.
 */
#include "platform/packages/windows/UiAnalytics.h"

#include "platform/core/World.h"
#include "platform/events/EventTrace.h"

namespace engine {

void UiAnalytics::ReportButtonClicked(ButtonClick click) {
  Trace(world(), "button_clicked",
        {{"button", click.buttonId}, {"window", click.parentWindowId}, {"object", click.objectName}});
  // Handlers get a reference to this call's own copy; one that keeps the data must copy it.
  buttonClicked.Invoke(click);
}

void UiAnalytics::ReportWindowOpened(WindowOpening opening) {
  Trace(world(), "window_opened", {{"id", opening.windowId}, {"source", opening.source}});
  windowOpened.Invoke(opening);
}

}  // namespace engine
