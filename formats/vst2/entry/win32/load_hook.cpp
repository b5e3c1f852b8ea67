// The load hook on Windows: the DLL's entry function keeps the module handle
// for the resource and window code.
#include "platform/module_handle.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD /*reason*/, LPVOID /*reserved*/) {
    hInstance = module; // kept for every reason, so loading always proceeds
    return TRUE;
}
