// The ports file is the user's: any text must parse without harm.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "environment/ports_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrinterPortTable table;
  printer_apply_ports_file(std::string_view(reinterpret_cast<const char*>(data), size), table);
  return 0;
}
