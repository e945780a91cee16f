// The TI link-cable library (libticables2) below the packet layer: the
// SilverLink USB cable, the library's virtual link and its other cables.
//
// The library (with GLib and libusb behind it) is loaded when a cable is
// first opened, not at start: an editor that never uses a USB cable does not
// keep it resident.
#include <dlfcn.h>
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

// The library's functions, found when it is loaded: the field f is the
// library's ticables_f.
#define CABLE_FUNCTION_LIST(X)                                                              \
  X(library_init) X(handle_new) X(handle_del) X(options_set_timeout) X(cable_open)           \
  X(cable_close) X(cable_send) X(cable_recv) X(cable_check) X(error_get) X(error_free)       \
  X(get_usb_devices) X(free_usb_devices)

struct CableFunctions {
#define CABLE_FUNCTION_FIELD(name) decltype(&::ticables_##name) name = nullptr;
  CABLE_FUNCTION_LIST(CABLE_FUNCTION_FIELD)
#undef CABLE_FUNCTION_FIELD
};

struct CableLibrary {
  bool initialised = false;
  CableFunctions call;
  CableHandle* handle = nullptr;
};

CableLibrary g_library;

template <typename Function>
bool find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

// Loads the library once; false with *problem set when it cannot be.
bool load_library(std::string* problem) {
  if (g_library.initialised) return true;
  void* library = dlopen(VORNAK_TICABLES_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    *problem = std::string("the cable library cannot be loaded (") + (why ? why : VORNAK_TICABLES_SONAME) + ")";
    return false;
  }
  CableFunctions f;
  bool found = true;
#define CABLE_FUNCTION_FIND(name) found = found && find(library, "ticables_" #name, &f.name);
  CABLE_FUNCTION_LIST(CABLE_FUNCTION_FIND)
#undef CABLE_FUNCTION_FIND
  if (!found) {
    *problem = "the cable library " VORNAK_TICABLES_SONAME " lacks a function it should have";
    dlclose(library);
    return false;
  }
  f.library_init();
  g_library.call = f;
  g_library.initialised = true;
  return true;
}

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
  if (g_library.call.error_get(error, &message) == 0 && message != nullptr) {
    text = message;
    g_library.call.error_free(message);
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
  if (!load_library(problem)) return false;
  const CableFunctions& call = g_library.call;
  CableHandle* handle =
      call.handle_new(model_of(spec.model), static_cast<CablePort>(spec.number));
  if (handle == nullptr) {
    *problem = "the cable library does not know this cable";
    return false;
  }
  call.options_set_timeout(handle, TIMEOUT_TENTHS);
  int error = 0;
  for (int attempt = 0; attempt < OPEN_TRIES; ++attempt) {
    if ((error = call.cable_open(handle)) == 0) break;
    if (spec.model != LinkCableModel::Virtual) break;
    ::usleep(OPEN_RETRY_PAUSE_US);
  }
  if (error != 0) {
    *problem = problem_of(error, spec.model);
    call.handle_del(handle);
    return false;
  }
  g_library.handle = handle;
  return true;
}

void cable_close(void*) {
  if (g_library.handle == nullptr) return;
  g_library.call.cable_close(g_library.handle);
  g_library.call.handle_del(g_library.handle);
  g_library.handle = nullptr;
}

int cable_send(void*, const std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return LINK_OK;
  // The library's send takes a non-const buffer.
  std::uint8_t* data = const_cast<std::uint8_t*>(bytes);
  return g_library.call.cable_send(g_library.handle, data, static_cast<uint32_t>(count)) == 0
             ? LINK_OK
             : LINK_TIMEOUT;
}

int cable_receive(void*, std::uint8_t* bytes, std::size_t count) {
  if (count == 0) return LINK_OK;
  return g_library.call.cable_recv(g_library.handle, bytes, static_cast<uint32_t>(count)) == 0
             ? LINK_OK
             : LINK_TIMEOUT;
}

bool cable_data_waiting(void*) {
  CableStatus status = STATUS_NONE;
  if (g_library.call.cable_check(g_library.handle, &status) != 0) return false;
  return (status & STATUS_RX) != 0;
}

// SilverLinks are counted on the USB bus; other cables cannot be told
// without opening them.
std::string cable_problem(void*, const LinkCableSpec& spec) {
  if (spec.model != LinkCableModel::SilverLink) return {};
  std::string problem;
  if (!load_library(&problem)) return problem;
  int* devices = nullptr;
  int count = 0;
  int found = 0;
  if (g_library.call.get_usb_devices(&devices, &count) == 0 && devices != nullptr) {
    for (int i = 0; i < count; ++i) found += devices[i] == PID_TIGLUSB ? 1 : 0;
    g_library.call.free_usb_devices(devices);
  }
  return found >= spec.number ? std::string() : std::string("not found");
}

const LinkByteCable CABLE_LIBRARY = {
    nullptr,       cable_open,         cable_close,  cable_send,
    cable_receive, cable_data_waiting, cable_problem,
};

}  // namespace

const LinkByteCable* link_cable_library() {
  return &CABLE_LIBRARY;
}

const char* link_cable_library_missing() {
  return "";
}
