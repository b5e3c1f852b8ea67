// A URID map for driving the LV2 plug-in without a host: each new URI gets
// the next number. For tests, the benchmark and the fuzz target; not
// real-time safe, as a host's map need not be either.
#pragma once

#include <lv2/urid/urid.h>
#include <string>
#include <vector>

class TestUridMap {
public:
    TestUridMap() : feature{this, &TestUridMap::mapUri} {}
    TestUridMap(const TestUridMap&) = delete;
    TestUridMap& operator=(const TestUridMap&) = delete;

    LV2_URID operator()(const char* uri) { return mapUri(this, uri); }
    LV2_URID_Map* map() { return &feature; }

private:
    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
        auto& known = static_cast<TestUridMap*>(handle)->uris;
        for (std::size_t i = 0; i < known.size(); ++i) {
            if (known[i] == uri) {
                return static_cast<LV2_URID>(i + 1);
            }
        }
        known.emplace_back(uri);
        return static_cast<LV2_URID>(known.size());
    }

    std::vector<std::string> uris;
    LV2_URID_Map feature;
};
