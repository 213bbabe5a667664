#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace engine {
namespace {

Texture Plain(const char* name, std::uint8_t grey) {
  return {name, 1, 1, {grey, grey, grey, 255}};
}

// Textures added for later are made once, when first looked at, however they are looked at,
// and a texture added by name afterwards is not replaced by them.
TEST(TextureLibrary, MakesWhatWaitsOnFirstLookOnlyAndInTheOrderAsked) {
  struct Look {
    const char* what;
    void (*look)(const TextureLibrary&);
  };
  const Look looks[] = {
      {"find", [](const TextureLibrary& l) { (void)l.Find("ground"); }},
      {"textures", [](const TextureLibrary& l) { (void)l.textures(); }},
      {"version", [](const TextureLibrary& l) { (void)l.version(); }},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.what);
    World world;
    TextureLibrary& library = world.service<TextureLibrary>();
    int made = 0;
    library.AddLater([&made](TextureLibrary& l) {
      ++made;
      l.Add(Plain("ground", 10));
    });
    EXPECT_EQ(made, 0) << "nothing is made before it is asked for";
    look.look(library);
    look.look(library);
    EXPECT_EQ(made, 1);
    ASSERT_NE(library.Find("ground"), nullptr);
    EXPECT_EQ(library.Find("ground")->rgba[0], 10);
  }
  World world;
  TextureLibrary& library = world.service<TextureLibrary>();
  library.AddLater([](TextureLibrary& l) { l.Add(Plain("ground", 10)); });
  library.Add(Plain("ground", 20));
  EXPECT_EQ(library.Find("ground")->rgba[0], 20) << "the one added last holds";
  EXPECT_EQ(library.textures().size(), 1u);
}

}  // namespace
}  // namespace engine
