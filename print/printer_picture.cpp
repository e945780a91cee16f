/*
 * Replays a printer byte stream the way a printer would: a cursor follows the control characters,
 * escape sequences are parsed, and the resulting dots are set in growing page bitmaps. Each
 * language has its own decoding loop, and both draw through Canvas, which drops dots outside its
 * limits. Graphics lines also leave a strip with their position, from which picture_glyph reads a
 * character's dots back, while picture_pbm stacks the pages into one image. A stream cut short
 * ends the decoding and keeps what was drawn.
 */
#include "print/printer_picture.h"

#include <algorithm>

namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t BS = 0x08;
constexpr std::uint8_t TAB = 0x09;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t FF = 0x0C;
constexpr std::uint8_t CR = 0x0D;

// Bounds that keep a hostile stream from taking all memory.
constexpr int MAX_WIDTH = 2048;   // 200 Laser cells take 1600 dots
constexpr int MAX_HEIGHT = 2048;  // a page is about 800 rows
constexpr int MAX_PAGES = 64;

constexpr int EPSON_LINE_ROWS = 12;
constexpr int EPSON_CELL = 6;
constexpr int PCL_LINE_HALF_ROWS = 25;
constexpr int PCL_CELL = 8;
// Equals the gap that raster_byte leaves at the left of each 8-dot Laser character.
constexpr int PCL_GLYPH_OFFSET = 3;

// Pages, rows and dots come into being when a dot is set, so a row is just long enough for its
// rightmost dot and readers must treat what lies beyond as blank. The canvas refers to the
// caller's picture, which must outlive it.
struct Canvas {
  PrinterPicture& picture;
  int page = 0;

  void set(int x, int y) {
    if (x < 0 || y < 0 || x >= MAX_WIDTH || y >= MAX_HEIGHT || page >= MAX_PAGES) return;
    while (static_cast<int>(picture.pages.size()) <= page) picture.pages.emplace_back();
    auto& rows = picture.pages[page].rows;
    if (static_cast<int>(rows.size()) <= y) rows.resize(y + 1);
    auto& row = rows[y];
    if (static_cast<int>(row.size()) <= x) row.resize(x + 1, false);
    row[x] = true;
  }
  // Printable ASCII in the printer's own type, drawn with the glyph table.
  void character(std::uint8_t code, int x, int y, int offset) {
    const PrinterGlyph& glyph = printer_glyph(code);
    for (int column = 0; column < 5; ++column) {
      for (int row = 0; row < 8; ++row) {
        if (glyph[column] & (0x80 >> row)) set(x + offset + column, y + row);
      }
    }
  }
  void next_page() {
    // The page number keeps rising past the limit, where set drops the dots instead of drawing
    // them over the last page.
    ++page;
    // A form feed ends a page even when nothing follows on the next.
    if (page < MAX_PAGES) {
      while (static_cast<int>(picture.pages.size()) <= page) picture.pages.emplace_back();
    }
  }
};

bool printable(std::uint8_t byte) {
  return byte >= 0x21 && byte <= 0x7E;
}

void decode_epson(std::span<const std::uint8_t> bytes, PrinterPicture& picture) {
  Canvas canvas{picture};
  int x = 0;
  int y = 0;
  std::size_t at = 0;
  const auto remaining = [&] { return bytes.size() - at; };
  while (at < bytes.size()) {
    const std::uint8_t byte = bytes[at++];
    if (byte == ESC) {
      if (remaining() == 0) break;
      const std::uint8_t command = bytes[at++];
      if (command == 'K' || command == 'L' || command == 'Y' || command == 'Z' || command == '*') {
        int bytes_per_column = 1;
        if (command == '*') {
          if (remaining() == 0) break;
          const std::uint8_t mode = bytes[at++];
          bytes_per_column = mode >= 32 ? 3 : 1;  // 24-pin modes: three bytes a column
        }
        if (remaining() < 2) break;
        // Low byte first: 0xB0 0x04 gives 1200 columns, which is a strip of 200 cells.
        const int columns = bytes[at] | (bytes[at + 1] << 8);
        at += 2;
        // The strip is noted before x moves on, so it holds the left edge. Only K, the command
        // that epson_line sends, leaves one.
        if (command == 'K') {
          picture.strips.push_back(
              PictureStrip{canvas.page, x, y, columns / EPSON_CELL, EPSON_CELL, 0});
        }
        for (int column = 0; column < columns && remaining() > 0; ++column) {
          // Data of 24-pin modes is read though not drawn, or its bytes would be taken for text
          // and commands.
          for (int part = 0; part < bytes_per_column && remaining() > 0; ++part) {
            const std::uint8_t dots = bytes[at++];
            if (bytes_per_column != 1) continue;  // drawn by 8-pin modes only
            for (int row = 0; row < 8; ++row) {
              if (dots & (0x80 >> row)) canvas.set(x + column, y + row);
            }
          }
        }
        x += columns;
      } else if (remaining() > 0 && command != '@') {
        ++at;  // most other commands take one parameter byte
      }
      continue;
    }
    switch (byte) {
      case CR:
        x = 0;
        break;
      case LF:
        y += EPSON_LINE_ROWS;
        break;
      case FF:
        canvas.next_page();
        x = 0;
        y = 0;
        break;
      case BS:
        x = std::max(0, x - EPSON_CELL);
        break;
      case TAB:
        // Stops lie 48 dots apart, and a tab on a stop goes on to the next: 0 moves to 48, 48 to
        // 96, 50 to 96.
        x = (x / (8 * EPSON_CELL) + 1) * 8 * EPSON_CELL;
        break;
      default:
        if (printable(byte)) canvas.character(byte, x, y, 0);
        if (byte >= 0x20) x += EPSON_CELL;
        break;
    }
    x = std::min(x, MAX_WIDTH);
    y = std::min(y, MAX_HEIGHT);
  }
}

struct PclState {
  Canvas canvas;
  int x = 0;
  int y2 = 0;  // in half rows: a line feed is 12.5 rows
  // Set by ESC *r A and cleared by the next raster row, so the eight rows of a text line share one
  // strip.
  bool strip_pending = false;
};

// Raster data starts at the left edge whatever state.x holds, and each byte covers one 8-dot cell,
// so the data length of the first row is the strip's cell count.
void pcl_raster_row(PclState& state, std::span<const std::uint8_t> data) {
  PrinterPicture& picture = state.canvas.picture;
  const int y = state.y2 / 2;
  if (state.strip_pending) {
    picture.strips.push_back(PictureStrip{state.canvas.page, 0, y, static_cast<int>(data.size()),
                                          PCL_CELL, PCL_GLYPH_OFFSET});
    state.strip_pending = false;
  }
  for (std::size_t i = 0; i < data.size() && i * 8 < MAX_WIDTH; ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      if (data[i] & (0x80 >> bit)) state.canvas.set(static_cast<int>(i) * 8 + bit, y);
    }
  }
  // One dot row is two half rows. The eight glyph rows and five blank ones of laser_line move y2
  // by 26, so the next line's strip lies 13 rows lower.
  state.y2 = std::min(state.y2 + 2, 2 * MAX_HEIGHT);
}

// A parameterised escape sequence: ESC, a character from '!' to '/', a group
// character, then values each followed by a parameter character; lower case
// continues the sequence, upper case ends it. W parameters carry that many
// data bytes.
std::size_t decode_pcl_sequence(std::span<const std::uint8_t> bytes, std::size_t at,
                                std::uint8_t family, PclState& state) {
  if (at >= bytes.size()) return at;
  const std::uint8_t group = bytes[at];
  // Without a group character nothing more is consumed, and the caller goes on with this byte as
  // an ordinary one.
  if (group < '`' || group > '~') return at;
  ++at;
  while (at < bytes.size()) {
    long long value = 0;
    // The sign is dropped, so value is never negative when it is used as a length.
    if (bytes[at] == '+' || bytes[at] == '-') ++at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
      // Capped so that a long run of digits cannot overflow; a W count is cut to the bytes left in
      // the stream anyway.
      value = std::min<long long>(value * 10 + (bytes[at] - '0'), 1LL << 32);
      ++at;
    }
    if (at < bytes.size() && bytes[at] == '.') {
      ++at;
      while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') ++at;
    }
    if (at >= bytes.size()) break;
    const std::uint8_t parameter = bytes[at++];
    const bool last = parameter >= '@' && parameter <= '^';
    if (!last && (parameter < '`' || parameter > '~')) break;  // not a sequence after all
    const std::uint8_t name = last ? parameter : static_cast<std::uint8_t>(parameter - 32);
    if (name == 'W') {
      const std::size_t count =
          std::min<std::size_t>(static_cast<std::size_t>(value), bytes.size() - at);
      if (family == '*' && group == 'b') pcl_raster_row(state, bytes.subspan(at, count));
      // Raster or not, the data is stepped over, since a byte equal to ESC inside it must not
      // start a sequence.
      at += count;
    } else if (family == '*' && group == 'r' && name == 'A') {
      state.strip_pending = true;
    }
    if (last) break;
  }
  return at;
}

void decode_pcl(std::span<const std::uint8_t> bytes, PrinterPicture& picture) {
  PclState state{Canvas{picture}};
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::uint8_t byte = bytes[at++];
    if (byte == ESC) {
      if (at >= bytes.size()) break;
      const std::uint8_t family = bytes[at++];
      if (family >= '!' && family <= '/') at = decode_pcl_sequence(bytes, at, family, state);
      if (family == 'E') state.x = 0;  // reset
      continue;
    }
    // A line feed can leave y2 odd. Halving rounds down, so from the top one feed lands on row 12
    // and the second on row 25.
    const int y = state.y2 / 2;
    switch (byte) {
      case CR:
        state.x = 0;
        break;
      case LF:
        state.y2 = std::min(state.y2 + PCL_LINE_HALF_ROWS, 2 * MAX_HEIGHT);
        break;
      case FF:
        state.canvas.next_page();
        state.x = 0;
        state.y2 = 0;
        break;
      case BS:
        state.x = std::max(0, state.x - PCL_CELL);
        break;
      case TAB:
        state.x = (state.x / (8 * PCL_CELL) + 1) * 8 * PCL_CELL;
        break;
      default:
        if (printable(byte)) state.canvas.character(byte, state.x, y, 0);
        if (byte >= 0x20) state.x += PCL_CELL;
        break;
    }
    state.x = std::min(state.x, MAX_WIDTH);
  }
}

}  // namespace

int PicturePage::width() const {
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.size());
  return static_cast<int>(width);
}

bool PicturePage::dot(int x, int y) const {
  if (y < 0 || y >= height() || x < 0) return false;
  const auto& row = rows[y];
  return x < static_cast<int>(row.size()) && row[x];
}

PrinterLanguage printer_stream_language(std::span<const std::uint8_t> bytes) {
  // PCL's parameterised sequences go on with a lower-case group letter (ESC *b,
  // ESC *r); Epson's ESC * is followed by a mode number.
  for (std::size_t at = 0; at + 1 < bytes.size(); ++at) {
    // The first ESC with a byte after it decides: ESC * t means PCL, while ESC K and ESC * with
    // mode 5 mean Epson.
    if (bytes[at] != ESC) continue;
    const std::uint8_t family = bytes[at + 1];
    const bool pcl = family >= '!' && family <= '/' && at + 2 < bytes.size() &&
                     bytes[at + 2] >= '`' && bytes[at + 2] <= '~';
    return pcl ? PrinterLanguage::PCL : PrinterLanguage::EPSON;
  }
  return PrinterLanguage::EPSON;
}

PrinterPicture decode_printer_stream(std::span<const std::uint8_t> bytes,
                                     PrinterLanguage language) {
  PrinterPicture picture;
  picture.language = language;
  if (language == PrinterLanguage::PCL) {
    decode_pcl(bytes, picture);
  } else {
    decode_epson(bytes, picture);
  }
  return picture;
}

PrinterGlyph picture_glyph(const PrinterPicture& picture, const PictureStrip& strip, int cell) {
  PrinterGlyph glyph{};
  // A strip of blank cells sets no dot and so may name a page that was not created; its glyphs are
  // blank.
  if (strip.page < 0 || strip.page >= static_cast<int>(picture.pages.size())) return glyph;
  const PicturePage& page = picture.pages[strip.page];
  // For cell 2 of a Laser strip this is 0 + 2 * 8 + 3 = 19. A cell past the strip is not refused:
  // it gives the dots found there, or blanks.
  const int left = strip.x + cell * strip.cell_width + strip.glyph_offset;
  for (int column = 0; column < 5; ++column) {
    for (int row = 0; row < 8; ++row) {
      if (page.dot(left + column, strip.y + row))
        glyph[column] |= static_cast<std::uint8_t>(0x80 >> row);
    }
  }
  return glyph;
}

std::string picture_pbm(const PrinterPicture& picture, bool plain) {
  constexpr int SEPARATOR_ROWS = 3;
  // An empty picture still gives a valid image, one blank dot in size.
  int width = 1;
  int height = 0;
  for (const PicturePage& page : picture.pages) {
    width = std::max(width, page.width());
    height += page.height();
  }
  if (picture.pages.size() > 1)
    height += SEPARATOR_ROWS * static_cast<int>(picture.pages.size() - 1);
  height = std::max(height, 1);

  const std::vector<bool> blank(width, false);
  std::vector<bool> dotted(width, false);
  for (int x = 0; x < width; x += 4) dotted[x] = true;
  // Pointers avoid copying rows; they stay valid because nothing below resizes the picture, blank
  // or dotted.
  std::vector<const std::vector<bool>*> image;
  image.reserve(height);
  for (std::size_t p = 0; p < picture.pages.size(); ++p) {
    if (p > 0) image.insert(image.end(), {&blank, &dotted, &blank});
    for (const auto& row : picture.pages[p].rows) image.push_back(&row);
  }
  while (static_cast<int>(image.size()) < height) image.push_back(&blank);
  const auto dot = [](const std::vector<bool>& row, int x) {
    return x < static_cast<int>(row.size()) && row[x];
  };

  std::string out =
      (plain ? "P1\n" : "P4\n") + std::to_string(width) + " " + std::to_string(height) + "\n";
  const std::size_t header = out.size();
  // Plain takes two characters a dot, a digit and its separator; binary pads each row to whole
  // bytes, so 10 dots take 2.
  const std::size_t row_size = plain ? 2 * static_cast<std::size_t>(width) : (width + 7) / 8;
  out.resize(header + row_size * image.size(), plain ? ' ' : '\0');
  char* at = out.data() + header;
  for (const std::vector<bool>* row : image) {
    for (int x = 0; x < width; ++x) {
      if (plain) {
        at[2 * x] = dot(*row, x) ? '1' : '0';
        // A break after 35 dots keeps lines within the plain format's 70 characters.
        if (x % 35 == 34 || x == width - 1) at[2 * x + 1] = '\n';
      } else if (dot(*row, x)) {
        at[x / 8] = static_cast<char>(at[x / 8] | (0x80 >> (x % 8)));
      }
    }
    at += row_size;
  }
  return out;
}
