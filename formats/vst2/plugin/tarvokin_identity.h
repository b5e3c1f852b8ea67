// How hosts know Tarvokin apart from every other plug-in.
#pragma once

#include "abi/vst_abi.h"

inline constexpr VstInt32 kTarvokinUniqueId = ('t' << 24) | ('k' << 16) | ('6' << 8) | '7';
