// One run of ox5-find: every catalog read and walked once, damaged ones reported and passed by.
#include <algorithm>
#include <ostream>

#include "catalog/long_names.h"
#include "catalog/search_pattern.h"
#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"
#include "tools/find/find_tool.h"

namespace ox5 {

namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether text holds wanted, letters A-Z compared without case.
bool Holds(const std::string& text, const std::string& wanted) {
  const auto at = std::search(text.begin(), text.end(), wanted.begin(), wanted.end(),
                              [](char a, char b) { return Folded(a) == Folded(b); });
  return at != text.end() || wanted.empty();
}

// The name a user knows a file by: its long name, else NAME.EXT, made in buffer (which keeps
// its room from one file to the next); in place for the 8.3 names of printable ASCII, nearly
// all of them, whose CP437 bytes are their UTF-8.
std::string_view KnownName(const CatalogFile& f, std::string& buffer) {
  if (!f.long_name.empty()) return f.long_name;
  const std::string_view field = RecordNameView(f.file->record);  // name (8) and extension (3)
  if (std::any_of(field.begin(), field.end(), [](char c) { return c < 0x20 || c > 0x7E; })) {
    buffer = ShownFileName(f.file->record);
    return buffer;
  }
  buffer = DottedName(field);
  return buffer;
}

}  // namespace

int RunFind(const FindRequest& request, Dos& dos, std::ostream& out, std::ostream& err) {
  const bool from_data_drive = request.catalogs.empty();
  const std::vector<std::string> names = from_data_drive ? DataDriveCatalogs(dos) : request.catalogs;
  const std::optional<SearchPattern> short_pattern =
      request.short_pattern ? std::optional(MakeSearchPattern(*request.short_pattern)) : std::nullopt;
  // A shell pattern on the name the user knows: the find screen's rules would read "*party*"
  // as "*." and take every file without an extension.
  const LongNamePattern shell_pattern = MakeLongNamePattern(request.pattern);
  std::string known_name;
  // The long name of a file is its entry's where that holds: the entry is checked only where
  // the answer may hang on it, a match (whose long name is shown) or a file that one of its
  // two names would match.
  auto matches = [&](CatalogFile& f, const LongNameLines& lines) {
    const int index = f.file->index;
    const Record& r = f.file->record;
    auto take_long_name = [&] { f.long_name = lines.HostNameHolding(index, r).value_or(std::string_view()); };
    if (request.dos_rules) {
      if (!short_pattern || !FileMatches(*short_pattern, r)) return false;
      take_long_name();
      return true;
    }
    if (lines.Has(index)) {
      const std::optional<std::string_view> host = lines.SoleHostName(index);
      if (host && !LongNameMatches(shell_pattern, *host) && !LongNameMatches(shell_pattern, KnownName(f, known_name))) {
        return false;  // neither name matches: whether the entry holds makes no difference
      }
      take_long_name();
    }
    return LongNameMatches(shell_pattern, KnownName(f, known_name));
  };
  DuplicateFinder duplicates;
  bool unreadable = false;
  int found = 0;
  for (const std::string& name : names) {
    // The duplicates show no long names: they are left unread.
    const LongNameFile long_names =
        request.mode == FindRequest::Mode::kDuplicates ? LongNameFile::kLeft : LongNameFile::kRead;
    NamedCatalog catalog =
        from_data_drive ? ReadDosNamedCatalog(dos, name, long_names) : ReadHostNamedCatalog(name, long_names);
    if (!catalog.bytes) {
      err << "ox5-find: " << catalog.error << "\n";
      unreadable = true;
      continue;
    }
    // Read as of its last commit: a journal left behind is applied.
    const CatalogBytes bytes = std::move(*catalog.bytes);
    const CatalogTree tree = WalkCatalog(bytes);
    if (!tree.violations.empty()) {
      err << "ox5-find: " << catalog.name << " is damaged (" << tree.violations.size()
          << " violations; the first: " << Cp437ToUtf8(ViolationText(tree.violations.front()))
          << "); ox5-check lists them all\n";
      unreadable = true;
      continue;
    }
    const std::vector<CatalogFile> files = FilesInRecordOrder(bytes, tree);
    if (request.mode == FindRequest::Mode::kDuplicates) {
      duplicates.Add(catalog.name, files);
      continue;
    }
    for (CatalogFile f : files) {
      if (!matches(f, catalog.long_name_lines)) continue;
      const DescriptionText texts = DescriptionTexts(bytes, f);
      if (!Holds(texts.category, request.category) || !Holds(texts.description, request.description)) continue;
      out << (request.json ? MatchJson(catalog.name, f, texts) : MatchLine(catalog.name, f, texts)) << "\n";
      ++found;
    }
  }
  if (request.mode == FindRequest::Mode::kDuplicates) found = duplicates.Print(out, request.json);
  if (unreadable) return 2;
  return found > 0 ? 0 : 1;
}

}  // namespace ox5
