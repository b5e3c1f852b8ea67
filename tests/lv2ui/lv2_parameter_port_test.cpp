// The LV2 UI's parameter port at its edge: host values in, control-port
// values out, and the other way round for what the host reports.
#include "core/panel_terms.h"
#include "core/parameter_ids.h"
#include "formats/lv2/bundle_identity.h"
#include "formats/lv2/ui/lv2_parameter_port.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Checks Lv2ParameterPort on its own against FakeHost, whose static callbacks play the host's LV2
// write function, ui:touch and ui:resize and record every call in its vectors. Each test builds a
// port with some of these callbacks, calls performEdit, the gesture calls, hostReports or
// requestSize, and compares the recorded calls and the port's value() with what is expected. Edits
// leave as panel-term floats on a parameter's control port, host reports arrive in those terms and
// become host values, and out-of-range indices do nothing.
struct Written {
    std::uint32_t port;
    float value;
    bool operator==(const Written&) const = default;
};

struct Touched {
    std::uint32_t port;
    bool grabbed;
    bool operator==(const Touched&) const = default;
};

// Every callback casts its handle back to FakeHost, so a port must be given the same FakeHost as
// controller and feature handle.
class FakeHost {
public:
    // Fails the test unless the port sends one float with protocol 0, then records the port and
    // the decoded value.
    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                      std::uint32_t protocol, const void* buffer) {
        auto* host = static_cast<FakeHost*>(controller);
        ASSERT_EQ(size, sizeof(float));
        ASSERT_EQ(protocol, 0u);
        float value = 0.0f;
        std::memcpy(&value, buffer, sizeof value);
        host->writes.push_back({port, value});
    }
    static void touch(LV2UI_Feature_Handle handle, std::uint32_t port, bool grabbed) {
        static_cast<FakeHost*>(handle)->touches.push_back({port, grabbed});
    }
    // Returns nonzero while refuseSize is set, which the port should read as the host declining
    // the size.
    static int resize(LV2UI_Feature_Handle handle, int width, int height) {
        auto* host = static_cast<FakeHost*>(handle);
        host->sizes.push_back({width, height});
        return host->refuseSize ? 1 : 0;
    }

    std::vector<Written> writes;
    std::vector<Touched> touches;
    std::vector<std::pair<int, int>> sizes;
    bool refuseSize = false;
    // Both features hold this, so a FakeHost must stay where it is for as long as a port built
    // from it is used.
    LV2UI_Touch touchFeature{this, &FakeHost::touch};
    LV2UI_Resize resizeFeature{this, &FakeHost::resize};
};

// Host values are scaled into panel terms: percentages by 100 (0.25 gives 25), the step by 15 plus
// 1 (11/15 gives 12), the note by 7 (5/7 gives 5).
TEST(Lv2ParameterPort, EditsAreWrittenToTheParametersControlPortInPanelTerms) {
    FakeHost host;
    Lv2ParameterPort port(&FakeHost::write, &host, &host.touchFeature, &host.resizeFeature);
    const struct {
        int index;
        float hostValue;
        std::uint32_t port;
        float written;
    } cases[] = {
        {kParamProbability, 0.25f, 6, 25.0f},
        {kParamProbability + 15, 1.0f, 21, 100.0f},
        {kParamLegato + 2, 1.0f, 24, 1.0f},
        {kParamStep, 11.0f / 15.0f, 38, 12.0f},
        {kParamNote, 5.0f / 7.0f, 39, 5.0f},
        {kParamDeclick, 0.0f, 40, 0.0f},
        {kParamDuration, 0.5f, 41, 50.0f},
        {kParamGateOff, 0.4f, 42, 40.0f}, // the panel's Mix, as its port is
        {kParamOutput, 0.0f, 43, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        host.writes.clear();
        port.performEdit(c.index, c.hostValue);
        // Exactly one write per edit; a second write would mean the edit went out twice.
        ASSERT_EQ(host.writes.size(), 1u);
        EXPECT_EQ(host.writes[0].port, c.port);
        EXPECT_FLOAT_EQ(host.writes[0].value, c.written);
        // The port now holds what the plug-in takes from the written value.
        EXPECT_FLOAT_EQ(port.value(c.index), c.hostValue);
    }
    // Indices below zero or at kNumParams and above must send no write and no touch.
    host.writes.clear();
    for (int index : {-1, kNumParams, 1000}) {
        port.performEdit(index, 0.5f);
    }
    EXPECT_TRUE(host.writes.empty());
    EXPECT_TRUE(host.touches.empty());
}

// Only the gesture on a valid index reaches ui:touch, as one grab and one release around the edit;
// the beginGesture on kNumParams adds nothing.
TEST(Lv2ParameterPort, GesturesTouchThePortWhereTheHostOffersTouch) {
    FakeHost host;
    Lv2ParameterPort port(&FakeHost::write, &host, &host.touchFeature, nullptr);
    port.beginGesture(kParamDuration);
    port.performEdit(kParamDuration, 0.75f);
    port.endGesture(kParamDuration);
    port.beginGesture(kNumParams);
    EXPECT_EQ(host.touches, (std::vector<Touched>{{41, true}, {41, false}}));

    // Without ui:touch the gesture is only its edits.
    FakeHost plain;
    Lv2ParameterPort untouched(&FakeHost::write, &plain, nullptr, nullptr);
    untouched.beginGesture(kParamDuration);
    untouched.performEdit(kParamDuration, 0.75f);
    untouched.endGesture(kParamDuration);
    EXPECT_TRUE(plain.touches.empty());
    // 0.75 on Duration goes out as 75, the same write as with touch offered.
    EXPECT_EQ(plain.writes, (std::vector<Written>{{41, 75.0f}}));
}

// value() answers the defaults in host terms and 0 for indices outside the parameters.
TEST(Lv2ParameterPort, ValuesAreTheDefaultsUntilTheHostReportsItsOwn) {
    FakeHost host;
    Lv2ParameterPort port(&FakeHost::write, &host, nullptr, nullptr);
    EXPECT_EQ(port.value(kParamProbability), 1.0f);
    EXPECT_EQ(port.value(kParamProbability + 1), 0.0f);
    EXPECT_FLOAT_EQ(port.value(kParamStep), 7.0f / 15.0f);
    EXPECT_FLOAT_EQ(port.value(kParamNote), 2.0f / 7.0f);
    EXPECT_EQ(port.value(kParamDeclick), 1.0f);
    EXPECT_EQ(port.value(-1), 0.0f);
    EXPECT_EQ(port.value(kNumParams), 0.0f);
    // The host's first report of the default changes nothing.
    EXPECT_FALSE(port.hostReports(kParamStep, 8.0f));
    EXPECT_FALSE(port.hostReports(kParamDuration, 100.0f));
}

// Each row reports a panel-term value and expects whether the value changed and the host value
// that follows, e.g. 35 gives 0.35, 12 gives 11/15, 4.6 on the note gives 5/7, and 0.5 on a legato
// gives 1.0.
TEST(Lv2ParameterPort, HostReportsChangeValuesAndTheEchoOfAnEditChangesNothing) {
    FakeHost host;
    Lv2ParameterPort port(&FakeHost::write, &host, nullptr, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int index;
        float reported;
        bool changes;
        float hostValue;
    } cases[] = {
        {kParamProbability + 2, 35.0f, true, 0.35f},
        {kParamProbability + 2, 35.0f, false, 0.35f}, // the same again
        {kParamStep, 12.0f, true, 11.0f / 15.0f},
        {kParamStep, 40.0f, true, 1.0f}, // clamped to 16 steps, as the plug-in does
        {kParamNote, 4.6f, true, 5.0f / 7.0f},
        {kParamLegato, 0.5f, true, 1.0f},
        {kParamGateOff, 150.0f, true, 1.5f}, // percentages are not clamped
        {kParamOutput, nan, true, 1.0f},     // NaN: the default, as the plug-in takes it
        {kParamOutput, nan, true, 1.0f},
        {-1, 50.0f, false, 0.0f},
        {kNumParams, 50.0f, false, 0.0f},
    };
    // Rows run in order against one port, so a repeated row is checked against the value the row
    // before it set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(port.hostReports(c.index, c.reported), c.changes);
        EXPECT_FLOAT_EQ(port.value(c.index), c.hostValue);
    }

    // A host that reports back what the panel wrote moves nothing: the
    // panel's value stays, even where the port's float rounds it.
    port.performEdit(kParamDuration, 0.3f);
    ASSERT_FALSE(host.writes.empty());
    EXPECT_FALSE(port.hostReports(kParamDuration, host.writes.back().value));
    EXPECT_FLOAT_EQ(port.value(kParamDuration), 0.3f);
    EXPECT_TRUE(host.touches.empty());
}

// The listener records the host's write count at each call: 0 before the first write and 1 before
// the second shows it runs after the value is set and before the write.
TEST(Lv2ParameterPort, TheEditListenerHearsEachEditBeforeTheHostDoes) {
    FakeHost host;
    Lv2ParameterPort port(&FakeHost::write, &host, nullptr, nullptr);
    std::vector<std::pair<int, std::size_t>> heard; // index, writes the host had by then
    port.setEditListener([&](int index) {
        heard.push_back({index, host.writes.size()});
        EXPECT_FLOAT_EQ(port.value(index), 0.7f); // the new value is in place
    });
    port.performEdit(kParamDuration, 0.7f);
    port.performEdit(kParamProbability + 4, 0.7f);
    // An out-of-range edit reaches neither the listener nor the host.
    port.performEdit(kNumParams, 0.7f);
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::size_t>>{{kParamDuration, 0},
                                                               {kParamProbability + 4, 1}}));
    EXPECT_EQ(host.writes.size(), 2u);
}

// A refused size answers false, and a zero or negative size is never passed to the host, so only
// two requests are recorded.
TEST(Lv2ParameterPort, SizeRequestsGoToTheHostsResizeFeature) {
    FakeHost host;
    Lv2ParameterPort port(&FakeHost::write, &host, nullptr, &host.resizeFeature);
    EXPECT_TRUE(port.canRequestSize());
    EXPECT_TRUE(port.requestSize(440, 210));
    host.refuseSize = true;
    EXPECT_FALSE(port.requestSize(500, 300));
    EXPECT_FALSE(port.requestSize(0, 210));
    EXPECT_FALSE(port.requestSize(440, -1));
    EXPECT_EQ(host.sizes, (std::vector<std::pair<int, int>>{{440, 210}, {500, 300}}));

    Lv2ParameterPort without(&FakeHost::write, &host, nullptr, nullptr);
    EXPECT_FALSE(without.canRequestSize());
    EXPECT_FALSE(without.requestSize(440, 210));
    // A resize feature whose function is null counts as no feature at all.
    LV2UI_Resize empty{&host, nullptr};
    Lv2ParameterPort emptyResize(&FakeHost::write, &host, nullptr, &empty);
    EXPECT_FALSE(emptyResize.canRequestSize());
    EXPECT_EQ(host.sizes.size(), 2u);
}

// With no write function, touch or resize, the gesture calls and idle do nothing and the edit
// stays readable from value().
TEST(Lv2ParameterPort, WithoutAWriteFunctionEditsStayInThePort) {
    Lv2ParameterPort port(nullptr, nullptr, nullptr, nullptr);
    port.beginGesture(kParamOutput);
    port.performEdit(kParamOutput, 0.25f);
    port.endGesture(kParamOutput);
    port.idle();
    EXPECT_FLOAT_EQ(port.value(kParamOutput), 0.25f);
}

} // namespace
