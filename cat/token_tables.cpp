// The keyword tables of tokenized programs: one-byte tokens 129-243 and the tables of the
// three prefix bytes, each from second byte 129 on. "NU" holds a code without a keyword.
#include <array>

#include "cat/program_listing.h"

namespace ox5 {

namespace {
// A keyword's place in its table is its code minus 129, so the order of the entries is the data:
// PRINT, at index 16, is token 145. The "NU" entries keep the later keywords in place, and
// dropping one would shift every keyword after it. An array given fewer words than its size still
// compiles and ends in empty entries.
constexpr std::array<std::string_view, 115> kMain = {
    "END",     "FOR",       "NEXT",   "DATA",  "INPUT",  "DIM",    "READ",   "LET",    "GOTO",    "RUN",   "IF",
    "RESTORE", "GOSUB",     "RETURN", "REM",   "STOP",   "PRINT",  "CLEAR",  "LIST",   "NEW",     "ON",    "WAIT",
    "DEF",     "POKE",      "CONT",   "NU",    "NU",     "OUT",    "LPRINT", "LLIST",  "NU",      "WIDTH", "ELSE",
    "TRON",    "TROFF",     "SWAP",   "ERASE", "EDIT",   "ERROR",  "RESUME", "DELETE", "AUTO",    "RENUM", "DEFSTR",
    "DEFINT",  "DEFSNG",    "DEFDBL", "LINE",  "WHILE",  "WEND",   "CALL",   "NU",     "NU",      "NU",    "WRITE",
    "OPTION",  "RANDOMIZE", "OPEN",   "CLOSE", "LOAD",   "MERGE",  "SAVE",   "COLOR",  "CLS",     "MOTOR", "BSAVE",
    "BLOAD",   "SOUND",     "BEEP",   "PSET",  "PRESET", "SCREEN", "KEY",    "LOCATE", "NU",      "TO",    "THEN",
    "TAB(",    "STEP",      "USR",    "FN",    "SPC",    "NOT",    "ERL",    "ERR",    "STRING$", "USING", "INSTR",
    "'",       "VARPTR",    "CSRLIN", "POINT", "OFF",    "INKEY$", "NU",     "NU",     "NU",      "NU",    "NU",
    "NU",      "NU",        ">",      "=",     "<",      "+",      "-",      "*",      "/",       "^",     "AND",
    "OR",      "XOR",       "EQV",    "IMP",   "MOD"};

// Second bytes 129 to 134, so 253 followed by 132 is MKI$.
constexpr std::array<std::string_view, 6> kPrefix253 = {"CVI", "CVS", "CVD", "MKI$", "MKS$", "MKD$"};

// Second bytes 129 to 158.
constexpr std::array<std::string_view, 30> kPrefix254 = {
    "FILES",  "FIELD", "SYSTEM", "NAME",  "LSET",  "RSET",  "KILL",    "PUT",  "GET",    "RESET",
    "COMMON", "CHAIN", "DATE$",  "TIME$", "PAINT", "COM",   "CIRCLE",  "DRAW", "PLAY",   "TIMER",
    "ERDEV",  "IOCTL", "CHDIR",  "MKDIR", "RMDIR", "SHELL", "ENVIRON", "VIEW", "WINDOW", "PMAP"};

// Second bytes 129 to 165.
constexpr std::array<std::string_view, 37> kPrefix255 = {
    "LEFT$", "RIGHT$", "MID$", "SGN",  "INT", "ABS",  "SQR",   "RND",   "SIN",  "LOG",  "EXP",    "COS",  "TAN",
    "ATN",   "FRE",    "INP",  "POS",  "LEN", "STR$", "VAL",   "ASC",   "CHR$", "PEEK", "SPACE$", "OCT$", "HEX$",
    "LPOS",  "CINT",   "CSNG", "CDBL", "FIX", "PEN",  "STICK", "STRIG", "EOF",  "LOC",  "LOF"};

// The table's size is taken from its type, so one lookup serves all four tables with their own
// upper limits.
template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, int code) {
  // Code 128 gives -1 and, for the main table, code 244 gives 115. Both fall outside and return an
  // empty view, while a hole in the table returns the text "NU", so a caller can tell the two
  // apart.
  const int i = code - 129;
  return i >= 0 && i < static_cast<int>(N) ? table[static_cast<std::size_t>(i)] : std::string_view();
}
}  // namespace

std::string_view MainKeyword(int code) { return Entry(kMain, code); }

// The prefix selects the table and the second byte the entry: 255 then 130 is RIGHT$. Another
// prefix gives an empty view, just as a second byte beyond the table does.
std::string_view PrefixKeyword(int prefix, int code) {
  switch (prefix) {
    case 253: return Entry(kPrefix253, code);
    case 254: return Entry(kPrefix254, code);
    case 255: return Entry(kPrefix255, code);
    default: return {};
  }
}

}  // namespace ox5
