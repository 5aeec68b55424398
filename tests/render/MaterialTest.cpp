// Materials: named colours, shared recolouring, textures from files.

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Screenshot.h"

using namespace engine;

// The Runtime has to be alive throughout, since the warning count at the end is read from its log.
TEST(Material, NamedColoursAndAliases) {
  Runtime rt;
  Material m({0.5f, 0.5f, 0.5f, 1}, "Rim");
  m.setColor("_Color", Color::blue());
  EXPECT_EQ(m.getColor("_BaseColor"), Color::blue());
  EXPECT_EQ(m.color(), Color::blue());
  m.setColor("_TintColor", {0.5f, 1, 1, 0.5f});
  // Base and tint multiply per channel: blue (0, 0, 1, 1) times (0.5, 1, 1, 0.5) is (0, 0, 1,
  // 0.5), which the two summed colours spell out.
  EXPECT_EQ(m.finalColor(), Color(0, 0, 0.5f, 0.5f) + Color(0, 0, 0.5f, 0));
  EXPECT_TRUE(m.transparent());
  EXPECT_EQ(m.finalEmission(), Color::black());
  m.setEmission({1, 0.2f, 0, 1});
  EXPECT_EQ(m.finalEmission(), Color(1, 0.2f, 0, 1));
  // An unknown property reads white and warns once.
  EXPECT_EQ(m.getColor("_Nope"), Color::white());
  // A second read of the same name, so the count of 1 below shows the warning is not repeated.
  m.getColor("_Nope");
  EXPECT_EQ(rt.log().count("Material \"Rim\" has no colour property \"_Nope\""), 1u);
}

TEST(Material, SharedMaterialRecoloursEveryUserAndBumpsVersion) {
  auto shared = Material::make(Color::white(), "Smoke");
  std::shared_ptr<Material> a = shared, b = shared;
  uint64_t v = shared->version();
  a->setColor("_TintColor", Color::red());
  EXPECT_EQ(b->getColor("_TintColor"), Color::red());
  // Strictly greater is enough; how far one edit moves the version is left open.
  EXPECT_GT(shared->version(), v);
}

TEST(Texture, MissingFileNamesTheFile) {
  Runtime rt;
  std::string error;
  auto t = Texture::load("/no/such/dir/rim.png", &error);
  EXPECT_EQ(t, nullptr);
  EXPECT_NE(error.find("/no/such/dir/rim.png"), std::string::npos);
  // Must stop the test here, because back() on an empty list is undefined.
  ASSERT_FALSE(rt.log().lines().empty());
  EXPECT_NE(rt.log().lines().back().text.find("rim.png"), std::string::npos);
}

TEST(Texture, PngWrittenThenLoadedKeepsPixels) {
  Runtime rt;
  Picture img;
  img.width = 3;
  img.height = 2;
  // Rows run top first, four bytes a pixel: red, green, blue, then the row that starts with 10.
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
  // The process id keeps test processes running at once from overwriting each other's file.
  std::string path = ::testing::TempDir() + "/tex." + std::to_string(getpid()) + ".png", error;
  ASSERT_TRUE(writePng(path, img, error)) << error;
  auto t = Texture::load(path);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width, 3);
  EXPECT_EQ(t->height, 2);
  EXPECT_EQ(t->pixels, img.rgba);
  // Lower-left origin: (0, 0) is the first pixel of the bottom row.
  EXPECT_EQ(img.at(0, 0)[0], 10);
}
