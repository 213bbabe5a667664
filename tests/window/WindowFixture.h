#pragma once
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "platform/app/backend/WindowedApp.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/backend/GlyphAtlas.h"
#include "tests/platform/TempFolder.h"

namespace engine::testing {

// Mesa frees less than it took when its driver is unloaded at the end of a
// run, which the sanitizers' leak check would lay at our door. Keeping every
// library loaded so far (the GL driver with them) keeps that memory reachable.
inline void PinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// A world drawn in a real window (a virtual display under ctest). Skips
// the test, saying why, when no window can be had.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // No sound card in a test run: OpenAL's null output stands in.
    setenv("ALSOFT_DRIVERS", "null", 0);
    world_ = std::make_unique<World>(WorldSettings{data_.path(), {}, 1});
    app_ = std::make_unique<WindowedApp>(*world_, options_);
    std::string error;
    if (!app_->Open(&error)) GTEST_SKIP() << "no window to draw in (" << error << ")";
    PinLoadedLibraries();
  }
  void TearDown() override {
    app_.reset();
    world_.reset();
  }

  World& world() { return *world_; }
  WindowedApp& app() { return *app_; }

  // Runs frames of 1/60 s and keeps a picture of the last.
  const CapturedImage& Render(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      if (i == frames - 1) app_->RequestCapture();
      app_->Frame(1.f / 60.f);
    }
    return app_->lastCapture();
  }

  // A camera tagged as the main one at `position`, looking at `target`.
  Camera& AddCamera(Vector3 position, Vector3 target, Color background = {0, 0, 0, 1}) {
    GameObject* go = world_->CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().LookAt(target);
    Camera* camera = go->AddComponent<Camera>();
    camera->SetBackgroundColor(background);
    return *camera;
  }

  MeshRenderer& AddMesh(MeshKind kind, Vector3 position, Vector3 scale, Color color) {
    GameObject* go = world_->CreateGameObject("Mesh");
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Primitive(kind));
    renderer->material().SetColor(Material::kBaseColor, color);
    return *renderer;
  }

  WindowedOptions options_;

 private:
  TempFolder data_;
  std::unique_ptr<World> world_;
  std::unique_ptr<WindowedApp> app_;
};

// A font to draw texts with is on the machine (or under the content folder).
inline bool FontAvailable() {
  std::error_code ec;
  for (const auto& file : GlyphAtlas::DefaultFontCandidates(Application::DefaultContentPath())) {
    if (std::filesystem::is_regular_file(file, ec)) return true;
  }
  return false;
}

inline bool IsReddish(std::array<std::uint8_t, 3> p) { return p[0] > 120 && p[1] < 60 && p[2] < 60; }

}  // namespace engine::testing
