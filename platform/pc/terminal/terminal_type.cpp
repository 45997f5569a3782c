/*
 * Picks a terminal type by loading its terminfo description, first the one TERM names and then the
 * fallback. Each trial load is freed again, so only the name is passed on.
 */
#include "platform/pc/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace ox5 {

namespace {
constexpr const char* kFallback = "xterm-256color";

// Whether the terminal description of name is installed, and whether it can place the cursor.
struct Description {
  bool known = false;
  bool addressable = false;
};

Description Look(const char* name) {
  int result = 0;
  // With a result pointer setupterm returns an error; with a null one it would print a message and
  // exit the program.
  if (setupterm(name, STDOUT_FILENO, &result) != OK) return {};
  const char* cup = tigetstr("cup");
  // tigetstr gives null for an absent capability and -1 for a name that is not a string
  // capability.
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup;
  del_curterm(cur_term);
  return {true, addressable};
}
}  // namespace

std::string ChooseTerminalType() {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  if (!name.empty()) {
    if (const Description d = Look(name.c_str()); d.known) {
      // A known type without cursor placement stops here and does not reach the fallback.
      if (!d.addressable) {
        throw std::runtime_error("the terminal TERM=" + name +
                                 " cannot place the cursor; run the program in a full-screen "
                                 "terminal (xterm, tmux, the Linux console)");
      }
      return name;
    }
  }
  if (!Look(kFallback).known) {
    throw std::runtime_error("the terminal type \"" + name + "\" is unknown (check TERM)");
  }
  std::fprintf(stderr, "The terminal type \"%s\" is not known here; drawing as %s.\n", name.c_str(), kFallback);
  return kFallback;
}

}  // namespace ox5
