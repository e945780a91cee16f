// Any bytes read as a configuration file: the record is overlaid field by
// field and stays well formed (its texts terminated).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "app/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Configuration record = default_configuration();
  decode_configuration(std::span<const std::uint8_t>(data, size), &record);
  if (std::strlen(record.version) >= sizeof record.version) __builtin_trap();
  if (std::strlen(record.printer_port) >= sizeof record.printer_port) __builtin_trap();
  if (std::strlen(record.comm_port) >= sizeof record.comm_port) __builtin_trap();
  const auto image = encode_configuration(record);
  Configuration again = default_configuration();
  decode_configuration(image, &again);
  if (encode_configuration(again) != image) __builtin_trap();
  return 0;
}
