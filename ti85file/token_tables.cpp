#include "ti85file/token_tables.h"

namespace {

// clang-format off
constexpr std::array<OneByteToken, ONE_BYTE_TOKEN_COUNT> ONE_BYTE_TOKEN_LIST = {{
    {0x01, "\x05" "Rec"},
    {0x02, "\x05" "Pol"},
    {0x03, "\x05" "Cyl"},
    {0x04, "\x05" "Sph"},
    {0x05, "\x05" "DMS"},
    {0x06, "\x05" "Bin"},
    {0x07, "\x05" "Hex"},
    {0x08, "\x05" "Oct"},
    {0x09, "\x05" "Dec"},
    {0x0A, "\x05" "Frac"},
    {0x0B, "\x1C"},
    {0x0C, "["},
    {0x0D, "]"},
    {0x0E, "{"},
    {0x0F, "}"},
    {0x10, "("},
    {0x11, ")"},
    {0x12, "round"},
    {0x13, "max"},
    {0x14, "min"},
    {0x15, "mod"},
    {0x16, "cross"},
    {0x17, "dot"},
    {0x18, "aug"},
    {0x19, "rSwap"},
    {0x1A, "rAdd"},
    {0x1B, "multR"},
    {0x1C, "mRAdd"},
    {0x1D, "sub"},
    {0x1E, "lcm"},
    {0x1F, "gcd"},
    {0x20, "simult"},
    {0x21, "inter"},
    {0x22, "pEval"},
    {0x23, "randM"},
    {0x24, "seq"},
    {0x25, "evalF"},
    {0x26, "fnInt"},
    {0x27, "arc"},
    {0x28, "fMin"},
    {0x29, "fMax"},
    {0x2A, "der1"},
    {0x2B, "der2"},
    {0x2C, "nDer"},
    {0x2E, "\x13"},
    {0x2F, ","},
    {0x30, " or "},
    {0x31, " xor "},
    {0x3F, "="},
    {0x40, " and "},
    {0x41, "rand"},
    {0x42, "\xC4"},
    {0x43, "getKy"},
    {0x45, "%"},
    {0x46, "!"},
    {0x47, "\x15"},
    {0x48, "\x14"},
    {0x49, "\x11"},
    {0x4A, "\x12"},
    {0x4B, "\x16"},
    {0x4C, "Menu"},
    {0x4D, "P2Reg "},
    {0x4E, "P3Reg "},
    {0x4F, "P4Reg "},
    {0x50, "=="},
    {0x51, "<"},
    {0x52, ">"},
    {0x53, "\x17"},
    {0x54, "\x19"},
    {0x55, "\x18"},
    {0x56, "Radian"},
    {0x57, "Degree"},
    {0x58, "Normal"},
    {0x59, "Sci"},
    {0x5A, "Eng"},
    {0x5B, "Float"},
    {0x5C, "Fix "},
    {0x5D, "RectV"},
    {0x5E, "CylV"},
    {0x5F, "SphereV"},
    {0x60, "+"},
    {0x61, "-"},
    {0x62, "Func"},
    {0x63, "Param"},
    {0x64, "Pol"},
    {0x65, "DifEq"},
    {0x66, "Bin"},
    {0x67, "Oct"},
    {0x68, "Hex"},
    {0x69, "Dec"},
    {0x6A, "RectC"},
    {0x6B, "PolarC"},
    {0x6C, "dxDer1"},
    {0x6D, "dxNDer"},
    {0x6E, ":"},
    {0x6F, "\xD6"},
    {0x70, "*"},
    {0x71, "/"},
    {0x72, "SeqG"},
    {0x73, "SimulG"},
    {0x74, "PolarGC"},
    {0x75, "RectGC"},
    {0x76, "CoordOn"},
    {0x77, "CoordOff"},
    {0x78, "DrawLine"},
    {0x79, "DrawDot"},
    {0x7A, "AxesOn"},
    {0x7B, "AxesOff"},
    {0x7C, "GridOn"},
    {0x7D, "GridOff"},
    {0x7E, "LabelOn"},
    {0x7F, "LabelOff"},
    {0x80, " nPr "},
    {0x81, " nCr "},
    {0x82, "Trace"},
    {0x83, "ClDrw"},
    {0x84, "ZStd"},
    {0x85, "ZTrig"},
    {0x86, "ZFit"},
    {0x87, "ZIn"},
    {0x88, "ZOut"},
    {0x89, "ZSqr"},
    {0x8A, "ZInt"},
    {0x8B, "ZPrev"},
    {0x8C, "ZDecm"},
    {0x8D, "ZRcl"},
    {0x8E, "PrtScrn"},
    {0x8F, "DrawF "},
    {0x90, "FnOn "},
    {0x91, "FnOff "},
    {0x92, "StPic "},
    {0x93, "RcPic "},
    {0x94, "StGDB "},
    {0x95, "RcGDB "},
    {0x96, "Line"},
    {0x97, "Vert "},
    {0x98, "PtOn"},
    {0x99, "PtOff"},
    {0x9A, "PtChg"},
    {0x9B, "Shade"},
    {0x9C, "Circl"},
    {0x9D, "Axes"},
    {0x9E, "TanLn"},
    {0x9F, "DrInv "},
    {0xA0, "\x10"},
    {0xA1, "\x1A"},
    {0xA2, "abs "},
    {0xA3, "iPart "},
    {0xA4, "fPart "},
    {0xA5, "int "},
    {0xA6, "ln "},
    {0xA7, "e^"},
    {0xA8, "log "},
    {0xA9, "\x1D" "^"},
    {0xAA, "sin "},
    {0xAB, "sin" "\x11" " "},
    {0xAC, "cos "},
    {0xAD, "cos" "\x11" " "},
    {0xAE, "tan "},
    {0xAF, "tan" "\x11" " "},
    {0xB0, "sinh "},
    {0xB1, "sinh" "\x11" " "},
    {0xB2, "cosh "},
    {0xB3, "cosh" "\x11" " "},
    {0xB4, "tanh "},
    {0xB5, "tanh" "\x11" " "},
    {0xB6, "sign "},
    {0xB7, "det "},
    {0xB8, "ident "},
    {0xB9, "unitV "},
    {0xBA, "norm "},
    {0xBB, "rnorm "},
    {0xBC, "cnorm "},
    {0xBD, "ref "},
    {0xBE, "rref "},
    {0xBF, "dim "},
    {0xC0, "dimL "},
    {0xC1, "sum "},
    {0xC2, "prod "},
    {0xC3, "sortA "},
    {0xC4, "sortD "},
    {0xC5, "li" "\x05" "vc "},
    {0xC6, "vc" "\x05" "li "},
    {0xC7, "lngth "},
    {0xC8, "conj "},
    {0xC9, "real "},
    {0xCA, "imag "},
    {0xCB, "angle "},
    {0xCC, "not "},
    {0xCD, "rotR "},
    {0xCE, "rotL "},
    {0xCF, "shftR "},
    {0xD0, "shftL "},
    {0xD1, "eigVl "},
    {0xD2, "eigVc "},
    {0xD3, "cond "},
    {0xD4, "poly "},
    {0xD5, "fcstx "},
    {0xD6, "fcsty "},
    {0xD7, "eval "},
    {0xD8, "If "},
    {0xD9, "Then"},
    {0xDA, "Else"},
    {0xDB, "While "},
    {0xDC, "Repeat "},
    {0xDD, "For"},
    {0xDE, "End"},
    {0xDF, "Return"},
    {0xE0, "Lbl "},
    {0xE1, "Goto "},
    {0xE2, "Pause "},
    {0xE3, "Stop"},
    {0xE4, "IS>"},
    {0xE5, "DS<"},
    {0xE6, "Input "},
    {0xE7, "Prompt "},
    {0xE8, "InpSt "},
    {0xE9, "Disp "},
    {0xEA, "DispG"},
    {0xEB, "Outpt"},
    {0xEC, "ClLCD"},
    {0xED, "Eq" "\x05" "St"},
    {0xEE, "St" "\x05" "Eq"},
    {0xEF, "Fill"},
    {0xF0, "^"},
    {0xF1, "\xCD" "\x10"},
    {0xF2, "Solver"},
    {0xF3, "OneVar "},
    {0xF4, "LinR "},
    {0xF5, "ExpR "},
    {0xF6, "LnR "},
    {0xF7, "PwrR "},
    {0xF8, "ShwSt"},
    {0xF9, "Hist "},
    {0xFA, "xyLine "},
    {0xFB, "Scatter "},
    {0xFC, "Sortx "},
    {0xFD, "Sorty "},
    {0xFE, "LU"},
}};

// A text's position is its token byte, so inserting or removing a line changes the meaning of the
// ones after it. A hex escape swallows every hex digit that follows, which is why "\xC3" "0" is
// split: as one literal it would read as \xC30. Too few texts would leave null pointers at the
// end, and the compile-time checks below could not read them, so the build would stop.
constexpr std::array<const char*, TWO_BYTE_TOKEN_COUNT> TWO_BYTE_TOKEN_LIST = {
    "zxScl",  // 00
    "zyScl",  // 01
    "xScl",  // 02
    "yScl",  // 03
    "xMin",  // 04
    "xMax",  // 05
    "yMin",  // 06
    "yMax",  // 07
    "tMin",  // 08
    "tMax",  // 09
    "tStep",  // 0A
    "\xC1" "Step",  // 0B
    "ztStep",  // 0C
    "z" "\xC1" "Step",  // 0D
    "tPlot",  // 0E
    "\xC1" "Min",  // 0F
    "\xC1" "Max",  // 10
    "zxMin",  // 11
    "zxMax",  // 12
    "zyMin",  // 13
    "zyMax",  // 14
    "ztPlot",  // 15
    "z" "\xC1" "Min",  // 16
    "z" "\xC1" "Max",  // 17
    "ztMin",  // 18
    "ztMax",  // 19
    "lower",  // 1A
    "upper",  // 1B
    "\xBE" "x",  // 1C
    "\xBE" "y",  // 1D
    "xFact",  // 1E
    "yFact",  // 1F
    "difTol",  // 20
    "tol",  // 21
    "\xBF",  // 22
    "Na",  // 23
    "k",  // 24
    "Cc",  // 25
    "ec",  // 26
    "Rc",  // 27
    "Gc",  // 28
    "g",  // 29
    "Me",  // 2A
    "Mp",  // 2B
    "Mn",  // 2C
    "\xC3" "0",  // 2D
    "\xC0" "0",  // 2E
    "h",  // 2F
    "c",  // 30
    "u",  // 31
    "e",  // 32
    "xStat",  // 33
    "yStat",  // 34
};
// clang-format on

constexpr bool is_letter(char c) {
  // Codes above 0x7F fail both ranges whether char is signed or unsigned, so a Greek character is
  // no letter here: the 0xC1 before "Step" asks for no space in front.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// A hand-written loop because std::strlen is not constexpr, and the lengths are needed in static
// assertions and constant initialisers.
constexpr size_t text_length(const char* text) {
  size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// The class byte follows from the text, so it is derived rather than stored.
constexpr TokenText make_token_text(const char* text) {
  // The text must be 1 to 8 bytes long: with an empty one, length - 1 would wrap around, and a
  // longer one would run past token.text. Characters beyond the length stay zero.
  TokenText token{};
  const size_t length = text_length(text);
  for (size_t i = 0; i < length; ++i) token.text[i] = text[i];
  // A length of at most 8 fits in the low four bits, so the two flags can be added without
  // disturbing it. "round" becomes 5 + 0x80 + 0x40 = 0xC5, "sin " ends in a space and becomes
  // 0x84, and " or " stays 0x04.
  token.class_byte = static_cast<uint8_t>(length);
  if (is_letter(text[0])) token.class_byte |= TOKEN_SPACE_BEFORE;
  // A digit counts at the end but not at the start: "der1" becomes 0xC4, while 0xC3 followed by
  // "0" becomes 0x42.
  if (is_letter(text[length - 1]) || is_digit(text[length - 1])) {
    token.class_byte |= TOKEN_SPACE_AFTER;
  }
  return token;
}

// The lists hold different element types, so the caller passes a function that fetches the text
// from an element. Its parameter must be exactly const Text&, or template deduction fails.
template <size_t N, typename Text>
constexpr bool texts_fit(const std::array<Text, N>& texts, const char* (*text_of)(const Text&)) {
  for (const Text& entry : texts) {
    const size_t length = text_length(text_of(entry));
    // An empty text would get class byte 0, which means no token. A text over the limit has no
    // room in TokenText.
    if (length == 0 || length > TOKEN_TEXT_MAX) return false;
  }
  return true;
}

constexpr const char* one_byte_text(const OneByteToken& token) {
  return token.text;
}
// With Text deduced as const char*, const Text& is a reference to a const pointer, hence this
// unusual parameter type.
constexpr const char* two_byte_text(const char* const& text) {
  return text;
}

constexpr bool bytes_ascend() {
  for (size_t i = 1; i < ONE_BYTE_TOKEN_COUNT; ++i) {
    // The comparison is strict, so a repeated byte fails as well as a misplaced one. Gaps are
    // allowed: 0x2C is followed by 0x2E.
    if (ONE_BYTE_TOKEN_LIST[i].byte <= ONE_BYTE_TOKEN_LIST[i - 1].byte) return false;
  }
  return true;
}

// These checks stand before the builders so that a bad list is reported with a readable message.
static_assert(texts_fit(ONE_BYTE_TOKEN_LIST, one_byte_text), "one-byte token texts: 1 to 8 bytes");
static_assert(texts_fit(TWO_BYTE_TOKEN_LIST, two_byte_text), "two-byte token texts: 1 to 8 bytes");
// Without this check a duplicate byte would go unnoticed, since the later entry would overwrite
// the earlier one in the table.
static_assert(bytes_ascend(), "one-byte tokens are listed once each, in byte order");

// The table starts out zeroed, so bytes absent from the list, such as 0x00, 0x2D and 0x3D, keep
// class byte 0. A uint8_t index cannot leave the 256 slots.
constexpr std::array<TokenText, 256> build_one_byte_table() {
  std::array<TokenText, 256> table{};
  for (const OneByteToken& token : ONE_BYTE_TOKEN_LIST) {
    table[token.byte] = make_token_text(token.text);
  }
  return table;
}

// There are no gaps here, so each slot is filled: index 0x04 gets "xMin" with class byte 0xC4.
constexpr std::array<TokenText, TWO_BYTE_TOKEN_COUNT> build_two_byte_table() {
  std::array<TokenText, TWO_BYTE_TOKEN_COUNT> table{};
  for (size_t i = 0; i < TWO_BYTE_TOKEN_COUNT; ++i) {
    table[i] = make_token_text(TWO_BYTE_TOKEN_LIST[i]);
  }
  return table;
}

constexpr size_t SPELLING_COUNT = ONE_BYTE_TOKEN_COUNT + TWO_BYTE_TOKEN_COUNT;

// Ordered by the first byte of the text and then longest first, so that the
// first spelling that matches is the longest match.
constexpr std::array<TokenSpelling, SPELLING_COUNT> build_spellings() {
  std::array<TokenSpelling, SPELLING_COUNT> spellings{};
  size_t count = 0;
  for (const OneByteToken& token : ONE_BYTE_TOKEN_LIST) {
    spellings[count++] = {make_token_text(token.text), {token.byte, 0}, 1};
  }
  for (size_t i = 0; i < TWO_BYTE_TOKEN_COUNT; ++i) {
    spellings[count++] = {
        make_token_text(TWO_BYTE_TOKEN_LIST[i]), {0x3D, static_cast<uint8_t>(i)}, 2};
  }
  auto before = [](const TokenSpelling& a, const TokenSpelling& b) {
    const auto first_a = static_cast<uint8_t>(a.text.text[0]);
    const auto first_b = static_cast<uint8_t>(b.text.text[0]);
    if (first_a != first_b) return first_a < first_b;
    return token_length(a.text) > token_length(b.text);
  };
  for (size_t i = 1; i < SPELLING_COUNT; ++i) {
    for (size_t j = i; j > 0 && before(spellings[j], spellings[j - 1]); --j) {
      const TokenSpelling moved = spellings[j];
      spellings[j] = spellings[j - 1];
      spellings[j - 1] = moved;
    }
  }
  return spellings;
}

constexpr std::array<TokenSpelling, SPELLING_COUNT> SPELLINGS = build_spellings();

// SPELLINGS[FIRST_SPELLING[c] .. FIRST_SPELLING[c + 1]) begin with c.
constexpr std::array<uint16_t, 257> build_first_spelling() {
  std::array<uint16_t, 257> first{};
  size_t at = 0;
  for (size_t c = 0; c < 256; ++c) {
    first[c] = static_cast<uint16_t>(at);
    while (at < SPELLING_COUNT && static_cast<uint8_t>(SPELLINGS[at].text.text[0]) == c) ++at;
  }
  first[256] = static_cast<uint16_t>(at);
  return first;
}

constexpr std::array<uint16_t, 257> FIRST_SPELLING = build_first_spelling();

constexpr bool same_text(const TokenText& a, const TokenText& b) {
  if (token_length(a) != token_length(b)) return false;
  for (size_t k = 0; k < token_length(a); ++k) {
    if (a.text[k] != b.text[k]) return false;
  }
  return true;
}

constexpr bool texts_are_distinct() {
  for (size_t i = 0; i < SPELLING_COUNT; ++i) {
    for (size_t j = i + 1; j < SPELLING_COUNT; ++j) {
      if (same_text(SPELLINGS[i].text, SPELLINGS[j].text)) return false;
    }
  }
  return true;
}

static_assert(FIRST_SPELLING[256] == SPELLING_COUNT, "every spelling is indexed");
static_assert(texts_are_distinct(), "no two tokens share a text, so a text has one token");

}  // namespace

std::span<const TokenSpelling> token_spellings_from(uint8_t first) {
  return std::span<const TokenSpelling>(SPELLINGS.data() + FIRST_SPELLING[first],
                                        SPELLINGS.data() + FIRST_SPELLING[first + 1]);
}

// The extern declarations in the header give these const arrays external linkage; without them
// they would be private to this source. Because constinit demands constant initialisation, static
// initialisers elsewhere can read them whatever the start-up order.
constinit const std::array<OneByteToken, ONE_BYTE_TOKEN_COUNT> ONE_BYTE_TOKENS =
    ONE_BYTE_TOKEN_LIST;
constinit const std::array<const char*, TWO_BYTE_TOKEN_COUNT> TWO_BYTE_TOKENS = TWO_BYTE_TOKEN_LIST;
// Built from the private list rather than from ONE_BYTE_TOKENS, which is const but not constexpr
// and so is not usable in the builder's constant evaluation.
constinit const std::array<TokenText, 256> ONE_BYTE_TOKEN_TABLE = build_one_byte_table();
constinit const std::array<TokenText, TWO_BYTE_TOKEN_COUNT> TWO_BYTE_TOKEN_TABLE =
    build_two_byte_table();
