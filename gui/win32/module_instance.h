// The Win32 backend registers its window class and loads the panel bitmaps
// through the library's module handle.
#pragma once

#include "platform/module_handle.h"

#include <windows.h>

// hInstance as a module handle; the running program's when no load hook ran
// (a test program that links the GUI library statically).
HINSTANCE moduleInstance();
