// Every bitmap and icon id in resource.h has an entry in the image table whose
// file loads at the size the programs ask for.
#include <fstream>
#include <regex>
#include <sstream>

#include "shipped_resources.h"
#include "ui/image.h"

namespace {

// Names of the #defines that start with the prefix.
std::vector<std::string> DefinedNames(const std::string& prefix) {
  // Reads resource.h from the source tree, so the tests follow whatever ids are defined there.
  std::ifstream in(std::string(VELMORA_RESOURCE_SOURCE_DIR) + "/resource.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  std::vector<std::string> names;
  // Captures the full name after #define, such as IDB_DISPLAY1 for the prefix IDB_. Names that
  // appear only in comments lack #define and don't match.
  const std::regex define("#define\\s+(" + prefix + "\\w+)");
  for (auto it = std::sregex_iterator(all.begin(), all.end(), define); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  return names;
}

// Symbol's result is dereferenced directly; callers pass only names taken from resource.h.
int IdOf(const std::string& name) { return static_cast<int>(*ui::resources::Symbol(name)); }

using ImageTable = ShippedResources;

TEST_F(ImageTable, EveryBitmapIdLoads) {
  const auto names = DefinedNames("IDB_");
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    const auto bitmap = ui::LoadBitmapResource(IdOf(name));
    ASSERT_TRUE(bitmap) << name;
    // A loaded bitmap must hold exactly width × height pixels.
    EXPECT_EQ(bitmap->pixels.size(), static_cast<std::size_t>(bitmap->width * bitmap->height)) << name;
  }
}

TEST_F(ImageTable, DisplayBadgesAreFortyByTwentyFive) {
  for (int n = 1; n <= 9; ++n) {
    // Builds each badge name IDB_DISPLAY1..IDB_DISPLAY9 from n.
    const auto badge = ui::LoadBitmapResource(IdOf("IDB_DISPLAY" + std::to_string(n)));
    ASSERT_TRUE(badge) << n;
    EXPECT_EQ(badge->width, 40) << n;
    EXPECT_EQ(badge->height, 25) << n;
  }
}

TEST_F(ImageTable, EveryIconIdHasBothSizes) {
  const auto names = DefinedNames("IDI_");
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    // Each icon is requested at 32 and at 16 pixels square and must come back at that width with
    // size × size pixels.
    for (int size : {32, 16}) {
      const auto icon = ui::LoadIconResource(IdOf(name), size, size);
      ASSERT_TRUE(icon) << name;
      EXPECT_EQ(icon->width, size) << name;
      EXPECT_EQ(icon->pixels.size(), static_cast<std::size_t>(size * size)) << name;
    }
  }
}

}  // namespace

namespace {

TEST(Logo, LoadsFromItsFile) {
  // main.bmp is loaded as a plain file, not through the image table.
  const auto logo = ui::LoadBitmapFile(std::string(VELMORA_RESOURCE_SOURCE_DIR) + "/main.bmp");
  ASSERT_TRUE(logo);
  EXPECT_GT(logo->width, logo->height);
}

}  // namespace
