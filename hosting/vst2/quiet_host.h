// A host callback for measuring what a plug-in itself costs: it answers the
// version (2400), the sample rate (44100) and the block size (512), 0 to
// everything else, and records nothing, so it allocates nothing and takes no
// lock. HostedPlugin's callback, which logs every request, is the one for
// checking what a plug-in asks.
#pragma once

#include "abi/vst_abi.h"

namespace hosting {

VstIntPtr VSTCALLBACK quietHostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                        VstIntPtr value, void* ptr, float opt);

} // namespace hosting
