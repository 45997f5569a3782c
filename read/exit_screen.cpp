// The last screen of OX5-READ, after "Q" in the main menu.
#include <algorithm>
#include <string>

#include "read/read_program.h"

namespace ox5 {

namespace {
constexpr int kCloseLocation = 190;
}

// The name of the catalog the program worked on: option 5 as the configuration screen
// confirmed it, or as the options editor changed it to another existing catalog. A name the
// options editor gave that is no catalog was never opened, so it is not the one to back up.
std::string ReadProgram::CatalogNameInUse() const {
  std::string name = store_.catalog_file();
  if (name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  const std::string extension = ".DTA";
  if (name.size() >= extension.size() && name.ends_with(extension)) {
    name.resize(name.size() - extension.size());
  }
  return name;
}

void ReadProgram::ExitScreen() {
  trap_.At(kCloseLocation);
  store_.CloseCatalog();
  screen_.ClearScreen();
  const std::string name = CatalogNameInUse();
  screen_.PrintAt("Remember to back up your files:", 12, 25);
  // A name longer than the options file should hold starts at the left edge, not off screen.
  screen_.PrintAt(name + ".DTA and " + name + ".DT2", 13,
                  std::max(1, 34 - static_cast<int>(name.size())));
  screen_.Locate(15, 1);
  screen_.ShowCursor(true);
  throw EndProgram{0};
}

}  // namespace ox5
