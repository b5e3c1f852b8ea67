/*
 * Hands out URIDs from 1 up under a mutex, with C callbacks for plug-ins.
 */
#include "hosting/lv2/urid_map.h"

namespace hosting {

// The callbacks capture nothing and reach the map through the handle, which is this, so the object
// must stay put.
UridMap::UridMap()
    : mapData{this, [](LV2_URID_Map_Handle handle,
                       const char* uri) { return static_cast<UridMap*>(handle)->map(uri); }},
      unmapData{this, [](LV2_URID_Unmap_Handle handle, LV2_URID urid) {
                    return static_cast<UridMap*>(handle)->unmap(urid);
                }} {}

LV2_URID UridMap::map(const char* uri) {
    if (uri == nullptr) {
        return 0; // LV2's answer for a URI that cannot be mapped
    }
    std::lock_guard lock(mutex);
    // A duplicate URI keeps its first number; a new one gets uris.size() + 1, and its string is
    // stored separately.
    const auto [known, added] = ids.try_emplace(uri, static_cast<LV2_URID>(uris.size() + 1));
    if (added) {
        uris.push_back(std::make_unique<std::string>(uri));
    }
    return known->second;
}

const char* UridMap::unmap(LV2_URID urid) const {
    std::lock_guard lock(mutex);
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

} // namespace hosting
