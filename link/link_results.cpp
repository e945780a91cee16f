/*
 * Expands the shared result list into a table that is searched at run time, so a code's number and
 * its text come from one row, and a code listed twice stops the build.
 */
#include "link/link_results.h"

namespace {

struct LinkResult {
  int code;
  const char* receive_message;
};

constexpr LinkResult kLinkResults[] = {
#define LINK_RESULT_ROW(name, code, message) {code, message},
    LINK_RESULT_LIST(LINK_RESULT_ROW)
#undef LINK_RESULT_ROW
};

constexpr bool codes_unique() {
  for (const LinkResult& a : kLinkResults) {
    int seen = 0;
    for (const LinkResult& b : kLinkResults) seen += a.code == b.code;
    if (seen != 1) return false;
  }
  return true;
}
static_assert(codes_unique(), "every link result code is listed once");

constexpr const char* kTransmissionError = "Transmission Error\nPlease Check TI-85";

const LinkResult* find(int result) {
  for (const LinkResult& entry : kLinkResults) {
    if (entry.code == result) return &entry;
  }
  return nullptr;
}

}  // namespace

// A code not in the table and a row whose text is nullptr both give the generic text.
const char* link_receive_message(int result) {
  const LinkResult* entry = find(result);
  return entry && entry->receive_message ? entry->receive_message : kTransmissionError;
}
