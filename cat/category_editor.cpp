// The category grid of rows 1-8 and its editor (Alt-C): every field of the grid edited in
// place, then the list sorted and the options file written anew.
#include <string>

#include "cat/cat_program.h"

namespace ox5 {

namespace {
// The number set in trap_ before the options file is written, so that an error screen can name
// this step.
constexpr int kOptionsLocation = 600;

// The text columns for g = 1 to 4 are 9, 27, 45 and 63. The entry's number stands four columns to
// the left, at 5, 23, 41 and 59.
int GridColumn(int g) { return 18 * g - 9; }
}  // namespace

// Entries run down the columns, eight to each: entry 9 goes to row 1 of column 2, entry 32 to row
// 8 of column 4.
void CatProgram::DrawCategoryGrid() {
  for (int i = 1; i <= CategoryList::kCount; ++i) {
    const int row = (i - 1) % 8 + 1;
    const int g = (i - 1) / 8 + 1;
    const std::string number = i < 10 ? " " + std::to_string(i) : std::to_string(i);
    screen_.PrintAt(number + "  ", row, 18 * g - 13);
    const std::string& category = categories_[i];
    const auto k = static_cast<std::size_t>(categories_.HighlightLength(i));
    screen_.PrintAt(category, row, GridColumn(g));
    // The first k characters are printed a second time, highlighted, over the plain text. With k =
    // 0 PrintMessage prints nothing and the plain text stands.
    PrintMessage(category.substr(0, k), row, GridColumn(g));
  }
}

void CatProgram::EditCategories() {
  screen_.PrintMarked(" Press |Alt-C| when done. Categories will be re-sorted.", 9, 10);
  constexpr int kAltC = 46;
  // The three move together: i = 8 * (g - 1) + r. r and g place the cursor while i picks the text,
  // so a branch that breaks this would edit one category at the place of another.
  int r = 1, g = 1, i = 1;
  for (;;) {
    screen_.Locate(r, GridColumn(g));
    const EditResult e = screen_.EditLine(CategoryList::kWidth, categories_[i]);
    // Esc ends the editor just as Alt-C does: the fields set in earlier turns stay, and are sorted
    // and saved below.
    if (e.ending_key == key::kEsc || e.ending_key == kAltC) break;
    categories_.Set(i, e.text);
    switch (e.ending_key) {
      case 0:  // Enter: down the column, then to the top of the next one
        // On the last entry Enter moves nowhere, so r, g and i stay as they are.
        if (i < CategoryList::kCount) {
          ++i;
          if (r < 8) {
            ++r;
          } else {
            r = 1;
            ++g;
          }
        }
        break;
      case key::kTab:
        if (g < 4) {
          ++g;
          i += 8;
        } else {
          g = 1;
          // Back three columns of eight in the same row: from entry 27 to entry 3.
          i -= 24;
        }
        break;
      case key::kShiftTab:
        if (g > 1) {
          --g;
          i -= 8;
        } else {
          g = 4;
          i += 24;
        }
        break;
      case key::kUp:
        // From the top of a column, i - 1 is already the foot of the column before (9 to 8). Only
        // from entry 1 does it leave the list, and it is then set to 32.
        --i;
        if (r > 1) {
          --r;
        } else {
          r = 8;
          if (g > 1) {
            --g;
          } else {
            g = 4;
            i = 32;
          }
        }
        break;
      case key::kDown:
        ++i;
        if (r < 8) {
          ++r;
        } else {
          r = 1;
          if (g < 4) {
            ++g;
          } else {
            g = 1;
            i = 1;
          }
        }
        break;
      default: break;
    }
  }
  screen_.PrintAt(std::string(60, ' '), 9, 10);
  // Sorted before the grid is drawn and the file written, so that the screen and the options file
  // show the same order.
  categories_.Sort();
  DrawCategoryGrid();
  trap_.At(kOptionsLocation);
  RewriteOptionsFile();
}

void CatProgram::RewriteOptionsFile() {
  categories_.StoreInto(options_);
  SaveOptions(pc_.dos, options_);
}

}  // namespace ox5
