/*
 * Takes the screen a headless session shows as a grid of characters, attributes and a cursor, and
 * either writes it to a text file or compares it with the one read back from such a file.
 * MatchesScreen drives both ways: Shown fills a Cells from the session, then FileText words it as
 * a file in rewrite mode, or ReadReference fills a second Cells and Differences describes what is
 * unlike, an empty string meaning equal. FileText and ReadReference must agree on the line forms,
 * since one parses what the other writes.
 */
#include "tests/support/screen_reference.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage/cp437.h"
#include "platform/pc/video.h"

namespace ox5 {

namespace {

constexpr char kRewriteVariable[] = "OX5_REWRITE_SCREENS";

// The attribute codes every screen uses; others get small letters from the file's legend.
const std::map<std::uint8_t, char> kNamedAttributes = {{0x07, '.'}, {0x0F, 'H'}, {0x70, 'R'}};

// Rows and columns are indexed from 0 here, while the session counts both from 1; the cursor
// position is kept as the session gives it.
struct Cells {
  std::array<std::u32string, kScreenRows> text;             // 80 characters a row
  std::array<std::vector<std::uint8_t>, kScreenRows> attr;  // 80 attribute bytes a row
  int cursor_row = 0, cursor_col = 0;
  bool cursor_visible = false;
};

Cells Shown(const HeadlessSession& s) {
  Cells c;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string bytes = s.Row(row);
    for (int col = 1; col <= kScreenCols; ++col) {
      // The text is held as Unicode, so it compares directly with the UTF-8 rows decoded from a
      // reference.
      c.text[row - 1] += Cp437ToUnicode(static_cast<std::uint8_t>(bytes[col - 1]));
      c.attr[row - 1].push_back(s.Attr(row, col));
    }
  }
  c.cursor_row = s.cursor_row();
  c.cursor_col = s.cursor_col();
  c.cursor_visible = s.cursor_visible();
  return c;
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t ch : text) AppendUtf8(out, ch);
  return out;
}

std::string CursorLine(const Cells& c) {
  return "cursor row " + std::to_string(c.cursor_row) + " column " + std::to_string(c.cursor_col) +
         (c.cursor_visible ? " shown" : " hidden");
}

// Always two upper-case digits, the form the legend pattern of ReadReference accepts: 0x1E gives
// "1E".
std::string Hex(std::uint8_t byte) {
  static const char digits[] = "0123456789ABCDEF";
  return {digits[byte >> 4], digits[byte & 15]};
}

// The attribute rows in their codes; other attributes are given letters in order of first
// appearance, listed in legend.
std::array<std::string, kScreenRows> AttributeCodes(const Cells& c, std::string& legend) {
  std::map<std::uint8_t, char> codes = kNamedAttributes;
  char next = 'a';
  std::array<std::string, kScreenRows> rows;
  for (int r = 0; r < kScreenRows; ++r) {
    for (std::uint8_t a : c.attr[r]) {
      // try_emplace inserts only an attribute not met before, so a letter is used up once for each
      // new value: a first 0x1E becomes "a" and adds "# a = 1E" to the legend, and later cells of
      // 0x1E reuse it.
      auto [at, added] = codes.try_emplace(a, next);
      if (added) {
        legend += "# " + std::string(1, next) + " = " + Hex(a) + "\n";
        ++next;
      }
      rows[r] += at->second;
    }
  }
  return rows;
}

std::string FileText(const Cells& c, std::string_view title) {
  std::string legend;
  // Has to come before the heading is put together, because it fills the legend printed there.
  const auto attr_rows = AttributeCodes(c, legend);
  std::string out = "# " + std::string(title) + "\n";
  out += "# The 25 rows of the screen between bars, then the attribute of each cell:\n";
  out += "# . normal (07), H highlight (0F), R reverse (70)";
  out += legend.empty() ? ".\n" : "; and these others:\n" + legend;
  out += "# Rewritten from the program by running the test with OX5_REWRITE_SCREENS=1.\n";
  out += "text\n";
  for (const auto& row : c.text) out += "|" + Utf8(row) + "|\n";
  out += "attributes\n";
  for (const auto& row : attr_rows) out += "|" + row + "|\n";
  out += CursorLine(c) + "\n";
  return out;
}

// The 80 characters after a row's opening bar, or "" when the line is no row.
std::u32string RowCells(const std::string& line) {
  // Counts characters, not bytes, and takes a bar among the 80 cells as a cell; only the rest
  // after the 80th must be the closing bar. With 79 characters the closing bar becomes the 80th
  // cell, nothing is left to match, and the row is refused.
  if (line.empty() || line[0] != '|') return {};
  std::u32string cells;
  std::string_view rest(line);
  rest.remove_prefix(1);
  while (!rest.empty() && cells.size() < kScreenCols) {
    const Utf8Char ch = DecodeUtf8Char(rest);
    if (ch.status != Utf8Char::Status::kChar) return {};
    cells += ch.code;
    rest.remove_prefix(ch.length);
  }
  return rest == "|" ? cells : std::u32string();
}

// Reads a reference file; error says what is wrong with it.
bool ReadReference(const std::filesystem::path& file, Cells& c, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "there is no reference " + file.string();
    return false;
  }
  // The named codes are known without a legend; letters are added as their legend lines are met.
  std::map<char, std::uint8_t> attribute_of;
  for (const auto& [a, code] : kNamedAttributes) attribute_of[code] = a;
  const std::regex legend_line(R"(^# ([a-z]) = ([0-9A-F]{2})$)");
  const std::regex cursor_line(R"(^cursor row (\d+) column (\d+) (shown|hidden)$)");
  std::vector<std::u32string> rows;
  bool cursor = false;
  std::string line;
  std::smatch m;
  // Lines of no known form, such as the title and the words "text" and "attributes", are passed
  // over. Text and attribute rows are told apart by their order alone.
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, legend_line)) {
      attribute_of[m[1].str()[0]] = static_cast<std::uint8_t>(std::stoi(m[2].str(), nullptr, 16));
    } else if (std::regex_match(line, m, cursor_line)) {
      c.cursor_row = std::stoi(m[1].str());
      c.cursor_col = std::stoi(m[2].str());
      c.cursor_visible = m[3].str() == "shown";
      cursor = true;
    } else if (!line.empty() && line[0] == '|') {
      rows.push_back(RowCells(line));
      // A good row has 80 cells, so an empty result can only mean a malformed one.
      if (rows.back().empty()) {
        error = file.string() + ": a row is not 80 characters between bars: " + line;
        return false;
      }
    }
  }
  // Exactly 50 rows are needed before the loop below may index rows[r] and rows[25 + r].
  if (rows.size() != 2 * kScreenRows || !cursor) {
    error = file.string() + ": not 25 rows of text, 25 of attributes and the cursor line";
    return false;
  }
  for (int r = 0; r < kScreenRows; ++r) {
    c.text[r] = rows[r];
    for (char32_t code : rows[kScreenRows + r]) {
      // The range is tested before the cast, or a character such as U+0148 would be cut down to
      // 0x48 and pass for "H".
      const auto a = code < 128 ? attribute_of.find(static_cast<char>(code)) : attribute_of.end();
      if (a == attribute_of.end()) {
        error = file.string() + ": an attribute code the legend does not name in row " + std::to_string(r + 1);
        return false;
      }
      // Appends, so the Cells handed in must have empty attribute rows.
      c.attr[r].push_back(a->second);
    }
  }
  return true;
}

// "   ^^  ^" under the columns where two rows differ.
template <typename Row>
std::string Marks(const Row& expected, const Row& actual) {
  // Both rows must be equally long, as only the length of the expected one is looked at.
  std::string marks;
  for (std::size_t i = 0; i < expected.size(); ++i) marks += expected[i] == actual[i] ? ' ' : '^';
  return marks;
}

// Legend letters belong to one file and mean nothing across two screens, so an attribute without a
// fixed code shows as "?".
std::string AttrText(const std::vector<std::uint8_t>& row) {
  std::string out;
  for (std::uint8_t a : row) {
    const auto named = kNamedAttributes.find(a);
    out += named != kNamedAttributes.end() ? named->second : '?';
  }
  return out;
}

std::string Differences(const Cells& want, const Cells& got) {
  std::ostringstream out;
  for (int r = 0; r < kScreenRows; ++r) {
    if (want.text[r] != got.text[r]) {
      out << "row " << r + 1 << " text\n  expected |" << Utf8(want.text[r]) << "|\n  actual   |" << Utf8(got.text[r])
          << "|\n            " << Marks(want.text[r], got.text[r]) << "\n";
    }
    if (want.attr[r] != got.attr[r]) {
      out << "row " << r + 1 << " attributes (? is none of . H R)\n  expected |" << AttrText(want.attr[r])
          << "|\n  actual   |" << AttrText(got.attr[r]) << "|\n            " << Marks(want.attr[r], got.attr[r])
          << "\n";
      // Two different attributes may both print as "?", so the first differing cell of the row is
      // also given in hex; the marks show the others.
      for (int col = 0; col < kScreenCols; ++col) {
        if (want.attr[r][col] != got.attr[r][col]) {
          out << "  first at column " << col + 1 << ": expected " << Hex(want.attr[r][col]) << ", actual "
              << Hex(got.attr[r][col]) << "\n";
          break;
        }
      }
    }
  }
  // Comparing the worded lines covers row, column and visibility at once.
  if (CursorLine(want) != CursorLine(got)) {
    out << "expected " << CursorLine(want) << "\n  actual " << CursorLine(got) << "\n";
  }
  return out.str();
}

}  // namespace

std::filesystem::path ScreenReferenceFile(std::string_view name) {
  return std::filesystem::path(OX5_SCREENS_DIR) / (std::string(name) + ".txt");
}

::testing::AssertionResult MatchesScreen(const HeadlessSession& s, std::string_view name, std::string_view title) {
  const Cells shown = Shown(s);
  const std::filesystem::path file = ScreenReferenceFile(name);
  const char* rewrite = std::getenv(kRewriteVariable);
  // Only the exact value "1" rewrites; unset or anything else compares.
  if (rewrite != nullptr && std::string_view(rewrite) == "1") {
    // The name may hold a folder, as in "read/main_menu", which need not exist yet.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // success is reported.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << FileText(shown, title);
    return ::testing::AssertionSuccess() << "rewrote " << file.string();
  }
  Cells reference;
  std::string error;
  if (!ReadReference(file, reference, error)) {
    return ::testing::AssertionFailure() << error << " (" << kRewriteVariable
                                         << "=1 writes it from the screen shown)\nscreen shown:\n"
                                         << s.Screen();
  }
  const std::string differences = Differences(reference, shown);
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs from " << file.string() << " (" << kRewriteVariable
                                       << "=1 rewrites it when the change is meant):\n"
                                       << differences;
}

}  // namespace ox5
