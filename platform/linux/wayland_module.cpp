// The Wayland layer and the libraries it needs (libwayland, xkbcommon, libffi) are loaded only
// once the program has chosen Wayland. The module is looked for in two fixed places, both found
// from the program's own file, never through a search path that the environment could steer:
// beside the program, where the build tree keeps it, and in the library folder the program is
// installed with.
#include "platform/linux/wayland_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string_view>

#include "platform/wayland/wayland_main.h"

namespace {

const char kModuleName[] = "onscreen-keyboard-wayland.so";

// The folder of the program's own file, from the kernel, so that neither a symbolic link to it
// nor argv[0] can point elsewhere; empty where /proc cannot tell.
std::string ProgramFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) return "";
  std::string folder(path, static_cast<std::size_t>(length));
  return folder.substr(0, folder.rfind('/'));
}

// `folder` followed by the relative path `relative`, its leading "../" taken off the folder,
// so a message names the place plainly.
std::string Joined(std::string folder, std::string_view relative) {
  while (relative.starts_with("../") && folder.rfind('/') != std::string::npos) {
    folder.erase(folder.rfind('/'));
    relative.remove_prefix(3);
  }
  return folder + "/" + std::string(relative);
}

// The module's file, or nothing with `unavailable` saying why.
std::optional<std::string> ModulePath(std::string& unavailable) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    unavailable = "the Wayland layer cannot be found: /proc/self/exe cannot be read";
    return std::nullopt;
  }
  const std::string beside = folder + "/" + kModuleName;
  const std::string installed =
      Joined(folder, KEYBOARD_WAYLAND_MODULE_DIR "/") + std::string(kModuleName);
  for (const std::string& path : {beside, installed}) {
    if (access(path.c_str(), F_OK) == 0) return path;
  }
  unavailable =
      "the Wayland layer is not installed: neither " + beside + " nor " + installed + " exists";
  return std::nullopt;
}

}  // namespace

std::optional<int> RunWaylandIfAvailable(std::string& unavailable) {
  const std::optional<std::string> path = ModulePath(unavailable);
  if (!path) return std::nullopt;
  // Every symbol bound now: a module that does not fit the libraries installed fails here, in
  // one line, rather than part way through a session.
  void* module = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* error = dlerror();
    unavailable = "the Wayland layer cannot be loaded: " + std::string(error ? error : *path);
    return std::nullopt;
  }
  const auto entry = reinterpret_cast<WaylandLayerEntry>(dlsym(module, WAYLAND_LAYER_ENTRY));
  if (entry == nullptr) {
    unavailable = "the Wayland layer cannot be loaded: " + *path + " has no " WAYLAND_LAYER_ENTRY;
    dlclose(module);
    return std::nullopt;
  }
  char why[1024] = "";
  const int status = entry(why, sizeof why);
  if (status != kWaylandUnavailable) return status;
  unavailable = why;
  // Falling back to X11, the process keeps none of the Wayland libraries.
  dlclose(module);
  return std::nullopt;
}
