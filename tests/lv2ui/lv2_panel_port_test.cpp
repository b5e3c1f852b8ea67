// The panel tests of every port, run on the LV2 UI's port: a fake host
// behind its write function and touch feature hears the control ports'
// values, which the port under test turns back into the host values the
// plug-in takes from them.
#include "core/panel_terms.h"
#include "formats/lv2/bundle_identity.h"
#include "formats/lv2/ui/lv2_parameter_port.h"
#include "tests/panel/panel_port_fixture.h"

#include <cstring>

namespace paneltest {
namespace {

// The parameter of a control port, or -1.
int parameterOf(std::uint32_t port) {
    return port >= kPortFirstParameter && port < kNumLv2Ports
               ? static_cast<int>(port - kPortFirstParameter)
               : -1;
}

class Lv2PortUnderTest : public PortUnderTest {
public:
    ParameterPort& port() override { return lv2Port; }
    // The host's control port takes the value in panel terms and reports it.
    void hostStores(int index, float value) override {
        lv2Port.hostReports(index, static_cast<float>(panelTermsFromHostValue(index, value)));
    }
    std::vector<PortCall> heard() const override { return calls; }
    void clearHeard() override { calls.clear(); }

private:
    // An LV2 host asks for no idle time; the port's idle call is recorded
    // where it arrives, so the panel's idle passes still show.
    class RecordingPort : public Lv2ParameterPort {
    public:
        explicit RecordingPort(Lv2PortUnderTest& host)
            : Lv2ParameterPort(&Lv2PortUnderTest::write, &host, &host.touchFeature, nullptr),
              host(host) {}
        void idle() override {
            host.calls.push_back({PortCall::Idle});
            Lv2ParameterPort::idle();
        }

    private:
        Lv2PortUnderTest& host;
    };

    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                      std::uint32_t protocol, const void* buffer) {
        auto* host = static_cast<Lv2PortUnderTest*>(controller);
        const int index = parameterOf(port);
        float value = 0.0f;
        if (size != sizeof value || protocol != 0 || index < 0) {
            host->calls.push_back({PortCall::Edit, -1, 0.0f}); // never expected
            return;
        }
        std::memcpy(&value, buffer, sizeof value);
        host->calls.push_back({PortCall::Edit, index, hostValueFromPanelTerms(index, value)});
    }
    static void touch(LV2UI_Feature_Handle handle, std::uint32_t port, bool grabbed) {
        auto* host = static_cast<Lv2PortUnderTest*>(handle);
        host->calls.push_back({grabbed ? PortCall::Begin : PortCall::End, parameterOf(port)});
    }

    LV2UI_Touch touchFeature{this, &Lv2PortUnderTest::touch};
    std::vector<PortCall> calls;
    RecordingPort lv2Port{*this};
};

std::unique_ptr<PortUnderTest> makeLv2Port() {
    return std::make_unique<Lv2PortUnderTest>();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Lv2Port, PanelPortTest, ::testing::Values(&makeLv2Port));

} // namespace paneltest
