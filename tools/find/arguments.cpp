// The command line of ox5-find.
#include "tools/find/find_tool.h"

#include "platform/cp437.h"

namespace ox5 {

const std::string_view kFindUsage =
    "Usage: ox5-find [--json] [--category TEXT] [--description TEXT] PATTERN [CATALOG.DTA ...]\n"
    "       ox5-find --duplicates [--json] [CATALOG.DTA ...]\n"
    "       ox5-find --help | --version\n"
    "Finds the files whose names match PATTERN in one or more catalogs. The 8.3 name is\n"
    "matched with the rules of OX5-READ's \"Find all occurrences\": \"*\" ends the name or\n"
    "extension with any characters, \"?\" matches anything from its position on; no dot means\n"
    "no extension. A file that has a long name (kept in NAME.DTL) is found by it as well: its\n"
    "long name and its 8.3 name are matched with the wildcards of a shell, \"*\" any characters,\n"
    "\"?\" one character. Letters A to Z match in either case.\n"
    "\n"
    "  --json              one JSON object per line instead of tab-separated fields\n"
    "  --category TEXT     only files whose category holds TEXT (case ignored)\n"
    "  --description TEXT  only files whose description holds TEXT (case ignored)\n"
    "  --duplicates        the files that stand on more than one disk (same name, extension,\n"
    "                      size and date), largest waste first\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "\n"
    "Without CATALOG.DTA, every catalog on the data drive that OX5-PGM.DTA names is searched.\n"
    "A match prints catalog, disk, path, name, size, date (yyyy-mm-dd), category,\n"
    "description, long path and long name (empty for none), separated by tabs. Exit status:\n"
    "0 found, 1 nothing found, 2 a catalog could not be read or is damaged (the others are\n"
    "still searched).\n";

std::optional<FindRequest> ParseFindArguments(const std::vector<std::string>& args, std::string& error) {
  FindRequest request;
  bool have_pattern = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
    } else if (arg == "--duplicates") {
      request.mode = FindRequest::Mode::kDuplicates;
    } else if (arg == "--category") {
      if (!value(request.category)) return std::nullopt;
    } else if (arg == "--description") {
      if (!value(request.description)) return std::nullopt;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (!have_pattern) {
      request.pattern = arg;
      have_pattern = true;
    } else {
      request.catalogs.push_back(arg);
    }
  }
  if (request.mode == FindRequest::Mode::kDuplicates) {
    // No pattern here: every argument is a catalog.
    if (have_pattern) request.catalogs.insert(request.catalogs.begin(), request.pattern);
    request.pattern.clear();
    if (!request.category.empty() || !request.description.empty()) {
      error = "--duplicates takes no --category or --description";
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
  if (request.short_pattern) request.short_pattern = Cp437Upper(*request.short_pattern);
  return request;
}

}  // namespace ox5
