// The effect's entry point for programs that link the plug-in's code instead
// of loading the module (the panel drawer, the fuzzer): the same signature as
// the exported one, so a host hands it its callback the same way.
#pragma once

#include "abi/vst_abi.h"

AEffect* VSTCALLBACK inProcessEntry(audioMasterCallback audioMaster);
