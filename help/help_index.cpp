// The topic index built at start-up, topic lookup and the kit's topic source.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "environment/data_file_search.h"
#include "help/help_file.h"
#include "help/help_reader.h"
#include "platform/kit/help.h"

namespace fs = std::filesystem;

namespace {

std::vector<HelpIndexEntry> topics;

bool starts_with(const char* line, std::string_view prefix) {
  return std::strncmp(line, prefix.data(), prefix.size()) == 0;
}

bool is_header(const char* line) {
  return line[0] == '<';
}

// The name of "[<<]<name>" or "[>>]<name>": between the first '<' after the
// four marker characters and the next '>'; empty when either is missing.
std::string link_name(const char* line) {
  const char* open = std::strchr(line + 4, '<');
  if (open == nullptr) return {};
  const char* close = std::strchr(open + 1, '>');
  if (close == nullptr) return {};
  return std::string(open + 1, close);
}

// Chooses the help file: per directory the compressed file, else the text file.
bool choose_help_file(const std::vector<fs::path>& roots) {
  const fs::path found = find_data_file({HELP_FILE_NAME, HELP_TEXT_FILE_NAME}, roots);
  if (found.empty()) {
    forget_help_file();
    return false;
  }
  // Opened again for every topic: a name found in the current directory
  // must not depend on it later.
  std::error_code error;
  const fs::path absolute = fs::absolute(found, error).lexically_normal();
  set_help_file((error ? found : absolute).string(), found.filename() == HELP_FILE_NAME);
  return true;
}

// Reads the topics of the open file; `line` holds the first header line.
void build_index(char* line) {
  bool have = true;
  while (have && is_header(line) && !starts_with(line, "<end>")) {
    const char* close = std::strchr(line + 1, '>');
    if (close == nullptr) {
      // No name: no entry, and its lines belong to no topic.
      do {
        have = read_help_line(line);
      } while (have && !is_header(line));
      continue;
    }
    HelpIndexEntry entry;
    entry.name.assign(line + 1, static_cast<size_t>(close - (line + 1)));
    entry.position = help_position();
    have = read_help_line(line);
    while (have && line[0] == '[') {
      entry.position = help_position();
      if (starts_with(line, "[<<]")) {
        entry.previous = link_name(line);
      } else if (starts_with(line, "[>>]")) {
        entry.next = link_name(line);
      } else {
        // Any other '[' line ends the link lines; the line after it is the title.
        have = read_help_line(line);
        break;
      }
      have = read_help_line(line);
    }
    if (have && !is_header(line)) {
      // `line` is the title; the text runs to the next header.
      while ((have = read_help_line(line)) && !is_header(line)) {
        ++entry.line_count;
        const int width = help_line_width(line);
        if (width > entry.width) entry.width = width;
      }
    }
    topics.push_back(std::move(entry));
  }
}

}  // namespace

bool load_help_index() {
  return load_help_index(data_file_roots());
}

bool load_help_index(const std::vector<fs::path>& roots) {
  release_help_index();
  if (!choose_help_file(roots)) return false;
  if (!open_help_file()) {
    // Found but not readable: no help, as with none.
    forget_help_file();
    return false;
  }
  char line[HELP_LINE_SIZE];
  bool have;
  while ((have = read_help_line(line)) && !is_header(line)) {
  }
  if (have) build_index(line);
  close_help_file();
  topics.shrink_to_fit();  // kept for the whole run: no room left over from growing
  return true;
}

void release_help_index() {
  topics.clear();
  topics.shrink_to_fit();
  forget_help_file();
}

const std::vector<HelpIndexEntry>& help_index() {
  return topics;
}

bool help_names_match(const char* asked, const char* topic) {
  for (; *asked != '\0' && *topic != '\0'; ++asked, ++topic) {
    if (*asked == '?' || *topic == '?') continue;
    const int a = std::tolower(static_cast<unsigned char>(*asked));
    const int b = std::tolower(static_cast<unsigned char>(*topic));
    if (a != b) return false;
  }
  return *asked == '\0' && *topic == '\0';
}

const HelpIndexEntry* find_help_topic(const char* name) {
  if (name == nullptr) return nullptr;
  for (const HelpIndexEntry& entry : topics) {
    if (help_names_match(name, entry.name.c_str())) return &entry;
  }
  return nullptr;
}

int help_line_width(const char* line) {
  int width = static_cast<int>(std::strlen(line));
  for (const char* p = line; *p != '\0'; ++p) {
    if (*p == '[') width -= 4;
  }
  for (const char* p = std::strchr(line, '<'); p != nullptr; p = std::strchr(p + 1, '<')) {
    const char* close = std::strchr(p + 1, '>');
    if (close == nullptr) break;
    width -= static_cast<int>(close - p + 1);
    p = close;
  }
  return width;
}

bool help_topic_source(const char* name, HelpTopic* topic) {
  const HelpIndexEntry* entry = find_help_topic(name);
  if (entry == nullptr || !open_help_file()) return false;
  *topic = HelpTopic{};
  topic->previous = entry->previous;
  topic->next = entry->next;
  set_help_position(entry->position);
  char line[HELP_LINE_SIZE];
  auto without_line_feed = [&line] {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  };
  if (read_help_line(line) && !is_header(line)) {
    topic->title = without_line_feed();
    // The count from the index bounds the text should the file have changed.
    for (int i = 0; i < entry->line_count && read_help_line(line) && !is_header(line); ++i) {
      topic->lines.push_back(without_line_feed());
    }
  }
  close_help_file();
  return true;
}
