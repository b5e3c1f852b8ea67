// The host's URID map: each URI a number of its own, from 1 up, for the
// lifetime of the map. Plug-ins map at instantiation and the host maps its
// atoms' URIs; both sides may do so from any thread (a mutex).
#pragma once

#include <lv2/urid/urid.h>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace hosting {

class UridMap {
public:
    UridMap();
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    LV2_URID map(const char* uri);
    // The URI of a URID, or null for one never handed out.
    const char* unmap(LV2_URID urid) const;

    // The features that hand this map to a plug-in.
    LV2_URID_Map* mapFeature() { return &mapData; }
    LV2_URID_Unmap* unmapFeature() { return &unmapData; }

private:
    mutable std::mutex mutex;
    std::unordered_map<std::string, LV2_URID> ids;
    // URIs by URID - 1, each held on its own so that unmap's answer stays
    // valid while the map grows.
    std::vector<std::unique_ptr<std::string>> uris;
    LV2_URID_Map mapData;
    LV2_URID_Unmap unmapData;
};

} // namespace hosting
