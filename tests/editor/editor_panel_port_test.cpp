// The panel tests of every port, run on the VST 2.4 effect's port: a real
// effect behind it and the fake host hearing what the panel sends.
#include "formats/vst2/editor/effect_parameter_port.h"
#include "tests/editor/editor_fixture.h"
#include "tests/panel/panel_port_fixture.h"

namespace paneltest {
namespace {

class EffectPortUnderTest : public PortUnderTest {
public:
    // Members are built in declaration order, so the fake services and host exist before the
    // effect is created with the host's callback, and the port is built on that effect last.
    EffectPortUnderTest() : effect(createEffectInstance(&FakeHost::callback)), effectPort(effect) {}
    // Closes the effect through its own dispatcher before the members go, and only if creation
    // gave one.
    ~EffectPortUnderTest() override {
        if (effect != nullptr) {
            record()->dispatcher(record(), effClose, 0, 0, nullptr, 0.0f);
        }
    }

    bool made() const { return effect != nullptr; }
    ParameterPort& port() override { return effectPort; }
    void hostStores(int index, float value) override {
        record()->setParameter(record(), index, value);
    }
    // Maps the host's log, in order, to port calls: begin, automate (value from opt), end and
    // idle; any other request is dropped.
    std::vector<PortCall> heard() const override {
        std::vector<PortCall> calls;
        for (const HostRequest& r : host.requests()) {
            if (r.opcode == audioMasterBeginEdit) {
                calls.push_back({PortCall::Begin, r.index});
            } else if (r.opcode == audioMasterAutomate) {
                calls.push_back({PortCall::Edit, r.index, r.opt});
            } else if (r.opcode == audioMasterEndEdit) {
                calls.push_back({PortCall::End, r.index});
            } else if (r.opcode == audioMasterIdle) {
                calls.push_back({PortCall::Idle});
            }
        }
        return calls;
    }
    void clearHeard() override { host.clear(); }

private:
    AEffect* record() const { return effect->getAeffect(); }

    FakeServices services;
    FakeHost host;
    AudioEffect* effect;
    EffectParameterPort effectPort;
};

// Gives null rather than a port with no effect behind it.
std::unique_ptr<PortUnderTest> makeEffectPort() {
    auto port = std::make_unique<EffectPortUnderTest>();
    return port->made() ? std::move(port) : nullptr;
}

} // namespace

// The shared panel suite runs once with this factory.
INSTANTIATE_TEST_SUITE_P(EffectPort, PanelPortTest, ::testing::Values(&makeEffectPort));

} // namespace paneltest
