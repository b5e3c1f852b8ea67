// Compiled, not run: the interface header's layout checks for the compiler at hand.
#include "abi/vst_abi.h"
