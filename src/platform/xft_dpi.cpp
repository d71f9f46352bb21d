// The X resource Xft.dpi, read with Xlib the way GTK and Qt read it. Built where Xlib is found;
// kept apart from SDL's headers (its own, xft_dpi.hpp, has none), since Xlib's macros (None,
// Bool, Status) clash with other code.
#include "xft_dpi.hpp"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace checkers {

std::optional<double> read_xft_dpi() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::nullopt;
  std::optional<double> dpi;
  // The resources that xrdb loaded onto the screen (RESOURCE_MANAGER), not ~/.Xdefaults.
  if (const char* resources = XResourceManagerString(display); resources != nullptr) {
    XrmInitialize();
    if (XrmDatabase database = XrmGetStringDatabase(resources); database != nullptr) {
      char* type = nullptr;
      XrmValue value{};
      if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 &&
          value.addr != nullptr && type != nullptr && std::strcmp(type, "String") == 0) {
        char* end = nullptr;
        const double read = std::strtod(value.addr, &end);
        if (end != value.addr) dpi = read;
      }
      XrmDestroyDatabase(database);
    }
  }
  XCloseDisplay(display);
  return dpi;
}

}  // namespace checkers
