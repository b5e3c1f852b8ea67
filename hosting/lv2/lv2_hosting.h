// The whole LV2 hosting library: find and instantiate a plug-in, and play a
// song through it with its position sent as a host sends it.
#pragma once

#include "hosting/lv2/lv2_instance.h"
#include "hosting/lv2/lv2_plugin.h"
#include "hosting/lv2/position_message.h"
#include "hosting/lv2/position_sender.h"
#include "hosting/lv2/position_writer.h"
#include "hosting/lv2/song.h"
#include "hosting/lv2/song_player.h"
#include "hosting/lv2/urid_map.h"
