#include "ti85file/tokenizer.h"

#include <vector>

#include "ti85file/detokenizer.h"
#include "ti85file/program_reader.h"

namespace {

constexpr uint8_t TOKEN_NEWLINE = 0x6F;
constexpr uint8_t NEWLINE = 0xD6;

// Bounded output that keeps counting once it is full.
struct TokenOutput {
  uint8_t* out;
  size_t capacity;
  size_t count = 0;

  void put(uint8_t byte) {
    if (count < capacity) out[count] = byte;
    ++count;
  }
  void put(std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes) put(byte);
  }
};

void put_name(std::span<const uint8_t> name, TokenOutput& out) {
  if (name.size() == 1 && (name[0] == 'x' || name[0] == 'y')) {
    out.put(TOKEN_NAME_WITH_LENGTH);
    out.put(1);
  } else {
    out.put(static_cast<uint8_t>(TOKEN_NAME_WITH_LENGTH + name.size()));
  }
  out.put(name);
}

void put_item(std::span<const uint8_t> text, const ProgramItem& item, TokenOutput& out) {
  const std::span<const uint8_t> own = text.subspan(item.text_start, item.text_length);
  switch (item.kind) {
    case ItemKind::TOKEN:
      out.put(std::span<const uint8_t>(item.token, item.token_length));
      break;
    case ItemKind::NAME:
      put_name(own, out);
      break;
    case ItemKind::NUMBER:
    case ItemKind::STRING:
      out.put(item.kind == ItemKind::NUMBER ? TOKEN_NUMBER : TOKEN_STRING);
      out.put(own);
      out.put(0x00);
      break;
    case ItemKind::LABEL:
      out.put(TOKEN_LABEL);
      out.put(own);
      out.put(0x00);
      break;
    case ItemKind::GOTO:
      out.put(TOKEN_GOTO);
      out.put(0x00);  // the calculator's cache of where the label is
      out.put(0x00);
      out.put(own);
      out.put(0x00);
      break;
    case ItemKind::CONVERSION:
      // The unit converted from is a short name even when it is x or y: the
      // detokenizer writes ▸ only after a short name.
      out.put(TOKEN_CONVERSION);
      out.put(static_cast<uint8_t>(TOKEN_NAME_WITH_LENGTH + own.size()));
      out.put(own);
      put_name(text.subspan(item.second_start, item.second_length), out);
      break;
    case ItemKind::LINE_END:
      out.put(TOKEN_NEWLINE);
      break;
    case ItemKind::NO_TOKEN:
      break;
  }
}

struct Written {
  Tokenized result;
  size_t count = 0;
};

// Every item into out; stops at the first item without a token form. Only
// counting, a form longer than capacity is no fault.
Written write_tokens(std::span<const uint8_t> text, uint8_t* out, size_t capacity, bool counting) {
  TokenOutput output{out, capacity};
  ProgramReader reader{text};
  ProgramItem item;
  Written written;
  while (read_item(reader, item)) {
    const ItemFault fault = item_fault(item);
    if (fault.message != ProgramMessage::NONE) {
      written.result.fault = fault.message;
      written.result.line = item.line;
      written.result.column = column_of(item, fault.subject_start);
      written.result.subject_start = fault.subject_start;
      written.result.subject_length = fault.subject_length;
      return written;
    }
    put_item(text, item, output);
    if (output.count > capacity && !counting && written.result.fault == ProgramMessage::NONE) {
      written.result.fault = ProgramMessage::TOKEN_FORM_TOO_BIG;
      written.result.line = item.line;
      written.result.column = column_of(item, item.start);
    }
  }
  written.count = output.count;
  return written;
}

// Line and column (from 1) of an offset in the text.
void place_of(std::span<const uint8_t> text, size_t offset, Tokenized& result) {
  size_t line = 1, line_start = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == NEWLINE) {
      ++line;
      line_start = i + 1;
    }
  }
  result.line = line;
  result.column = offset - line_start + 1;
}

}  // namespace

Tokenized tokenize(std::span<const uint8_t> text, uint8_t* out, size_t capacity) {
  Written written = write_tokens(text, out, capacity, false);
  if (written.result.fault != ProgramMessage::NONE) return written.result;

  // The token form must read back as the same text; where it would not, the
  // first difference says why. One byte more than the text shows a longer
  // reading.
  std::vector<uint8_t> back(text.size() + 1);
  const size_t back_length = detokenize(out, out + written.count, back.data(), back.size());
  size_t same = 0;
  while (same < text.size() && same < back_length && text[same] == back[same]) ++same;
  if (same == text.size() && same == back_length) {
    written.result.length = written.count;
    return written.result;
  }
  Tokenized refused;
  if (same < text.size() && text[same] == ' ') {
    refused.fault = ProgramMessage::SPACE_NOT_KEPT;
  } else if (same < back_length && back[same] == ' ') {
    refused.fault = ProgramMessage::SPACE_ADDED;
  } else if (same < back_length && back[same] == '"') {
    refused.fault = ProgramMessage::STRING_NOT_CLOSED;
  } else {
    refused.fault = ProgramMessage::TEXT_CHANGES;
  }
  place_of(text, same, refused);
  return refused;
}

std::optional<size_t> token_form_length(std::span<const uint8_t> text) {
  const Written written = write_tokens(text, nullptr, 0, true);
  if (written.result.fault != ProgramMessage::NONE) return std::nullopt;
  return written.count;
}
