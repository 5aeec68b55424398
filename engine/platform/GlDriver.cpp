/*
 * In address-sanitizer builds, pins the GL driver's libraries in memory and gives the leak checker
 * its suppression list; in other builds the function is empty.
 */
#include "engine/platform/GlDriver.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <initializer_list>

// LeakSanitizer finds this hook by its exact unmangled name, hence the C linkage.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:libEGL_mesa\nleak:libGLX_mesa\n";
}
#endif

namespace engine {

void keepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  // Loaded up front too: a failed context creation loads and unloads them within one call.
  for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        // These are already mapped, so RTLD_NOLOAD loads nothing and only adds the no-unload mark.
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libLLVM") || std::strstr(name, "libgallium")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace engine
