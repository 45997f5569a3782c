// Showing a text file page by page: form feeds as blanks, tabs to the next of every eighth
// column, long lines cut at column 79 yet taking the rows they would fill.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cat/cat_program.h"
#include "cat/program_listing.h"
#include "platform/drive/errors.h"

namespace ox5 {

namespace {
constexpr std::size_t kLongestLine = 2000;  // a longer line goes on as the next one
constexpr int kViewColumns = 79;

// The lines of a file read in blocks: a line ends at CR (with its LF), or at a lone LF.
class LineReader {
 public:
  explicit LineReader(DosFile& file) : file_(file), size_(file.Size()) {}
  bool Next(std::string& line) {
    line.clear();
    if (AtEnd()) return false;
    while (line.size() < kLongestLine) {
      const int c = Peek();
      if (c < 0) break;
      ++pos_;
      if (c == '\r') {
        if (Peek() == '\n') ++pos_;
        break;
      }
      if (c == '\n') break;
      if (c == '\t') {
        line.append(8 - line.size() % 8, ' ');
      } else {
        line += c == '\f' ? ' ' : static_cast<char>(c);
      }
    }
    return true;
  }

 private:
  bool AtEnd() { return Peek() < 0; }
  int Peek() {
    if (pos_ >= size_) return -1;
    if (pos_ < block_start_ || pos_ >= block_start_ + block_.size()) {
      block_start_ = pos_;
      block_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(4096, size_ - pos_)));
      file_.ReadAt(pos_, block_);
    }
    return block_[static_cast<std::size_t>(pos_ - block_start_)];
  }
  DosFile& file_;
  std::uint64_t size_;
  std::uint64_t pos_ = 0;
  std::uint64_t block_start_ = 0;
  std::vector<std::uint8_t> block_;
};

// The file's path on row 1 at column 40 less half its length, rounded; cut at column 80.
void PrintTitle(Screen& screen, const std::string& path) {
  const int col = std::max(1, 40 - static_cast<int>(std::lround(static_cast<double>(path.size()) / 2.0)));
  screen.PrintAt(CutAtRowEnd(path, col), 1, col);
}
}  // namespace

void CatProgram::ShowTextFile(DosFile& file, const std::string& path) {
  LineReader reader(file);
  std::string line;
  bool more = reader.Next(line);
  for (;;) {
    screen_.ClearScreen();
    screen_.ResetLockIndicator();
    PrintTitle(screen_, path);
    for (int row = 3; row < 21 && more; more = reader.Next(line)) {
      screen_.PrintAt(std::string_view(line).substr(0, kViewColumns), row, 1);
      row += static_cast<int>(line.size() / 80) + 1;
    }
    screen_.PrintMarked("Press|" + std::string(kEnterSymbol) + "|to continue, |Esc| to end  ", 25, 23);
    if (!more) PrintMessage("<End of File> ", 23, 33);
    screen_.Locate(25, 60);
    const EditResult r = screen_.AskKey();
    if (r.ending_key == key::kEsc || !more) return;
  }
}

void CatProgram::ListProgram(DosFile& file, const std::string& path) {
  // The catalogued size, cut to 32,000 bytes, and never more than the file holds.
  store_.ReadRecord(current_);
  const double catalogued = std::max(0.0, store_.record().file_size());
  const std::uint64_t size =
      std::min<std::uint64_t>({static_cast<std::uint64_t>(std::min(catalogued, 32000.0)), 32000, file.Size()});
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  file.ReadAt(0, bytes);
  ProgramListing listing(bytes);
  for (;;) {
    screen_.ClearScreen();
    screen_.ResetLockIndicator();
    PrintTitle(screen_, path);
    PrintMessage("(Saved in binary)", 2, 31);
    int row = 4;
    ListedLine line;
    while (row < 23) {
      // A key pressed while the page is drawn ends the listing (the key is taken).
      if (pc_.KeyWaiting()) {
        pc_.ReadKey();
        return;
      }
      line = listing.Next();
      // A line that stops at a bad byte is not shown: the error message takes its place.
      if (line.end != ListedLine::End::kLine) break;
      screen_.PrintAt(std::string_view(line.text).substr(0, kViewColumns), row, 1);
      row += static_cast<int>(line.text.size() / 80) + 1;
    }
    if (line.end == ListedLine::End::kLine) {
      screen_.PrintMarked("Press|" + std::string(kEnterSymbol) + "|to continue, |Esc| to end  ", 25, 21);
      screen_.Locate(25, 59);
      if (screen_.AskKey().ending_key == key::kEsc) return;
      continue;
    }
    if (line.end == ListedLine::End::kProgramEnd) {
      screen_.PrintMarked("End of file.  Press |Esc|.", 25, 28);
    } else {
      screen_.PrintMarked("Error in file. Line =  " + std::to_string(line.location) +
                              ". ASC = " + std::to_string(line.byte) + " Press |Esc|.",
                          25, 17);
    }
    file.Close();
    screen_.EditLine(0);
    return;
  }
}

}  // namespace ox5
