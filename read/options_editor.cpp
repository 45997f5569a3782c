// Main-menu item 9: the options editor. The option table is edited in place, so changes hold
// for the rest of the run whatever the answer to the save question; "Y" also writes them to
// OX5-PGM.DTA.
#include "read/options_editor.h"

#include <array>
#include <vector>

#include "kit/number_text.h"
#include "kit/screen.h"
#include "read/menu_functions.h"

namespace ox5 {

namespace {
// DrawPage and EditPage both count rows from here, one for each table entry, so the cursor lands
// on the row where the label was drawn.
constexpr int kFirstRow = 3;
constexpr int kLabelCol = 5;
// The option labels are 32 characters long, so a value printed right behind a label at column 5
// begins at column 37, where the line editor starts. A label of another length would pull the two
// apart.
constexpr int kFieldCol = 37;
constexpr int kFrameCharCol = 41;
// The chart stands to the right of the heading "Screen colors: ", whose 15 characters fill columns
// 5 to 19.
constexpr int kColourChartRow = 3;
constexpr int kColourChartCol = 20;
constexpr int kSaveLocation = 900;

// The position in the table is the position on the screen: 19 entries fill rows 3 to 21.
constexpr std::array<OptionsRow, 19> kPage1 = {{
    {"File names:", true},
    {"  'Disk Read' program ......... ", false, opt::kReadProgram, 220},
    {"  'Add Categories' program .... ", false, opt::kCatProgram, 220},
    {"  'Sort/Print' program ........ ", false, opt::kSortProgram, 220},
    {"  'Find' program .............. ", false, opt::kFindProgram, 220},
    {"  Data files .................. ", false, opt::kCatalogName, 220},
    {"  Directory listing file ...... ", false, opt::kListingName, 220},
    {"Printer codes (see Orbinex and printer manuals):  ", true},
    {"  for 17 characters per inch .. ", false, opt::kPrinter17Cpi, 40},
    {"  for 12 characters per inch .. ", false, opt::kPrinter12Cpi, 40},
    {"  for 10 characters per inch .. ", false, opt::kPrinter10Cpi, 40},
    {"  for 8 lines per inch ........ ", false, opt::kPrinter8Lpi, 40},
    {"  for 6 lines per inch ........ ", false, opt::kPrinter6Lpi, 40},
    {"  printer intialization code .. ", false, opt::kPrinterInit, 40},
    {"  superscript mode ............ ", false, opt::kPrinterSuperscript, 40},
    {"  superscript vert. spacing ... ", false, opt::kPrinterSuperscriptSpacing, 40},
    {"Drives:", true},
    {"  Program drive ............... ", false, opt::kProgramDrive, 201},
    {"  Data drive .................. ", false, opt::kDataDrive, 201},
}};

// The colour heading has to stay first, because the chart is drawn beside it on row 3. The empty
// last entry puts blanks on row 22, which page 1, one row shorter, does not overwrite.
constexpr std::array<OptionsRow, 20> kPage2 = {{
    {"Screen colors: ", true},
    {"  Foreground color number ..... ", false, opt::kForeground, 102},
    {"  Background color number ..... ", false, opt::kBackground, 102},
    {"  Highlight color number ...... ", false, opt::kHighlight, 102},
    {"Graphics (enter 0 for none):", true},
    {"  ASCII code for frame ........ ", false, opt::kFrameChar, 103},
    {"Sound for prompts:", true},
    {"  Tone frequency (try 80) ..... ", false, opt::kToneFrequency, 104},
    {"  Tone duration (try .4) ...... ", false, opt::kToneDuration, 104},
    {"Defaults for SORT/Print Program:", true},
    {"  Left margin in inches ....... ", false, opt::kLeftMargin, 104},
    {"  Top margin in inches ........ ", false, opt::kTopMargin, 104},
    {"  Lines printed per page ...... ", false, opt::kLinesPerPage, 102},
    {"  Lines per inch .............. ", false, opt::kLinesPerInch, 101},
    {"  Char. per inch .............. ", false, opt::kCharsPerInch, 102},
    {"  Pause for page changes ...... ", false, opt::kPauseDefault, 201},
    // Eight digits: every column, the long name's too.
    {"  Fields to print (see below).. ", false, opt::kFieldsToPrint, 108},
    {"   1-file name 2-disk name 3-path 4-size 5-date 6-category 7-descr."},
    {"   8-long name (the 8.3 name where there is none), printed last"},
    {""},
}};

// Esc, or going past the last field of page 2, leads to the save question; the page key, or going
// past the last field of page 1, leads to the other page.
enum class Leave { kSaveQuestion, kOtherPage };

class OptionsEditor {
 public:
  explicit OptionsEditor(ReadContext& ctx) : ctx_(ctx), options_(ctx.options) {}
  void Run();

 private:
  void DrawPage(int page);
  Leave EditPage(int page);
  void ShowFrameCharacter(int row);
  // False when the question was left with Esc or a navigation key.
  bool SaveQuestion();

  ReadContext& ctx_;
  Options& options_;
  // Set by the first field whose text differs and not cleared again, so typing the old value back
  // still brings up the save question.
  bool changed_ = false;
};

// The last two characters of a number text: " 7", "15".
std::string ColourText(int colour) {
  const std::string text = NumberText(colour);
  // NumberText puts a blank in front: " 15" has three characters and loses the first, while " 7"
  // has two and stays whole.
  return text.substr(text.size() > 2 ? text.size() - 2 : 0);
}

void OptionsEditor::Run() {
  // The colour texts are rewritten from the numbers in effect before the first page is drawn. This
  // does not count as a change.
  options_[opt::kForeground] = ColourText(options_.foreground);
  options_[opt::kBackground] = ColourText(options_.background);
  options_[opt::kHighlight] = ColourText(options_.highlight);
  int page = 1;
  for (;;) {
    DrawPage(page);
    const Leave leave = EditPage(page);
    // Names and drives are on page 1 only. They are put in order on either way out, so the redrawn
    // page and the saved file both show the stored form.
    if (page == 1) NormaliseNamesAndDrives(options_);
    if (leave == Leave::kOtherPage) {
      page = 3 - page;
      continue;
    }
    // With nothing changed there is no question, and the catalog is not closed either.
    if (!changed_) return;
    if (SaveQuestion()) return;
    // A question left with Esc or a navigation key returns to page 2, even when the editor was
    // left from page 1.
    page = 2;
  }
}

void OptionsEditor::DrawPage(int page) {
  Screen& screen = ctx_.screen;
  int row = kFirstRow;
  for (const OptionsRow& r : OptionsPage(page)) {
    // The chart has to wait until the heading on row 3 is drawn, because that heading is padded to
    // 73 columns and would wipe it out.
    if (page == 2 && row == 5) {
      // Only 0 to 7 fit the background bits of a text attribute; a higher value would reach the
      // blink bit. Background 1 with colour 14 gives 1 * 16 + 14 = 30.
      const int bg = options_.background & 7;
      for (int colour = 0; colour < 16; ++colour) {
        screen.PrintAt(NumberField(colour, 3), kColourChartRow, kColourChartCol + 3 * colour,
                       static_cast<std::uint8_t>(bg << 4 | colour));
      }
    }
    if (r.heading) {
      screen.SetAttribute(Attr::kHighlight);
      // The padding clears what the other page left on this row, since the screen is not wiped
      // between pages.
      screen.PrintAt(PadRight(r.label, 73), row, kLabelCol);
    } else {
      const std::string value = r.option != 0 ? options_[r.option] : std::string();
      screen.PrintAt(PadRight(std::string(r.label) + value, 71), row, kLabelCol);
    }
    ++row;
  }
  if (page == 1) {
    screen.PrintMarked(" Press |PgDn| for more options.   ", 23, 25);
  } else {
    screen.PrintMarked("Press |PgUp| for previous screen.", 23, 25);
  }
}

Leave OptionsEditor::EditPage(int page) {
  struct Field {
    int row;
    const OptionsRow* layout;
  };
  std::vector<Field> fields;
  int row = kFirstRow;
  for (const OptionsRow& r : OptionsPage(page)) {
    // Headings and help rows are passed over here but still counted in row, so each field keeps
    // its true screen row.
    if (!r.heading && r.option != 0) fields.push_back({row, &r});
    ++row;
  }
  const int other_page_key = page == 1 ? key::kPgDn : key::kPgUp;

  std::size_t k = 0;
  for (;;) {
    const Field& f = fields[k];
    std::string& option = options_[f.layout->option];
    ctx_.screen.Locate(f.row, kFieldCol);
    const EditResult r = ctx_.screen.EditLine(f.layout->input_code, option);
    // Both exits come before the text is stored, so what was typed in the current field is
    // dropped; fields finished earlier keep their changes.
    if (r.ending_key == key::kEsc) return Leave::kSaveQuestion;
    if (r.ending_key == other_page_key) return Leave::kOtherPage;
    if (f.layout->option == opt::kCatalogName && HasWildcard(r.text)) {
      ctx_.screen.PromptTone();  // asked again, with the name as it was
      continue;
    }
    // Comparing first lets the user step through fields without being asked to save.
    if (r.text != option) {
      option = r.text;
      changed_ = true;
    }
    if (f.layout->option == opt::kFrameChar) {
      ShowFrameCharacter(f.row);
      // The Right key shows the character for the code just typed and stays on the field, so that
      // codes can be tried one after another.
      if (r.ending_key == key::kRight) continue;
    }
    // Up stops at the first field. Every other key that gets this far moves on to the next one.
    if (r.ending_key == key::kUp) {
      if (k > 0) --k;
    } else if (++k == fields.size()) {
      return page == 1 ? Leave::kOtherPage : Leave::kSaveQuestion;
    }
  }
}

// The character with the code typed; a code that is no character (999 is) shows a blank.
void OptionsEditor::ShowFrameCharacter(int row) {
  const double code = NumericValue(options_[opt::kFrameChar]);
  // The range is tested on the double, because converting one that does not fit an int is
  // undefined. 65.5 is cut to 65.
  const char shown = code >= 0 && code <= 255 ? static_cast<char>(static_cast<int>(code)) : ' ';
  ctx_.screen.PrintAt(std::string(1, shown), row, kFrameCharCol);
}

bool OptionsEditor::SaveQuestion() {
  Screen& screen = ctx_.screen;
  screen.ClearPromptRow();
  screen.PrintAt("Save changes? (Y/N) ", 25, 30);
  screen.Locate(25, 50);
  const EditResult r = screen.AskKey();
  // Returning false sends Run back to the form with changed_ still set, so the question comes
  // again.
  if (r.special) return false;
  if (r.text == "Y") {
    screen.ExpandBox(10, 14, 26, 40);
    screen.PrintAt("Saving " + std::string(kOptionsFileName), 12, 30);
    // The location is set before the write, so that an error while saving is reported under item
    // 9.
    ctx_.trap.At(kSaveLocation);
    SaveOptions(ctx_.dos(), options_);
  }
  // Reached after "N" or another plain key as well, since the table already holds the edits and
  // the values worked out from it must follow.
  options_.Derive();
  // The catalog name or data drive may be among the changes, so the catalog must not stay open
  // under the old ones. ReadOnce opens it again when a disk is read.
  ctx_.store.CloseCatalog();
  screen.ClearPromptRow();
  return true;
}
}  // namespace

std::span<const OptionsRow> OptionsPage(int page) {
  // The spans point into constant tables that last as long as the program, so callers may keep
  // them.
  if (page == 1) return kPage1;
  return kPage2;
}

void NormaliseNamesAndDrives(Options& options) {
  // This relies on the numbers of these options being consecutive, with the catalog and listing
  // names among them.
  for (int line = opt::kReadProgram; line <= opt::kListingName; ++line) {
    std::string& name = options[line];
    // The cut is at the first dot: "A.B.C" becomes "A". Without a dot, find gives npos and the
    // whole name stays.
    name = name.substr(0, name.find('.'));
  }
  for (int line : {opt::kProgramDrive, opt::kDataDrive}) {
    std::string& drive = options[line];
    // "C:\DATA" becomes "C:", and so does "C". An empty drive stays empty instead of turning into
    // a lone colon.
    if (!drive.empty()) drive = drive.substr(0, 1) + ":";
  }
}

void ModifyOptions(ReadContext& ctx) { OptionsEditor(ctx).Run(); }

}  // namespace ox5
