#include "ti85file/program_reader.h"

#include "ti85file/detokenizer.h"
#include "ti85file/token_tables.h"

// What real calculators' backups do not tell, and what is chosen here:
// - names: letters, the accented letters (8Ah-B5h), the Greek letters but π
//   (BBh-CAh; π is a token) and x̄ ȳ (CBh, CCh) start one, digits continue
//   it; subscripts, primes and other characters are in no name;
// - numbers: digits, the point, the exponent mark ᴇ, the bold hex digits
//   (0Ah-0Fh) and a base suffix (01h-04h) closing it; the negation sign right
//   after ᴇ belongs to the number (1ᴇ⁻3 is one number);
// - a string ends at its closing quote or at the end of the line.

namespace {

constexpr uint8_t NEWLINE = 0xD6;
constexpr uint8_t QUOTE = '"';
constexpr uint8_t COLON = ':';
constexpr uint8_t EXPONENT = 0x1B;
constexpr uint8_t NEGATION = 0x1A;

bool is_digit(uint8_t c) {
  return c >= '0' && c <= '9';
}

bool is_number_start(uint8_t c) {
  return is_digit(c) || c == '.' || c == EXPONENT || (c >= 0x0A && c <= 0x0F);
}

bool is_base_suffix(uint8_t c) {
  return c >= 0x01 && c <= 0x04;
}

// Characters of names and numbers as the calculator reads them.
bool is_name_start(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= 0x8A && c <= 0xB5) return true;     // accented letters, Ç ç Ñ ñ
  return c >= 0xBB && c <= 0xCC && c != 0xC4;  // Greek but π, x̄ ȳ
}

bool is_name_character(uint8_t c) {
  return is_name_start(c) || is_digit(c);
}

size_t name_run(std::span<const uint8_t> text, size_t at) {
  if (at >= text.size() || !is_name_start(text[at])) return 0;
  size_t end = at + 1;
  while (end < text.size() && is_name_character(text[end])) ++end;
  return end - at;
}

size_t number_run(std::span<const uint8_t> text, size_t at) {
  size_t end = at;
  while (end < text.size()) {
    const uint8_t c = text[end];
    if (is_number_start(c)) {
      ++end;
    } else if (c == NEGATION && end > at && text[end - 1] == EXPONENT) {
      ++end;
    } else if (is_base_suffix(c) && end > at) {
      ++end;
      break;
    } else {
      break;
    }
  }
  return end - at;
}

struct TokenMatch {
  const TokenSpelling* spelling = nullptr;
  size_t length = 0;  // of the text matched
};

// The longest token text at `at`; a text ending in a space also matches
// without it where no name continues.
TokenMatch longest_token(std::span<const uint8_t> text, size_t at) {
  TokenMatch best;
  bool best_whole = false;
  const size_t room = text.size() - at;
  for (const TokenSpelling& spelling : token_spellings_from(text[at])) {
    const size_t length = token_length(spelling.text);
    if (length < best.length) break;  // longest first: nothing longer follows
    size_t same = 0;
    while (same < length && same < room &&
           static_cast<uint8_t>(spelling.text.text[same]) == text[at + same]) {
      ++same;
    }
    size_t matched = 0;
    bool whole = false;
    if (same == length) {
      matched = length;
      whole = true;
    } else if (same == length - 1 && length > 1 && spelling.text.text[length - 1] == ' ' &&
               (at + same == text.size() || !is_name_character(text[at + same]))) {
      matched = length - 1;
    }
    if (matched == 0) continue;
    if (matched > best.length || (matched == best.length && whole && !best_whole)) {
      best = {&spelling, matched};
      best_whole = whole;
    }
  }
  return best;
}

// A unit conversion at `at`: a name, ▸ and a second name, where no longer
// token starts at the first name (li▸vc ) and the ▸ with what follows it is
// not itself a token (ft▸Dec is ft and ▸Dec).
bool conversion_at(std::span<const uint8_t> text, size_t at, size_t* first, size_t* second) {
  const size_t from = name_run(text, at);
  if (from == 0 || longest_token(text, at).length > from) return false;
  const size_t arrow = at + from;
  if (arrow >= text.size() || text[arrow] != TI_CONVERSION_ARROW) return false;
  const size_t to = name_run(text, arrow + 1);
  if (to == 0 || longest_token(text, arrow).length == 1 + to) return false;
  *first = from;
  *second = to;
  return true;
}

void set_token(ProgramItem& item, const TokenSpelling& spelling) {
  item.kind = ItemKind::TOKEN;
  item.token[0] = spelling.bytes[0];
  item.token[1] = spelling.bytes[1];
  item.token_length = spelling.byte_count;
}

// Lbl and Goto take the rest of the command as the label's name; spaces
// around it are separators, as no name holds them at its ends.
void read_label(std::span<const uint8_t> text, ProgramItem& item) {
  item.kind = item.token[0] == TOKEN_LABEL ? ItemKind::LABEL : ItemKind::GOTO;
  size_t start = item.end;
  while (start < text.size() && text[start] == ' ') ++start;
  size_t end = start;
  while (end < text.size() && text[end] != COLON && text[end] != NEWLINE && text[end] != 0) ++end;
  while (end > start && text[end - 1] == ' ') --end;
  item.text_start = start;
  item.text_length = end - start;
  item.end = end;
}

}  // namespace

bool read_item(ProgramReader& reader, ProgramItem& item) {
  const std::span<const uint8_t> text = reader.text;
  while (reader.at < text.size()) {
    const size_t at = reader.at;
    const uint8_t c = text[at];
    item = ProgramItem{};
    item.start = at;
    item.line = reader.line;
    item.line_start = reader.line_start;

    if (c == NEWLINE) {
      item.kind = ItemKind::LINE_END;
      item.end = at + 1;
      reader.at = item.end;
      ++reader.line;
      reader.line_start = reader.at;
      return true;
    }
    if (c == QUOTE) {
      size_t end = at + 1;
      while (end < text.size() && text[end] != QUOTE && text[end] != NEWLINE && text[end] != 0) {
        ++end;
      }
      item.kind = ItemKind::STRING;
      item.text_start = at + 1;
      item.text_length = end - (at + 1);
      item.closed = end < text.size() && text[end] == QUOTE;
      item.end = item.closed ? end + 1 : end;
      reader.at = item.end;
      return true;
    }

    size_t first = 0, second = 0;
    const TokenMatch token = longest_token(text, at);
    const size_t name = name_run(text, at);
    // The conversion's space is the detokenizer's own; without it the
    // conversion is read as well (the calculator's text form may lack it).
    const size_t conversion_from = c == ' ' ? at + 1 : at;
    if (token.length > name) {
      set_token(item, *token.spelling);
      item.end = at + token.length;
    } else if ((c == ' ' || name > 0) && conversion_at(text, conversion_from, &first, &second)) {
      item.kind = ItemKind::CONVERSION;
    } else if (c == ' ') {
      ++reader.at;  // a separator
      continue;
    } else if (name > 0 && token.length == name) {
      set_token(item, *token.spelling);  // as long as the name: the command
      item.end = at + token.length;
    } else if (name > 0) {
      item.kind = ItemKind::NAME;
    } else if (is_number_start(c)) {
      item.kind = ItemKind::NUMBER;
    } else {
      item.kind = ItemKind::NO_TOKEN;
    }

    switch (item.kind) {
      case ItemKind::TOKEN:
        if (item.token_length == 1 &&
            (item.token[0] == TOKEN_LABEL || item.token[0] == TOKEN_GOTO)) {
          read_label(text, item);
        }
        break;
      case ItemKind::CONVERSION:
        item.text_start = conversion_from;
        item.text_length = first;
        item.second_start = conversion_from + first + 1;
        item.second_length = second;
        item.end = item.second_start + second;
        break;
      case ItemKind::NAME:
        item.text_start = at;
        item.text_length = name;
        item.end = at + name;
        break;
      case ItemKind::NUMBER:
        item.text_start = at;
        item.text_length = number_run(text, at);
        item.end = at + item.text_length;
        break;
      case ItemKind::NO_TOKEN: {
        // ▸ with the letters after it reads as one word ("▸Foo").
        const size_t word = c == TI_CONVERSION_ARROW ? 1 + name_run(text, at + 1) : 1;
        item.text_start = at;
        item.text_length = word;
        item.end = at + word;
        break;
      }
      default:
        break;
    }
    reader.at = item.end;
    return true;
  }
  return false;
}

ItemFault item_fault(const ProgramItem& item) {
  switch (item.kind) {
    case ItemKind::NO_TOKEN:
      return {ProgramMessage::NO_TOKEN, item.text_start, item.text_length};
    case ItemKind::NAME:
    case ItemKind::LABEL:
    case ItemKind::GOTO:
      if (item.text_length > MAX_NAME_LENGTH) {
        return {ProgramMessage::NAME_TOO_LONG, item.text_start, item.text_length};
      }
      break;
    case ItemKind::CONVERSION:
      if (item.text_length > MAX_NAME_LENGTH) {
        return {ProgramMessage::NAME_TOO_LONG, item.text_start, item.text_length};
      }
      if (item.second_length > MAX_NAME_LENGTH) {
        return {ProgramMessage::NAME_TOO_LONG, item.second_start, item.second_length};
      }
      break;
    default:
      break;
  }
  return {};
}
