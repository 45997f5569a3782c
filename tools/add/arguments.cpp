// The command line of ox5-add.
#include <algorithm>

#include "platform/codepage/dos_text.h"
#include "tools/add/add_tool.h"

namespace ox5 {

// Turns the argument strings into an AddRequest and holds the usage text that main prints.
// ParseAddArguments goes through the arguments once, storing options in the request and gathering
// everything else as operands. Rules that involve several arguments are checked only after that
// pass, so options and operands may come in any order. The first operand becomes the catalog and
// the rest become the sources. The first mistake found sets error and ends the parse with nullopt.
// No file is touched here.
const std::string_view kAddUsage =
    "Usage: ox5-add [--name NAME] [--new] [--create [--desc-length N]] [--json]\n"
    "               CATALOG[.DTA] SOURCE...\n"
    "       ox5-add --help | --version\n"
    "Reads each SOURCE (a folder, a FAT12/16 disk image, an ISO 9660 image or an archive)\n"
    "into the catalog as one disk with all its subdirectories, as OX5-READ's \"Read a disk\"\n"
    "does. The disk is named by its volume label, else by the file name without its\n"
    "extension or the folder name, in upper case, cut to 11 characters. A disk already in the\n"
    "catalog under that name is updated (files same, changed, deleted and new are counted).\n"
    "\n"
    "  --name NAME       the disk name (one SOURCE only)\n"
    "  --new             add the disk as another one even when its name is in the catalog\n"
    "  --create          make the catalog when it does not exist\n"
    "  --desc-length N   the description length of a catalog made by --create (15-64)\n"
    "  --json            one JSON object per disk instead of a summary line\n"
    "  --help            this text\n"
    "  --version         the version\n"
    "\n"
    "A source that fails (not found, not readable, a damaged image, the catalog full) leaves\n"
    "the catalog as it was before it; the others are still read. Exit status: 0 every source\n"
    "read, 1 some failed, 2 a usage error or a catalog that cannot be used (missing without\n"
    "--create, in use by another program, damaged).\n";

std::optional<AddRequest> ParseAddArguments(const std::vector<std::string>& args, std::string& error) {
  AddRequest request;
  bool have_name = false;
  bool have_length = false;
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not see
    // it again. The value is taken even when it looks like an option: "--name --new" names the
    // disk "--new".
    auto value = [&](std::string& into) {
      if (i + 1 == args.size()) {
        error = arg + " needs a value";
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
      request.mode = arg == "--help" ? AddRequest::Mode::kHelp : AddRequest::Mode::kVersion;
      return request;
    } else if (arg == "--json") {
      request.json = true;
    } else if (arg == "--new") {
      request.new_disk = true;
    } else if (arg == "--create") {
      request.create = true;
    } else if (arg == "--name") {
      if (!value(request.name)) return std::nullopt;
      have_name = true;
    } else if (arg == "--desc-length") {
      std::string text;
      if (!value(text)) return std::nullopt;
      // At most two digits are accepted, so std::stoi can neither throw nor overflow. Anything
      // else becomes 0, which the range check refuses: "100" and "1x" both end there.
      const bool digits = !text.empty() && text.size() <= 2 &&
                          std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
      request.desc_length = digits ? std::stoi(text) : 0;
      if (request.desc_length < 15 || request.desc_length > 64) {
        error = "--desc-length takes a number from 15 to 64";
        return std::nullopt;
      }
      have_length = true;
    } else if (arg == "--") {
      // All that follows is an operand, which lets a source whose name begins with "-" be given. A
      // lone "-" needs no such help, as the option test below asks for more than one character.
      operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    } else if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      operands.push_back(arg);
    }
  }
  if (operands.size() < 2) {
    error = operands.empty() ? "no catalog and no source given" : "no source given";
    return std::nullopt;
  }
  // The catalog counts as an operand too, so two means exactly one source.
  if (have_name && operands.size() != 2) {
    error = "--name names one source only";
    return std::nullopt;
  }
  if (have_name && AllBlanks(request.name)) {
    error = "--name needs a name that is not blank";
    return std::nullopt;
  }
  if (have_length && !request.create) {
    error = "--desc-length goes with --create";
    return std::nullopt;
  }
  request.catalog = operands.front();
  // Only the last path component is searched for a dot. Without a slash, rfind gives npos, and
  // npos + 1 wraps to 0, so the whole string is taken. "old.d/music" becomes "old.d/music.DTA",
  // while "music.dta" stays as it is.
  const std::string file = std::string(std::string_view(request.catalog).substr(request.catalog.rfind('/') + 1));
  if (file.find('.') == std::string::npos) request.catalog += ".DTA";
  request.sources.assign(operands.begin() + 1, operands.end());
  return request;
}

}  // namespace ox5
