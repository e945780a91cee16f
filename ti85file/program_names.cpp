#include "ti85file/program_names.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Two runs, each in ascending byte order: commands, functions and settings,
// then the differential-equation variables.
// clang-format off
constexpr std::array<std::string_view, 181> RESERVED_COMMANDS = {
    "ABS", "AND", "ANGLE", "ARC", "AUG", "AXES", "AXESOFF", "AXESON", "BIN", "CIRCL", "CLDRW",
    "CLLCD", "CNORM", "COND", "CONJ", "COORDOFF", "COORDON", "COS", "COSH", "CROSS", "CYLV",
    "DEC", "DEGREE", "DER1", "DER2", "DET", "DIFEQ", "DIM", "DIML", "DISP", "DISPG", "DOT",
    "DRAWDOT", "DRAWF", "DRAWLINE", "DRINV", "DXDER1", "DXNDER", "EIGVC", "EIGVL", "ELSE", "END",
    "ENG", "EVAL", "EVALF", "EXPR", "FCSTX", "FCSTY", "FILL", "FIX", "FLOAT", "FMAX", "FMIN",
    "FNINT", "FNOFF", "FNON", "FOR", "FPART", "FUNC", "GCD", "GETKY", "GOTO", "GRIDOFF", "GRIDON",
    "HEX", "HIST", "IDENT", "IF", "IMAG", "INPST", "INPUT", "INT", "INTER", "IPART", "LABELOFF",
    "LABELON", "LBL", "LCM", "LINE", "LINR", "LN", "LNGTH", "LNR", "LOG", "LU", "MAX", "MENU",
    "MIN", "MOD", "MRADD", "MULTR", "NCR", "NDER", "NORM", "NORMAL", "NOT", "NPR", "OCT",
    "ONEVAR", "OR", "OUTPT", "P2REG", "P3REG", "P4REG", "PARAM", "PAUSE", "PEVAL", "POL",
    "POLARC", "POLARGC", "POLY", "PROD", "PROMPT", "PRTSCRN", "PTCHG", "PTOFF", "PTON", "PWRR",
    "RADD", "RADIAN", "RAND", "RANDM", "RCGDB", "RCPIC", "REAL", "RECTC", "RECTGC", "RECTV",
    "REF", "REPEAT", "RETURN", "RNORM", "ROTL", "ROTR", "ROUND", "RREF", "RSWAP", "SCATTER",
    "SCI", "SEQ", "SEQG", "SHADE", "SHFTL", "SHFTR", "SHWST", "SIGN", "SIMULG", "SIMULT", "SIN",
    "SINH", "SOLVER", "SORTA", "SORTD", "SORTX", "SORTY", "SPHEREV", "STGDB", "STOP", "STPIC",
    "SUB", "SUM", "TAN", "TANH", "TANLN", "THEN", "TRACE", "UNITV", "VERT", "WHILE", "XOR",
    "XYLINE", "ZDECM", "ZFIT", "ZIN", "ZINT", "ZOUT", "ZPREV", "ZRCL", "ZSQR", "ZSTD", "ZTRIG",
};

// A separate array, because Q1 placed after ZTRIG would break the ascending order that the search
// relies on.
constexpr std::array<std::string_view, 18> RESERVED_VARIABLES = {
    "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "QI1", "QI2", "QI3", "QI4", "QI5",
    "QI6", "QI7", "QI8", "QI9",
};
// clang-format on

static_assert(RESERVED_COMMANDS.size() + RESERVED_VARIABLES.size() == RESERVED_NAME_COUNT);
// A misplaced name would make the binary search miss entries silently, so it stops the build
// instead. Digits sort before letters, hence P2REG before PARAM. Dropping a name without lowering
// the array size also fails here, as the unfilled last element is an empty view.
static_assert(std::is_sorted(RESERVED_COMMANDS.begin(), RESERVED_COMMANDS.end()));
static_assert(std::is_sorted(RESERVED_VARIABLES.begin(), RESERVED_VARIABLES.end()));
// program_name_problem refuses longer names before it looks here, so a longer entry could not
// match there.
static_assert(std::all_of(RESERVED_COMMANDS.begin(), RESERVED_COMMANDS.end(),
                          [](std::string_view name) { return name.size() <= 8; }));

std::string in_upper_case(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

template <size_t N>
bool in_run(const std::array<std::string_view, N>& run, std::string_view name) {
  return std::binary_search(run.begin(), run.end(), name);
}

}  // namespace

int is_valid_file_name(std::string_view text) {
  // PATH_MAX includes the terminating zero, so a text of exactly that length is already too long.
  // NAME_MAX below does not include it, hence the plain greater-than.
  if (text.empty() || text.size() >= PATH_MAX) return FILE_NAME_INVALID;
  size_t part = 0;  // length of the current part between slashes
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters,
    // which would refuse UTF-8 names.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return FILE_NAME_INVALID;
    part = c == '/' ? 0 : part + 1;
    if (part > NAME_MAX) return FILE_NAME_INVALID;
  }
  return FILE_NAME_VALID;
}

std::string_view name_without_extension(std::string_view path) {
  const size_t slash = path.rfind('/');
  // The directory goes first, so that the dot in dir.d/x is not taken for the start of an
  // extension.
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string program_name_for(std::string_view path) {
  return in_upper_case(name_without_extension(path));
}

const char* problem_with_program_name(std::string_view name) {
  if (name.empty()) return PROGRAM_NAME_EMPTY;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const auto letter_or_digit = [&](char c) { return letter(c) || (c >= '0' && c <= '9'); };
  // Characters first: a name in UTF-8 has more bytes than characters.
  if (!letter(name.front()) || !std::all_of(name.begin(), name.end(), letter_or_digit)) {
    return PROGRAM_NAME_BAD_CHARACTER;
  }
  if (name.size() > MAX_PROGRAM_NAME_LENGTH) return PROGRAM_NAME_TOO_LONG;
  if (is_reserved_in_any_case(name)) return PROGRAM_NAME_RESERVED;
  return nullptr;
}

const char* program_name_problem(std::string_view path) {
  return problem_with_program_name(program_name_for(path));
}

std::string numbered_name(std::string_view name, unsigned number) {
  const std::string digits = std::to_string(number);
  const size_t room =
      MAX_PROGRAM_NAME_LENGTH > digits.size() ? MAX_PROGRAM_NAME_LENGTH - digits.size() : 0;
  return std::string(name.substr(0, room)) + digits;
}

int is_reserved_name(std::string_view name) {
  return in_run(RESERVED_COMMANDS, name) || in_run(RESERVED_VARIABLES, name) ? 1 : 0;
}

bool is_reserved_in_any_case(std::string_view name) {
  return is_reserved_name(in_upper_case(name)) != 0;
}
