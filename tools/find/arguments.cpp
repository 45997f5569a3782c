// The command line of ox5-find.
#include "tools/find/find_tool.h"

#include "platform/codepage/cp437.h"
#include "platform/codepage/dos_text.h"

namespace ox5 {

// Turns the words after the program name into one FindRequest, or into an error text when they
// cannot be one. A single pass over the arguments collects options and plain words, taking the
// first plain word as the pattern and later ones as catalogs. What depends on the whole line is
// settled after the pass, so options may stand before or after the plain words.
const std::string_view kFindUsage =
    "Usage: ox5-find [--dos] [--json] [--category TEXT] [--description TEXT] PATTERN [CATALOG.DTA ...]\n"
    "       ox5-find --duplicates [--json] [CATALOG.DTA ...]\n"
    "       ox5-find --help | --version\n"
    "Finds the files whose names match PATTERN in one or more catalogs. PATTERN is a shell\n"
    "pattern (\"*\" any characters, \"?\" one, \"[...]\" one of those in the brackets, \"[!...]\"\n"
    "one not among them), matched without regard to case against the name you know a file by:\n"
    "its long name where it has one (kept in NAME.DTL), NAME.EXT otherwise.\n"
    "\n"
    "  --dos               the rules of OX5-READ's \"Find all occurrences\" on the 8.3 names\n"
    "                      instead: \"*\" ends the name or extension, \"?\" matches anything from\n"
    "                      its position on, no dot means no extension\n"
    "  --json              one JSON object per line instead of tab-separated fields\n"
    "  --category TEXT     only files whose category holds TEXT (case ignored)\n"
    "  --description TEXT  only files whose description holds TEXT (case ignored)\n"
    "  --duplicates        the files kept more than once (same name, extension, size and date),\n"
    "                      on other disks or in other folders of one disk, largest waste first\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "\n"
    "Without CATALOG.DTA, every catalog on the data drive that OX5-PGM.DTA names is searched;\n"
    "OX5-PGM.DTA is looked for on drive C: of your drives file, else in the current folder,\n"
    "else in ~/orbinex (the folder ./run.sh uses). A match prints catalog, disk, path, name,\n"
    "size, date (yyyy-mm-dd), category, description, long path and long name (empty for none),\n"
    "separated by tabs. Exit status: 0 found, 1 nothing found, 2 a catalog could not be read\n"
    "or is damaged (the others are still searched).\n";

// Returns nullopt only with error filled in. No file is touched here: catalog names are stored as
// typed, and an empty catalogs list is a valid result.
std::optional<FindRequest> ParseFindArguments(const std::vector<std::string>& args, std::string& error) {
  FindRequest request;
  bool have_pattern = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves i past it, so the loop never sees that text as
    // an option or pattern: "--category --json" filters on the text "--json" and leaves json off.
    auto value = [&](std::string& into) {
      if (i + 1 == args.size()) {
        error = arg + " needs a text";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "--version") {
      if (args.size() != 1) {
        error = arg + " stands alone";
        return std::nullopt;
      }
      request.mode = arg == "--help" ? FindRequest::Mode::kHelp : FindRequest::Mode::kVersion;
      return request;
    } else if (arg == "--json") {
      request.json = true;
    } else if (arg == "--dos") {
      request.dos_rules = true;
    } else if (arg == "--duplicates") {
      request.mode = FindRequest::Mode::kDuplicates;
    } else if (arg == "--category") {
      if (!value(request.category)) return std::nullopt;
    } else if (arg == "--description") {
      // A repeated option overwrites the earlier text, so the last one counts.
      if (!value(request.description)) return std::nullopt;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to come here and counts as a plain word.
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (!have_pattern) {
      request.pattern = arg;
      have_pattern = true;
    } else {
      request.catalogs.push_back(arg);
    }
  }
  // The pass has put the first catalog into pattern, as --duplicates may come last. With "A.DTA
  // B.DTA --duplicates", pattern is A.DTA and catalogs holds B.DTA; inserting at the front gives
  // A.DTA, B.DTA, the order typed.
  if (request.mode == FindRequest::Mode::kDuplicates) {
    // No pattern here: every argument is a catalog.
    if (have_pattern) request.catalogs.insert(request.catalogs.begin(), request.pattern);
    request.pattern.clear();
    if (!request.category.empty() || !request.description.empty() || request.dos_rules) {
      error = "--duplicates takes no --dos, --category or --description";
      return std::nullopt;
    }
    return request;
  }
  if (!have_pattern) {
    error = "no PATTERN";
    return std::nullopt;
  }
  // Upper case as the find screen's field makes what is typed, in code-page terms.
  request.short_pattern = Utf8ToCp437(request.pattern);
  // A pattern that CP437 cannot express leaves short_pattern empty, yet the request still
  // succeeds, since pattern keeps the UTF-8 text.
  if (request.short_pattern) request.short_pattern = Cp437Upper(*request.short_pattern);
  return request;
}

}  // namespace ox5
