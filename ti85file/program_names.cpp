#include "ti85file/program_names.h"

#include <algorithm>
#include <array>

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

constexpr std::array<std::string_view, 18> RESERVED_VARIABLES = {
    "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "QI1", "QI2", "QI3", "QI4", "QI5",
    "QI6", "QI7", "QI8", "QI9",
};
// clang-format on

static_assert(RESERVED_COMMANDS.size() + RESERVED_VARIABLES.size() == RESERVED_NAME_COUNT);
static_assert(std::is_sorted(RESERVED_COMMANDS.begin(), RESERVED_COMMANDS.end()));
static_assert(std::is_sorted(RESERVED_VARIABLES.begin(), RESERVED_VARIABLES.end()));
static_assert(std::all_of(RESERVED_COMMANDS.begin(), RESERVED_COMMANDS.end(),
                          [](std::string_view name) { return name.size() <= 8; }));

template <size_t N>
bool in_run(const std::array<std::string_view, N>& run, std::string_view name) {
  return std::binary_search(run.begin(), run.end(), name);
}

}  // namespace

int is_valid_file_name(std::string_view text) {
  // Leading spaces are dropped from the parts but still count in the whole,
  // so a text that begins with a space is invalid.
  if (!text.empty() && text.front() == ' ') return FILE_NAME_INVALID;
  const size_t slash = text.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? text : text.substr(slash + 1);
  const size_t dot = file.rfind('.');
  const size_t name_length = dot == std::string_view::npos ? file.size() : dot;
  const size_t extension_length = dot == std::string_view::npos ? 0 : file.size() - dot;
  if (name_length > MAX_FILE_NAME_PART || extension_length > MAX_FILE_EXTENSION) {
    return FILE_NAME_INVALID;
  }
  return FILE_NAME_VALID;
}

int is_reserved_name(std::string_view name) {
  return in_run(RESERVED_COMMANDS, name) || in_run(RESERVED_VARIABLES, name) ? 1 : 0;
}
