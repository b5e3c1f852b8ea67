// The panel tests on a fake port: values as stored, every request recorded.
#include "core/parameter_ids.h"
#include "tests/panel/panel_port_fixture.h"

#include <array>

namespace paneltest {
namespace {

// Serves as both the port the editor talks to and the host the fixture drives; values start at 0
// because the array is zero-initialised.
class FakeParameterPort : public ParameterPort, public PortUnderTest {
public:
    float value(int index) override {
        return index >= 0 && index < kNumParams ? values[static_cast<std::size_t>(index)] : 0.0f;
    }
    void beginGesture(int index) override { calls.push_back({PortCall::Begin, index}); }
    // The edit is recorded and then stored, so a later value() returns what was sent, as with a
    // host that accepts every edit.
    void performEdit(int index, float newValue) override {
        calls.push_back({PortCall::Edit, index, newValue});
        hostStores(index, newValue);
    }
    void endGesture(int index) override { calls.push_back({PortCall::End, index}); }
    bool canRequestSize() override { return false; }
    bool requestSize(int, int) override { return false; }
    // Idle requests are recorded too; gestures() filters them out.
    void idle() override { calls.push_back({PortCall::Idle}); }

    ParameterPort& port() override { return *this; }
    // Indices outside the parameters are dropped silently.
    void hostStores(int index, float newValue) override {
        if (index >= 0 && index < kNumParams) {
            values[static_cast<std::size_t>(index)] = newValue;
        }
    }
    // Returns a copy, so clearing later does not change a list already taken.
    std::vector<PortCall> heard() const override { return calls; }
    void clearHeard() override { calls.clear(); }

private:
    std::array<float, kNumParams> values{};
    std::vector<PortCall> calls;
};

std::unique_ptr<PortUnderTest> makeFakePort() {
    return std::make_unique<FakeParameterPort>();
}

} // namespace

// Runs every PanelPortTest against this fake; SetUp calls the factory once per test.
INSTANTIATE_TEST_SUITE_P(FakePort, PanelPortTest, ::testing::Values(&makeFakePort));

} // namespace paneltest
