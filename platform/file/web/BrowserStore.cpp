/*
 * Connects the writer's after-write callback to the page's saveNow function; a page that defines
 * none is left alone.
 */
#include "platform/file/web/BrowserStore.h"

#include <emscripten.h>

#include "platform/file/DataFolder.h"

namespace engine {
namespace {

EM_JS(void, StoreSavedData, (), {
  if (Module['saveNow']) Module['saveNow']();
});

}  // namespace

void KeepInBrowserStore(DataFolder& folder) {
  folder.writer().SetAfterWrite([](const std::filesystem::path&) { StoreSavedData(); });
}

}  // namespace engine
