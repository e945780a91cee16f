// .85P images for link tests: any variables, byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/testing/bytes.h"
#include "link/testing/simulated_calculator.h"

// Builds a .85P image in memory: image_of lays the entries end to end as one data section, and
// image_with_section wraps that section with its signature, length and checksum. An edit inside a
// finished image needs fix_checksum afterwards, as the checksum covers the whole section.
struct ImageEntry {
  std::uint8_t type = 0x12;
  std::string name;
  Bytes data;
};

inline Bytes image_with_section(const Bytes& section) {
  static constexpr std::uint8_t SIGNATURE[] = {'*', '*', 'T',  'I',  '8', '5',
                                               '*', '*', 0x1A, 0x0C, 0x00};
  // Sized once: the comment stays zero, as the sender never reads it.
  Bytes image(55 + section.size() + 2, 0);
  for (std::size_t i = 0; i < sizeof SIGNATURE; ++i) image[i] = SIGNATURE[i];
  image[53] = static_cast<std::uint8_t>(section.size() & 0xFF);
  image[54] = static_cast<std::uint8_t>((section.size() >> 8) & 0xFF);
  for (std::size_t i = 0; i < section.size(); ++i) image[55 + i] = section[i];
  const std::uint16_t sum = sum_of(section);
  image[55 + section.size()] = static_cast<std::uint8_t>(sum & 0xFF);
  image[56 + section.size()] = static_cast<std::uint8_t>(sum >> 8);
  return image;
}

inline Bytes image_of(const std::vector<ImageEntry>& entries) {
  Bytes section;
  for (const ImageEntry& entry : entries) {
    // Counts the data length, type and name length bytes as well as the name, so the name "A"
    // gives 5. With three data bytes the entry takes 12 bytes and the image 69.
    append_le16(section, 4 + entry.name.size());
    append_le16(section, entry.data.size());
    section.push_back(entry.type);
    section.push_back(static_cast<std::uint8_t>(entry.name.size()));
    section.insert(section.end(), entry.name.begin(), entry.name.end());
    append_le16(section, entry.data.size());
    section.insert(section.end(), entry.data.begin(), entry.data.end());
  }
  return image_with_section(section);
}

// Puts the image's checksum right again after an edit of its data section.
inline void fix_checksum(Bytes& image) {
  // The length comes from the header, so an edit that resizes the section must update bytes 53 and
  // 54 first.
  const std::size_t length = image[53] | (image[54] << 8);
  const std::uint16_t sum = sum_of(image, 55, 55 + length);
  image[55 + length] = static_cast<std::uint8_t>(sum & 0xFF);
  image[56 + length] = static_cast<std::uint8_t>(sum >> 8);
}
