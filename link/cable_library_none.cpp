// A build without the TI link-cable library: cable ports cannot open.
#include "link/link_driver.h"

const LinkByteCable* link_cable_library() {
  return nullptr;
}

const char* link_cable_library_missing() {
  return "VORNAK was built without libticables2 (install libticables-dev and rebuild)";
}
