#include "ti85file/program_messages.h"

#include <array>

namespace {

constexpr ProgramMessageEntry MESSAGES[] = {
    {ProgramMessage::NONE, Severity::ERROR, "", ""},
    {ProgramMessage::NO_TOKEN, Severity::ERROR, "'{}' has no token", "CheckNoToken"},
    {ProgramMessage::NAME_TOO_LONG, Severity::ERROR, "the name '{}' is longer than 8 characters",
     "CheckNameTooLong"},
    {ProgramMessage::SPACE_NOT_KEPT, Severity::ERROR, "the token form keeps no space here",
     "TokensSpaceNotKept"},
    {ProgramMessage::SPACE_ADDED, Severity::ERROR, "the token form reads back with a space here",
     "TokensSpaceAdded"},
    {ProgramMessage::STRING_NOT_CLOSED, Severity::ERROR,
     "the string has no closing quote, which the token form adds", "TokensStringNotClosed"},
    {ProgramMessage::TEXT_CHANGES, Severity::ERROR, "the token form reads back differently here",
     "TokensTextChanges"},
    {ProgramMessage::TOKEN_FORM_TOO_BIG, Severity::ERROR,
     "the token form is too big for a program file", "TokensTooBig"},
    {ProgramMessage::NO_LABEL, Severity::ERROR, "there is no Lbl {} in the program",
     "CheckNoLabel"},
    {ProgramMessage::END_WITHOUT_BLOCK, Severity::ERROR,
     "End without an open If-Then, For(, While or Repeat", "CheckEndWithoutBlock"},
    {ProgramMessage::BLOCK_NOT_CLOSED, Severity::ERROR, "{} is not closed by an End",
     "CheckBlockNotClosed"},
    {ProgramMessage::ELSE_OUTSIDE_IF, Severity::ERROR, "Else outside an If-Then",
     "CheckElseOutsideIf"},
    {ProgramMessage::THEN_NOT_AFTER_IF, Severity::ERROR,
     "Then is not the command right after an If", "CheckThenNotAfterIf"},
    {ProgramMessage::IF_LAST, Severity::ERROR, "If is the program's last command", "CheckIfLast"},
    {ProgramMessage::OUTPT_ROW, Severity::ERROR, "Outpt( row {} is outside 1 to 8",
     "CheckOutptPlace"},
    {ProgramMessage::OUTPT_COLUMN, Severity::ERROR, "Outpt( column {} is outside 1 to 21",
     "CheckOutptPlace"},
    {ProgramMessage::MENU_ARGUMENTS, Severity::ERROR,
     "Menu( takes triples of item number, text and label", "CheckMenuArguments"},
    {ProgramMessage::LABEL_TWICE, Severity::WARNING,
     "Lbl {} is defined twice; the calculator goes to the first", "CheckLabelTwice"},
    {ProgramMessage::LABEL_UNUSED, Severity::WARNING, "nothing goes to Lbl {}", "CheckLabelUnused"},
    {ProgramMessage::TEXT_PAST_EDGE, Severity::WARNING,
     "the text runs past column 21 of the home screen", "CheckTextPastEdge"},
    {ProgramMessage::UNREACHABLE, Severity::WARNING, "no label reaches this line after {}",
     "CheckUnreachable"},
};

constexpr bool listed_in_order() {
  for (size_t i = 0; i < std::size(MESSAGES); ++i) {
    if (static_cast<size_t>(MESSAGES[i].code) != i) return false;
  }
  return true;
}
static_assert(listed_in_order(), "messages are listed once each, in the order of their codes");
static_assert(std::size(MESSAGES) == static_cast<size_t>(ProgramMessage::UNREACHABLE) + 1,
              "every message has an entry");

}  // namespace

const ProgramMessageEntry& program_message(ProgramMessage code) {
  const auto index = static_cast<size_t>(code);
  return index < std::size(MESSAGES) ? MESSAGES[index] : MESSAGES[0];
}

std::string program_message_text(ProgramMessage code, std::string_view subject) {
  std::string text = program_message(code).text;
  const size_t at = text.find("{}");
  if (at != std::string::npos) text.replace(at, 2, subject);
  return text;
}

std::string placed_message_text(size_t line, size_t column, ProgramMessage code,
                                std::string_view subject) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
         program_message_text(code, subject);
}
