// The layers hold in the source tree, the check finds what breaks them in a planted tree, and
// docs/DESIGN.md draws the layers the check uses.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/layering/layers.h"
#include "tests/support/fixture_tree.h"

namespace ox5 {
namespace {

std::string Listed(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  return text;
}

TEST(Layering, EveryIncludeOfTheTreeGoesDown) {
  const std::vector<std::string> faults = LayeringFaults(OX5_SOURCE_DIR, SourceLayers());
  EXPECT_TRUE(faults.empty()) << Listed(faults);
}

TEST(Layering, EveryFolderOfTheLayersIsThere) {
  for (const Layer& layer : SourceLayers()) {
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(OX5_SOURCE_DIR) / layer.folder)) << layer.folder;
  }
}

// A tiny tree of three layers, a side folder beside the middle one, and the tests above.
constexpr Layer kPlanted[] = {{"low", 1}, {"mid", 2}, {"side", 2}, {"high", 3}};

TEST(Layering, ThePlantedFaultsAreFound) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    const char* fault;  // a part of the one fault expected; nullptr for none
  };
  const Case cases[] = {
      {"down a layer", {{"mid/a.cpp", "#include \"low/b.h\"\n"}, {"low/b.h", ""}}, nullptr},
      {"its own folder's internal header",
       {{"low/b.cpp", "#include \"low/internal/c.h\"\n"}, {"low/internal/c.h", ""}},
       nullptr},
      {"a folder's tests and its internal header",
       {{"tests/low/b_test.cpp", "#include \"low/internal/c.h\"\n"}, {"low/internal/c.h", ""}},
       nullptr},
      {"a commented-out include", {{"low/b.cpp", "// #include \"high/a.h\"\n"}}, nullptr},
      {"up a layer",
       {{"low/b.cpp", "#include <vector>\n\n#include \"high/a.h\"\n"}, {"high/a.h", ""}},
       "low/b.cpp:3: includes high/a.h of high (layer 3) from low (layer 1)"},
      {"up, with blanks in the directive", {{"mid/a.cpp", "  #  include \"high/a.h\"\n"}}, "mid/a.cpp:1"},
      {"beside, in the same layer", {{"side/d.cpp", "#include \"mid/a.h\"\n"}}, "of mid (layer 2) from side"},
      {"another folder's internal header",
       {{"high/e.cpp", "#include \"low/internal/c.h\"\n"}},
       "high/e.cpp:1: includes low/internal/c.h, internal to low"},
      {"another folder's internal header, from tests",
       {{"tests/mid/a_test.cpp", "#include \"low/internal/c.h\"\n"}},
       "internal to low"},
      {"a test header from a layer", {{"high/a.cpp", "#include \"tests/support/f.h\"\n"}}, "above every layer"},
      {"a folder outside the layers", {{"other/x.cpp", ""}}, "other/x.cpp:1: lies in no layer"},
      {"a file named like a build folder", {{"low/build_list.cpp", "#include \"high/a.h\"\n"}}, "low/build_list.cpp:1"},
  };
  for (const Case& c : cases) {
    FixtureTree tree;
    for (const auto& [path, text] : c.files) tree.File(path, text);
    tree.File("build/stale.cpp", "#include \"high/a.h\"\n");  // build folders are not read
    const std::vector<std::string> faults = LayeringFaults(tree.root(), kPlanted);
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << c.what << ":\n" << Listed(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.what << ":\n" << Listed(faults);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
    }
  }
}

// The picture of docs/DESIGN.md's "Layers": a code block with a line for each layer, the top
// first, each folder written out with its slash.
std::vector<std::string> LayerPicture() {
  std::ifstream in(std::filesystem::path(OX5_SOURCE_DIR) / "docs/DESIGN.md");
  std::vector<std::string> lines;
  std::string line;
  bool in_section = false, in_block = false;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) in_section = line == "## Layers";
    if (!in_section) continue;
    if (line.starts_with("```")) {
      if (in_block) break;
      in_block = true;
      continue;
    }
    if (in_block) lines.push_back(line);
  }
  return lines;
}

TEST(Layering, TheDesignNotesDrawTheLayersInTheirOrder) {
  const std::vector<std::string> picture = LayerPicture();
  ASSERT_FALSE(picture.empty());
  std::map<std::string, std::size_t> row_of;  // each folder's first row in the picture
  for (std::size_t row = 0; row < picture.size(); ++row) {
    std::istringstream words(picture[row]);
    for (std::string word; words >> word;) {
      if (word.ends_with(',')) word.pop_back();
      if (word.ends_with('/')) row_of.emplace(word.substr(0, word.size() - 1), row);
    }
  }
  for (const Layer& low : SourceLayers()) {
    ASSERT_TRUE(row_of.contains(std::string(low.folder))) << low.folder << " is not drawn";
    for (const Layer& high : SourceLayers()) {
      if (high.level <= low.level || !row_of.contains(std::string(high.folder))) continue;
      EXPECT_LT(row_of[std::string(high.folder)], row_of[std::string(low.folder)])
          << high.folder << " is drawn below " << low.folder;
    }
  }
}

}  // namespace
}  // namespace ox5
