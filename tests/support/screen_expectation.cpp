#include "tests/support/screen_expectation.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/windows.h"

namespace {

struct ExpectedCell {
  std::string text;                  // one character, UTF-8
  std::optional<std::uint8_t> attr;  // checked when set
  bool cursor = false;
};

// The lead byte alone gives the length: 0x41 takes 1 byte, 0xC3 takes 2, 0xE2 takes 3.
// Continuation bytes are not checked, so the text has to be valid UTF-8 for the columns to line
// up.
std::vector<std::string> utf8_characters(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// One expectation row; false with *why when it is malformed.
bool parse_row(std::string_view line, const ScreenExpectation& e, std::vector<ExpectedCell>* row,
               std::string* why) {
  if (line.empty() || line.back() != '|') {
    *why = "a row of the expectation does not end in '|': " + std::string(line);
    return false;
  }
  line.remove_suffix(1);
  const std::vector<std::string> chars = utf8_characters(line);
  std::optional<std::uint8_t> attr;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string& c = chars[i];
    // A brace can open a run only when there is a legend and no run is open; otherwise it is a
    // character to match.
    if (!e.legend.empty() && !attr && c == "{") {
      std::size_t j = i + 1;
      int key = 0;
      while (j < chars.size() && chars[j].size() == 1 && std::isdigit(chars[j][0])) {
        key = key * 10 + (chars[j][0] - '0');
        ++j;
      }
      // In {12:ab} the digits give 12 and i moves to the colon, which the loop then steps past to
      // reach a. Without a digit or the colon, as in {x, the brace becomes a plain cell.
      if (j > i + 1 && j < chars.size() && chars[j] == ":") {
        const auto found = e.legend.find(key);
        if (found == e.legend.end()) {
          *why = "attribute " + std::to_string(key) + " is not in the legend";
          return false;
        }
        attr = found->second;
        i = j;
        continue;
      }
    }
    if (attr && c == "}") {
      attr.reset();
      continue;
    }
    ExpectedCell cell{c, attr, e.cursor_marked && c == "^"};
    row->push_back(cell);
  }
  return true;
}

// Cells lie row after row: with 80 columns, row 2 column 5 is index 165. Both arguments must
// already be on the screen.
std::uint8_t attr_at(int row, int col) {
  return screen_cells()[static_cast<std::size_t>(row) * screen_cols() + col].attr;
}

// The screen's rows first..last in the same notation (with the legend's
// attributes marked), for messages and for writing new expectations.
std::string screen_block(int first, int last, const AttributeLegend& legend) {
  // emplace keeps the first entry, so when two keys share an attribute the lower key is written.
  std::map<std::uint8_t, int> key_of;
  for (const auto& [key, attr] : legend) key_of.emplace(attr, key);
  std::string out;
  for (int row = first; row <= last && row < screen_rows(); ++row) {
    const std::vector<std::string> chars = utf8_characters(screen_row_text(row));
    int open = -1;
    for (int col = 0; col < static_cast<int>(chars.size()); ++col) {
      const auto found = key_of.find(attr_at(row, col));
      const int key = found == key_of.end() ? -1 : found->second;
      // Braces are written only where the key changes, and -1 stands for an attribute the legend
      // lacks: keys 1, 1, -1 over abc give {1:ab}c.
      if (key != open) {
        if (open >= 0) out += '}';
        if (key >= 0) out += "{" + std::to_string(key) + ":";
        open = key;
      }
      out += chars[static_cast<std::size_t>(col)];
    }
    if (open >= 0) out += '}';
    out += "|\n";
  }
  return out;
}

}  // namespace

::testing::AssertionResult screen_shows(Point at, std::string_view block,
                                        const ScreenExpectation& expectation) {
  std::vector<std::vector<ExpectedCell>> rows;
  while (!block.empty()) {
    const std::size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view{} : block.substr(end + 1);
    // Skipped lines add nothing to rows, so the first drawn row still lands on at.row.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::vector<ExpectedCell> row;
    std::string why;
    if (!parse_row(line, expectation, &row, &why)) return ::testing::AssertionFailure() << why;
    rows.push_back(std::move(row));
  }
  Point cursor;
  bool visible = false, insert = false;
  screen_cursor(&cursor, &visible, &insert);
  std::string faults;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = at.row + static_cast<int>(r);
    if (row < 0 || row >= screen_rows()) {
      faults += "row " + std::to_string(row) + " is off the screen\n";
      continue;
    }
    const std::vector<std::string> shown = utf8_characters(screen_row_text(row));
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const ExpectedCell& want = rows[r][c];
      const int col = at.col + static_cast<int>(c);
      const std::string where = "row " + std::to_string(row) + " column " + std::to_string(col);
      if (col < 0 || col >= static_cast<int>(shown.size())) {
        faults += where + " is off the screen\n";
        continue;
      }
      if (want.cursor) {
        if (!visible || cursor != Point{col, row}) {
          faults += "the cursor is not at " + where + " but " +
                    (visible ? "at row " + std::to_string(cursor.row) + " column " +
                                   std::to_string(cursor.col)
                             : std::string("hidden")) +
                    "\n";
        }
      } else if (shown[static_cast<std::size_t>(col)] != want.text) {
        faults += where + " shows \"" + shown[static_cast<std::size_t>(col)] + "\", not \"" +
                  want.text + "\"\n";
      }
      // A cursor cell comes here too, so ^ inside braces also has its attribute checked.
      if (want.attr && attr_at(row, col) != *want.attr) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " has attribute %02X, not %02X\n", attr_at(row, col),
                      *want.attr);
        faults += where + buffer;
      }
    }
  }
  if (faults.empty()) return ::testing::AssertionSuccess();
  const int last = at.row + static_cast<int>(rows.size()) - 1;
  return ::testing::AssertionFailure()
         << faults << "the screen shows (rows " << at.row << " to " << last << "):\n"
         << screen_block(at.row, last, expectation.legend);
}
