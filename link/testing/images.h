// .85P images for link tests: any variables, laid out by ti85file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/testing/bytes.h"
#include "link/testing/simulated_calculator.h"
#include "ti85file/byte_reader.h"
#include "ti85file/program_file.h"

// Builds a .85P image in memory: image_of lays the entries end to end as one data section, and
// image_with_section wraps that section with its signature, length and checksum. An edit inside a
// finished image needs fix_checksum afterwards, as the checksum covers the whole section.
struct ImageEntry {
  std::uint8_t type = 0x12;
  std::string name;
  Bytes data;
};

// An image around the bytes of a data section, which may be anything; the
// comment stays zero, as the sender never reads it.
inline Bytes image_with_section(const Bytes& section) {
  Bytes image(IMAGE_OVERHEAD + section.size(), 0);
  std::copy(section.begin(), section.end(), image.begin() + DATA_SECTION_OFFSET);
  finish_image(image.data(), section.size());
  return image;
}

inline Bytes image_of(const std::vector<ImageEntry>& entries) {
  Bytes section;
  for (const ImageEntry& entry : entries) {
    Bytes head(2 + 4 + entry.name.size() + 2);
    head.resize(write_entry_head(head.data(), entry.type, entry.name, entry.data.size()));
    section.insert(section.end(), head.begin(), head.end());
    section.insert(section.end(), entry.data.begin(), entry.data.end());
  }
  return image_with_section(section);
}

// Puts the image's checksum right again after an edit of its data section.
inline void fix_checksum(Bytes& image) {
  finish_image(image.data(), read_le16(image, DATA_LENGTH_OFFSET).value_or(0));
}
