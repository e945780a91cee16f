// The TI link-cable library (libticables2) below the packet layer: the
// SilverLink USB cable, the library's virtual link and its other cables.
#include <ticables.h>
#include <unistd.h>

#include <cstring>

#include "link/link_driver.h"

namespace {

// A handshake step's time-out, in the library's tenths of a second.
constexpr unsigned TIMEOUT_TENTHS = 18;
// The virtual link's two ends may race to make its pipes; the loser retries.
constexpr int OPEN_TRIES = 20;
constexpr useconds_t OPEN_RETRY_PAUSE_US = 50000;

struct CableLibrary {
  bool initialised = false;
  CableHandle* handle = nullptr;
};

CableLibrary g_library;

CableModel model_of(LinkCableModel model) {
  switch (model) {
    case LinkCableModel::SilverLink: return CABLE_SLV;
    case LinkCableModel::Virtual: return CABLE_TIE;
    case LinkCableModel::GrayLink: return CABLE_GRY;
    case LinkCableModel::Parallel: return CABLE_PAR;
  }
  return CABLE_NUL;
}

// The library's message for an error, its first line ("Msg: ..."), made
// readable, with a hint where the cause is the usual one.
std::string problem_of(int error, LinkCableModel model) {
  char* message = nullptr;
  std::string text;
  if (ticables_error_get(error, &message) == 0 && message != nullptr) {
    text = message;
    ticables_error_free(message);
    const std::size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    if (text.rfind("Msg: ", 0) == 0) text.erase(0, 5);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  }
  if (text.empty()) text = "cable error " + std::to_string(error);
  if (model == LinkCableModel::SilverLink) {
    text = "not found or no permission (" + text +
           "); plug it in, and let your user reach it with a udev rule for USB id 0451:e001";
  }
  return text;
}

bool cable_open(void*, const LinkCableSpec& spec, std::string* problem) {
  if (!g_library.initialised) {
    ticables_library_init();
    g_library.initialised = true;
  }
  CableHandle* handle =
      ticables_handle_new(model_of(spec.model), static_cast<CablePort>(spec.number));
  if (handle == nullptr) {
    *problem = "the cable library does not know this cable";
    return false;
  }
  ticables_options_set_timeout(handle, TIMEOUT_TENTHS);
  int error = 0;
  for (int attempt = 0; attempt < OPEN_TRIES; ++attempt) {
    if ((error = ticables_cable_open(handle)) == 0) break;
    if (spec.model != LinkCableModel::Virtual) break;
    ::usleep(OPEN_RETRY_PAUSE_US);
  }
  if (error != 0) {
    *problem = problem_of(error, spec.model);
    ticables_handle_del(handle);
    return false;
  }
  g_library.handle = handle;
  return true;
}

void cable_close(void*) {
  if (g_library.handle == nullptr) return;
  ticables_cable_close(g_library.handle);
  ticables_handle_del(g_library.handle);
  g_library.handle = nullptr;
}

int cable_send(void*, const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return LINK_OK;
  // The library's send takes a non-const buffer.
  std::uint8_t* data = const_cast<std::uint8_t*>(bytes);
  return ticables_cable_send(g_library.handle, data, static_cast<uint32_t>(count)) == 0
             ? LINK_OK
             : LINK_TIMEOUT;
}

int cable_receive(void*, std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return LINK_OK;
  return ticables_cable_recv(g_library.handle, bytes, static_cast<uint32_t>(count)) == 0
             ? LINK_OK
             : LINK_TIMEOUT;
}

bool cable_data_waiting(void*) {
  CableStatus status = STATUS_NONE;
  if (ticables_cable_check(g_library.handle, &status) != 0) return false;
  return (status & STATUS_RX) != 0;
}

const LinkByteCable CABLE_LIBRARY = {
    nullptr, cable_open, cable_close, cable_send, cable_receive, cable_data_waiting,
};

}  // namespace

const LinkByteCable* link_cable_library() {
  return &CABLE_LIBRARY;
}

const char* link_cable_library_missing() {
  return "";
}
