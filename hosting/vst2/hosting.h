// The whole hosting library: load a module, host instances of it, and
// describe a song position for them; a quiet callback for measurements.
#pragma once

#include "hosting/vst2/host_state.h"
#include "hosting/vst2/hosted_plugin.h"
#include "hosting/vst2/plugin_module.h"
#include "hosting/vst2/quiet_host.h"
#include "hosting/vst2/transport.h"
