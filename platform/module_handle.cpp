/*
 * Defines the shared module handle, null until a load hook stores one.
 */
#include "platform/module_handle.h"

void* hInstance = nullptr;
