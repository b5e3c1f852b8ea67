// The load hook on Linux: remember this module's handle once the library is
// loaded, for the resource and window code.
#include "platform/module_handle.h"

#include <dlfcn.h>

namespace {
__attribute__((constructor)) void rememberModuleHandle() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&rememberModuleHandle), &info) != 0) {
        hInstance = info.dli_fbase;
    }
}
} // namespace
