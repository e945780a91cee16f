#include "ti85file/program_checker.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "ti85file/program_reader.h"
#include "ti85file/tokenizer.h"

namespace {

constexpr uint8_t T_IF = 0xD8;
constexpr uint8_t T_THEN = 0xD9;
constexpr uint8_t T_ELSE = 0xDA;
constexpr uint8_t T_WHILE = 0xDB;
constexpr uint8_t T_REPEAT = 0xDC;
constexpr uint8_t T_FOR = 0xDD;
constexpr uint8_t T_END = 0xDE;
constexpr uint8_t T_RETURN = 0xDF;
constexpr uint8_t T_STOP = 0xE3;
constexpr uint8_t T_IS_GREATER = 0xE4;
constexpr uint8_t T_DS_LESS = 0xE5;
constexpr uint8_t T_DISP = 0xE9;
constexpr uint8_t T_OUTPT = 0xEB;
constexpr uint8_t T_MENU = 0x4C;
constexpr uint8_t T_COLON = 0x6E;
constexpr uint8_t T_COMMA = 0x2F;
constexpr uint8_t T_NEGATE = 0xA1;
constexpr uint8_t T_OPEN = 0x10;
constexpr uint8_t OPENERS[] = {T_OPEN, 0x0C, 0x0E};  // ( [ {
constexpr uint8_t CLOSERS[] = {0x11, 0x0D, 0x0F};    // ) ] }

// The home screen: 8 rows of 21 characters.
constexpr long SCREEN_ROWS = 8;
constexpr long SCREEN_COLUMNS = 21;

enum class Kind { OTHER, IF, THEN, ELSE, END, FOR, WHILE, REPEAT, STOP, RETURN, GOTO, LABEL, SKIP };

using Items = std::span<const ProgramItem>;

Kind kind_of(const ProgramItem& first) {
  if (first.kind == ItemKind::LABEL) return Kind::LABEL;
  if (first.kind == ItemKind::GOTO) return Kind::GOTO;
  if (first.kind != ItemKind::TOKEN || first.token_length != 1) return Kind::OTHER;
  switch (first.token[0]) {
    case T_IF:
      return Kind::IF;
    case T_THEN:
      return Kind::THEN;
    case T_ELSE:
      return Kind::ELSE;
    case T_END:
      return Kind::END;
    case T_FOR:
      return Kind::FOR;
    case T_WHILE:
      return Kind::WHILE;
    case T_REPEAT:
      return Kind::REPEAT;
    case T_STOP:
      return Kind::STOP;
    case T_RETURN:
      return Kind::RETURN;
    case T_IS_GREATER:
    case T_DS_LESS:
      return Kind::SKIP;
    default:
      return Kind::OTHER;
  }
}

bool opens(const ProgramItem& item) {
  return std::any_of(std::begin(OPENERS), std::end(OPENERS),
                     [&](uint8_t byte) { return is_token(item, byte); });
}
bool closes(const ProgramItem& item) {
  return std::any_of(std::begin(CLOSERS), std::end(CLOSERS),
                     [&](uint8_t byte) { return is_token(item, byte); });
}

// The arguments after an opening "(": split at the commas outside inner
// brackets, up to the closing ")" or the end of the command (the calculator
// lets the ")" be left off).
std::vector<Items> arguments(Items after_open) {
  std::vector<Items> found;
  int depth = 0;
  size_t begin = 0;
  size_t i = 0;
  for (; i < after_open.size(); ++i) {
    const ProgramItem& item = after_open[i];
    if (opens(item)) {
      ++depth;
    } else if (closes(item)) {
      if (depth == 0) break;
      --depth;
    } else if (depth == 0 && is_token(item, T_COMMA)) {
      found.push_back(after_open.subspan(begin, i - begin));
      begin = i + 1;
    }
  }
  if (i > begin || !found.empty()) found.push_back(after_open.subspan(begin, i - begin));
  return found;
}

// A literal whole number, perhaps negated: the value, or none.
std::optional<long> literal_number(std::span<const uint8_t> text, Items argument) {
  bool negative = false;
  if (!argument.empty() && is_token(argument[0], T_NEGATE)) {
    negative = true;
    argument = argument.subspan(1);
  }
  if (argument.size() != 1 || argument[0].kind != ItemKind::NUMBER) return std::nullopt;
  const ProgramItem& number = argument[0];
  if (number.text_length == 0 || number.text_length > 6) return std::nullopt;
  long value = 0;
  for (const uint8_t c : text.subspan(number.text_start, number.text_length)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

bool single(Items argument, ItemKind kind) {
  return argument.size() == 1 && argument[0].kind == kind;
}

struct Block {
  Kind kind;
  const ProgramItem* opener;
};

struct LabelUse {
  const ProgramItem* item;
  size_t offset;  // of the label's name
  std::span<const uint8_t> name;
};

struct Checker {
  std::span<const uint8_t> text;
  ProgramCheck result;
  std::vector<LabelUse> labels;
  std::vector<LabelUse> references;

  std::span<const uint8_t> own_text(const ProgramItem& item) const {
    return text.subspan(item.text_start, item.text_length);
  }

  void report(const ProgramItem& item, size_t offset, ProgramMessage message,
              std::span<const uint8_t> subject = {}) {
    CheckFinding finding;
    finding.line = item.line;
    finding.column = column_of(item, offset);
    finding.message = message;
    finding.severity = program_message(message).severity;
    finding.subject.assign(subject.begin(), subject.end());
    (finding.severity == Severity::ERROR ? result.errors : result.warnings) += 1;
    result.findings.push_back(std::move(finding));
  }

  void report_words(const ProgramItem& item, size_t offset, ProgramMessage message,
                    std::string_view subject) {
    report(
        item, offset, message,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(subject.data()), subject.size()));
  }

  void check_text_width(const ProgramItem& string, long first_column) {
    if (first_column + static_cast<long>(string.text_length) - 1 > SCREEN_COLUMNS) {
      report(string, string.start, ProgramMessage::TEXT_PAST_EDGE);
    }
  }

  void check_disp(Items command) {
    for (const Items argument : arguments(command.subspan(1))) {
      if (single(argument, ItemKind::STRING)) check_text_width(argument[0], 1);
    }
  }

  void check_outpt(Items command) {
    if (command.size() < 2 || !is_token(command[1], T_OPEN)) return;
    const std::vector<Items> args = arguments(command.subspan(2));
    long column = 1;
    if (args.size() > 0) {
      const std::optional<long> row = literal_number(text, args[0]);
      if (row && (*row < 1 || *row > SCREEN_ROWS)) {
        report(args[0][0], args[0][0].start, ProgramMessage::OUTPT_ROW, number_words(args[0]));
      }
    }
    if (args.size() > 1) {
      const std::optional<long> given = literal_number(text, args[1]);
      if (given && (*given < 1 || *given > SCREEN_COLUMNS)) {
        report(args[1][0], args[1][0].start, ProgramMessage::OUTPT_COLUMN, number_words(args[1]));
      } else if (given) {
        column = *given;
      }
    }
    if (args.size() > 2 && single(args[2], ItemKind::STRING)) check_text_width(args[2][0], column);
  }

  // The number as written, with its negation sign.
  std::span<const uint8_t> number_words(Items argument) const {
    const size_t start = argument.front().start;
    return text.subspan(start, argument.back().end - start);
  }

  void check_menu(Items command) {
    if (command.size() < 2 || !is_token(command[1], T_OPEN)) return;
    const std::vector<Items> args = arguments(command.subspan(2));
    bool sound = !args.empty() && args.size() % 3 == 0;
    for (size_t i = 0; sound && i < args.size(); i += 3) {
      const Items number = args[i], title = args[i + 1], label = args[i + 2];
      sound = !number.empty() && !single(number, ItemKind::STRING) &&
              (single(title, ItemKind::STRING) || single(title, ItemKind::NAME)) &&
              single(label, ItemKind::NAME);
    }
    if (!sound) {
      report(command[0], command[0].start, ProgramMessage::MENU_ARGUMENTS);
      return;
    }
    for (size_t i = 2; i < args.size(); i += 3) {
      const ProgramItem& label = args[i][0];
      references.push_back({&label, label.text_start, own_text(label)});
    }
  }

  void check_commands(const std::vector<Items>& commands);
  void check_labels();
};

void Checker::check_commands(const std::vector<Items>& commands) {
  std::vector<Block> blocks;
  Kind previous = Kind::OTHER;
  const ProgramItem* previous_first = nullptr;
  bool reachable = true;
  bool told_unreachable = false;
  std::string_view stopped_by;

  for (const Items command : commands) {
    const ProgramItem& first = command[0];
    const Kind kind = kind_of(first);
    // What the command before makes conditional: the command after an If
    // (unless it is Then), IS>( or DS<(.
    const bool conditional = previous == Kind::IF || previous == Kind::SKIP;

    if (kind == Kind::LABEL || kind == Kind::ELSE || kind == Kind::END) {
      reachable = true;
    } else if (!reachable && !told_unreachable) {
      report_words(first, first.start, ProgramMessage::UNREACHABLE, stopped_by);
      told_unreachable = true;
    }

    switch (kind) {
      case Kind::THEN:
        // A Then out of place still opens a block, so that its End is not
        // reported as well.
        if (previous != Kind::IF) report(first, first.start, ProgramMessage::THEN_NOT_AFTER_IF);
        blocks.push_back({Kind::IF, previous == Kind::IF ? previous_first : &first});
        break;
      case Kind::ELSE:
        if (blocks.empty() || blocks.back().kind != Kind::IF) {
          report(first, first.start, ProgramMessage::ELSE_OUTSIDE_IF);
        }
        break;
      case Kind::END:
        if (blocks.empty()) {
          report(first, first.start, ProgramMessage::END_WITHOUT_BLOCK);
        } else {
          blocks.pop_back();
        }
        break;
      case Kind::FOR:
      case Kind::WHILE:
      case Kind::REPEAT:
        blocks.push_back({kind, &first});
        break;
      case Kind::STOP:
      case Kind::RETURN:
      case Kind::GOTO:
        if (!conditional) {
          reachable = false;
          told_unreachable = false;
          stopped_by = kind == Kind::STOP ? "Stop" : kind == Kind::RETURN ? "Return" : "Goto";
        }
        break;
      default:
        break;
    }

    // Then in the middle of a command ("If A Then") is not right after an If.
    for (const ProgramItem& item : command.subspan(1)) {
      if (is_token(item, T_THEN)) report(item, item.start, ProgramMessage::THEN_NOT_AFTER_IF);
    }
    if (is_token(first, T_DISP)) check_disp(command);
    if (is_token(first, T_OUTPT)) check_outpt(command);
    if (is_token(first, T_MENU)) check_menu(command);

    previous = kind;
    previous_first = &first;
  }

  if (previous == Kind::IF) report(*previous_first, previous_first->start, ProgramMessage::IF_LAST);
  for (const Block& block : blocks) {
    const std::string_view opener = block.kind == Kind::IF      ? "If"
                                    : block.kind == Kind::FOR   ? "For("
                                    : block.kind == Kind::WHILE ? "While"
                                                                : "Repeat";
    report_words(*block.opener, block.opener->start, ProgramMessage::BLOCK_NOT_CLOSED, opener);
  }
}

void Checker::check_labels() {
  auto key = [](std::span<const uint8_t> name) { return std::string(name.begin(), name.end()); };
  std::set<std::string> defined, used;
  for (const LabelUse& use : references) used.insert(key(use.name));
  for (const LabelUse& label : labels) {
    if (!defined.insert(key(label.name)).second) {
      report(*label.item, label.offset, ProgramMessage::LABEL_TWICE, label.name);
    } else if (!used.count(key(label.name))) {
      report(*label.item, label.offset, ProgramMessage::LABEL_UNUSED, label.name);
    }
  }
  for (const LabelUse& use : references) {
    if (!defined.count(key(use.name)))
      report(*use.item, use.offset, ProgramMessage::NO_LABEL, use.name);
  }
}

}  // namespace

ProgramCheck check_program(std::span<const uint8_t> text) {
  std::vector<ProgramItem> items;
  ProgramReader reader{text};
  ProgramItem item;
  while (read_item(reader, item)) items.push_back(item);

  Checker checker{text, {}, {}, {}};
  for (const ProgramItem& read : items) {
    const ItemFault fault = item_fault(read);
    if (fault.message != ProgramMessage::NONE) {
      checker.report(read, fault.subject_start, fault.message,
                     text.subspan(fault.subject_start, fault.subject_length));
    }
    if (read.kind == ItemKind::LABEL) {
      checker.labels.push_back({&read, read.text_start, checker.own_text(read)});
    } else if (read.kind == ItemKind::GOTO) {
      checker.references.push_back({&read, read.text_start, checker.own_text(read)});
    }
  }

  // Commands: the items between line ends and colons; empty ones are skipped.
  std::vector<Items> commands;
  const Items all(items);
  size_t begin = 0;
  for (size_t i = 0; i <= items.size(); ++i) {
    if (i < items.size() && items[i].kind != ItemKind::LINE_END && !is_token(items[i], T_COLON)) {
      continue;
    }
    if (i > begin) commands.push_back(all.subspan(begin, i - begin));
    begin = i + 1;
  }
  checker.check_commands(commands);
  checker.check_labels();

  ProgramCheck& result = checker.result;
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const CheckFinding& a, const CheckFinding& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  result.text_size = size_on_calculator(text.size() + 1);
  const std::optional<size_t> tokens = token_form_length(text);
  if (tokens) result.token_size = size_on_calculator(*tokens);
  return result;
}
