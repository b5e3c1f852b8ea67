// The library's module handle, kept by the plug-in's load hook, through which
// the GUI library loads the panel bitmaps and registers its window class.
// Null until a load hook runs (a program that links the code statically).
#pragma once

extern void* hInstance;
