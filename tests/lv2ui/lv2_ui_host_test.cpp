// The built LV2 UI binary, loaded as a host loads it, on a private Xvfb
// server: its panel in a host's top-level window, the host's port events,
// the pointer moved with xdotool while the host idles the UI, and the
// lifetimes and threads hosts use.
// GoogleTest before Xlib: Xlib's macros None and Bool clash with its names.
// clang-format off
#include <gtest/gtest.h>
#include "tests/lv2ui/lv2_ui_loader.h"
// clang-format on

#include "core/panel_terms.h"
#include "core/parameter_ids.h"
#include "formats/lv2/bundle_identity.h"
#include "tests/lv2ui/panel_picture.h"
#include "tests/x11/x11_display_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using lv2uitest::HostedUi;
using lv2uitest::HostOffers;
using lv2uitest::PanelPicture;
using lv2uitest::UiCall;
using lv2uitest::UiLibrary;
using x11test::Pixels;

// Loads the built UI library as a host does and embeds it in a top-level window on an Xvfb display
// that each test starts, then judges the UI two ways: by reading the window's pixels back and
// comparing them with a PanelPicture of the expected values, and by the write, touch and resize
// calls HostedUi records as UiCall entries. The fixture starts the server, opens the test's own
// connection, loads the library and maps one host window before each test, skipping when Xvfb is
// missing. Pointer tests run xdotool inside runWhileIdling so the UI keeps being idled while the
// events arrive. kWidth and kHeight are the panel's size, the one the UI asks for first.
constexpr int kWidth = 440;
constexpr int kHeight = 210;
// Screen position of the host window; panel coordinates plus these give root-window coordinates
// for xdotool.
constexpr int kHostX = 40;
constexpr int kHostY = 30;

// Formats a position as the "x y" pair xdotool's mousemove takes.
std::string point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Integer centre, rounding down: left 10 and right 21 give x 15.
CPoint centreOf(const CRect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The calls of one port, in order.
std::vector<UiCall> callsOf(const std::vector<UiCall>& calls, std::uint32_t port) {
    std::vector<UiCall> picked;
    for (const UiCall& call : calls) {
        // Resize calls carry no meaningful port, so they are left out before matching.
        if (call.kind != UiCall::Resize && call.port == port) {
            picked.push_back(call);
        }
    }
    return picked;
}

// True on any write or touch, whatever its port; tests use it to show the UI sent nothing but its
// size request.
bool anyWriteOrTouch(const std::vector<UiCall>& calls) {
    for (const UiCall& call : calls) {
        if (call.kind != UiCall::Resize) {
            return true;
        }
    }
    return false;
}

// One touched gesture on port: grabbed, writes, released; answers the writes.
std::vector<float> touchedWrites(const std::vector<UiCall>& calls, std::uint32_t port) {
    // Expects a grab, at least one write and a release; any touch in between fails the nesting
    // check.
    const auto gesture = callsOf(calls, port);
    std::vector<float> written;
    EXPECT_GE(gesture.size(), 3u);
    // A short list has no grab and release to check, so the checks below would index past it.
    if (gesture.size() < 3) {
        return written;
    }
    EXPECT_EQ(gesture.front().kind, UiCall::Touch);
    EXPECT_TRUE(gesture.front().grabbed);
    EXPECT_EQ(gesture.back().kind, UiCall::Touch);
    EXPECT_FALSE(gesture.back().grabbed);
    for (std::size_t i = 1; i + 1 < gesture.size(); ++i) {
        EXPECT_EQ(gesture[i].kind, UiCall::Write) << "one gesture, no nesting";
        EXPECT_EQ(gesture[i].size, sizeof(float));
        EXPECT_EQ(gesture[i].protocol, 0u);
        written.push_back(gesture[i].value);
    }
    return written;
}

// Xlib error handlers are plain functions, so the count lives at namespace scope and each test
// that uses it resets it first.
int hostErrors = 0;
int countHostError(Display* /*display*/, XErrorEvent* /*error*/) {
    ++hostErrors;
    return 0;
}

class Lv2UiHost : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp, and the test body is then skipped.
    void SetUp() override {
        server = x11test::XvfbServer::start();
        if (server == nullptr) {
            GTEST_SKIP() << "Xvfb is not installed or did not start";
        }
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        std::string error;
        library = UiLibrary::load(TARVOKIN_LV2_UI_PATH, &error);
        ASSERT_NE(library, nullptr) << error;
        host = makeHostWindow(kHostX, kHostY);
    }

    void TearDown() override {
        // Unloads the UI library before the test's display connection is closed.
        library.reset();
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }

    Window makeHostWindow(int x, int y) {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, kWidth,
                                                  kHeight, 0, 0, 0x303030);
        XStoreName(display, window, "Test host");
        XMapWindow(display, window);
        // Syncs so the window exists on the server before a UI is asked to embed in it.
        XSync(display, False);
        return window;
    }

    Pixels windowPixels(Window window) {
        return x11test::readPixels(display, window, kWidth, kHeight);
    }

    // Writes the shown pixels as a PNG artifact only when a file name is given, then compares them
    // with the expected picture.
    void expectShows(Window window, PanelPicture& picture, const std::string& what,
                     const std::string& png = "") {
        const Pixels shown = windowPixels(window);
        if (!png.empty()) {
            x11test::writePng(shown, x11test::artifactPath(png));
        }
        std::string why;
        EXPECT_TRUE(lv2uitest::looksTheSame(shown, picture.pixels(), &why)) << what << ": " << why;
    }

    bool havePointerTool() { return x11test::haveProgram("xdotool"); }

    std::unique_ptr<x11test::XvfbServer> server;
    Display* display = nullptr;
    std::unique_ptr<UiLibrary> library;
    Window host = 0;
};

// The library describes exactly one UI, offers only the idle interface among these, and its idle
// answers 1, closed, for a null handle.
TEST_F(Lv2UiHost, TheBinaryDescribesThePanelsUiAndItsIdleInterface) {
    const LV2UI_Descriptor* ui = library->descriptor(0);
    ASSERT_NE(ui, nullptr);
    EXPECT_STREQ(ui->URI, kTarvokinLv2UiUri);
    EXPECT_EQ(library->descriptor(1), nullptr);
    ASSERT_NE(ui->extension_data, nullptr);
    const auto* idle =
        static_cast<const LV2UI_Idle_Interface*>(ui->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(idle->idle, nullptr);
    EXPECT_EQ(ui->extension_data(LV2_UI__showInterface), nullptr);
    EXPECT_EQ(ui->extension_data(LV2_UI__resize), nullptr);
    EXPECT_EQ(ui->extension_data(nullptr), nullptr);
    EXPECT_EQ(idle->idle(nullptr), 1);
}

// The first call must be the resize request with the panel's size, and the panel must be the host
// window's only child, mapped at full size.
TEST_F(Lv2UiHost, ThePanelIsTheParentsOneChildAndShowsTheDefaults) {
    HostedUi ui(*library, host);
    ASSERT_TRUE(ui.made());
    ASSERT_FALSE(ui.calls().empty());
    EXPECT_EQ(ui.calls().front().kind, UiCall::Resize);
    EXPECT_EQ(ui.calls().front().width, kWidth);
    EXPECT_EQ(ui.calls().front().height, kHeight);
    EXPECT_EQ(x11test::childrenOf(display, host), std::vector<Window>{ui.widget()});
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display, ui.widget(), &attributes), 0);
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    EXPECT_EQ(attributes.map_state, IsViewable);
    // After idling, idle still answers 0, so the UI reports itself open.
    ui.idleFor(5);
    EXPECT_EQ(ui.idle(), 0);
    PanelPicture defaults;
    expectShows(ui.widget(), defaults, "defaults", "lv2ui_default.png");
    EXPECT_FALSE(anyWriteOrTouch(ui.calls()));
}

TEST_F(Lv2UiHost, WithoutAParentOrAnXWindowThereIsNoUi) {
    HostOffers noParent;
    noParent.parent = false;
    EXPECT_FALSE(HostedUi(*library, host, noParent).made());
    // An id that is no window: nothing to embed in.
    EXPECT_FALSE(HostedUi(*library, Window{0x7FFFFF0}).made());
    // No X server to reach.
    const std::string name = server->name();
    // With DISPLAY unset the UI has no server to open; DISPLAY is restored so later steps and
    // tests reach Xvfb again.
    unsetenv("DISPLAY");
    EXPECT_FALSE(HostedUi(*library, host).made());
    setenv("DISPLAY", name.c_str(), 1);
    XSync(display, False);
    // None of the failed attempts left a window behind in the host.
    EXPECT_TRUE(x11test::childrenOf(display, host).empty());
    // The features a host need not offer.
    HostOffers bare;
    // Without ui:resize there is no size request, so no call at all is recorded.
    bare.resize = false;
    bare.touch = false;
    bare.idleInterface = false;
    HostedUi ui(*library, host, bare);
    ASSERT_TRUE(ui.made());
    EXPECT_TRUE(ui.calls().empty());
    ui.idleFor(3);
    PanelPicture defaults;
    expectShows(ui.widget(), defaults, "without resize and touch");
}

// Each port event sets the picture through hostValueFromPanelTerms, the same panel-to-host
// conversion the UI is expected to apply.
TEST_F(Lv2UiHost, PortEventsRedrawThePanelAndWriteNothing) {
    HostedUi ui(*library, host);
    ASSERT_TRUE(ui.made());
    ui.idleFor(2);
    PanelPicture picture;
    const struct {
        int index;
        float portValue;
    } values[] = {
        {kParamProbability + 1, 35.0f},
        {kParamProbability + 2, 0.0f},
        {kParamLegato + 3, 1.0f},
        {kParamStep, 12.0f},
        {kParamNote, 5.0f},
        {kParamDeclick, 0.0f},
        {kParamDuration, 60.0f},
        {kParamGateOff, 40.0f},
        {kParamOutput, 90.0f},
    };
    for (const auto& v : values) {
        ui.portEvent(parameterPort(v.index), v.portValue);
        picture.set(v.index, hostValueFromPanelTerms(v.index, v.portValue));
    }
    ui.portEvent(kPortEnabled, 0.0f); // the host's bypass is not the panel's
    ui.idleFor(3);
    expectShows(ui.widget(), picture, "after port events", "lv2ui_port_events.png");
    EXPECT_FALSE(anyWriteOrTouch(ui.calls()));
}

// Each gesture clears the recorded calls first so touchedWrites sees only that gesture.
TEST_F(Lv2UiHost, ADragAClickAMenuChoiceAndAControlClickWriteTheirPortsInsideTouches) {
    if (!havePointerTool()) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    HostedUi ui(*library, host);
    ASSERT_TRUE(ui.made());
    ui.idleFor(3);
    ui.clearCalls();
    PanelPicture picture;

    // Step 2's probability from the bottom to the top.
    const CRect slider = picture.controlRect(kParamProbability + 1);
    const int x = kHostX + centreOf(slider).x;
    ui.runWhileIdling([&] {
        // Starts 4 px above the slider's bottom and moves 10 px at a time to 20 px above its top,
        // pausing 40 ms so each step is handled while idling.
        x11test::xdotool("mousemove " + point(x, kHostY + slider.bottom - 4) + " mousedown 1");
        for (int y = slider.bottom - 4; y >= slider.top - 20; y -= 10) {
            x11test::xdotool("mousemove " + point(x, kHostY + y));
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        x11test::xdotool("mouseup 1");
    });
    const auto dragged = touchedWrites(ui.calls(), parameterPort(kParamProbability + 1));
    ASSERT_GE(dragged.size(), 2u);
    // An upward drag must write strictly rising values and end at the top, 100.
    for (std::size_t i = 1; i < dragged.size(); ++i) {
        EXPECT_GT(dragged[i], dragged[i - 1]);
    }
    EXPECT_EQ(dragged.back(), 100.0f);

    // Legato 5 on.
    ui.clearCalls();
    const CPoint legato = centreOf(picture.controlRect(kParamLegato + 4));
    ui.runWhileIdling([&] {
        x11test::xdotool("mousemove " + point(kHostX + legato.x, kHostY + legato.y) + " click 1");
    });
    EXPECT_EQ(touchedWrites(ui.calls(), parameterPort(kParamLegato + 4)), std::vector<float>{1.0f});

    // The Step menu's list: the twelfth entry.
    ui.clearCalls();
    const CRect menu = picture.controlRect(kParamStep);
    bool listed = false;
    ui.runWhileIdling([&] {
        const CPoint c = centreOf(menu);
        x11test::xdotool("mousemove " + point(kHostX + c.x, kHostY + c.y) + " click 1");
        CRect list;
        listed = x11test::findWindowByName("Tarvokin menu", list);
        if (!listed) {
            return;
        }
        // Row height assumes a 1 px border and 16 rows; a list 322 px high gives rows of 20 px and
        // the centre of the twelfth row at top + 1 + 220 + 10.
        const int rowHeight = (list.height() - 2) / 16;
        const int y = list.top + 1 + 11 * rowHeight + rowHeight / 2;
        x11test::xdotool("mousemove " + point(list.left + list.width() / 2, y));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        x11test::xdotool("click 1");
    });
    // Without the list there is no entry to pick, so the write check below would mean nothing.
    ASSERT_TRUE(listed) << "the pop-up list did not appear";
    EXPECT_EQ(touchedWrites(ui.calls(), parameterPort(kParamStep)), std::vector<float>{12.0f});

    // Control-click on Output: back to the middle.
    ui.clearCalls();
    const CPoint output = centreOf(picture.controlRect(kParamOutput));
    ui.runWhileIdling([&] {
        // Control-click sends Output back to 50, its middle in panel terms.
        x11test::xdotool("mousemove " + point(kHostX + output.x, kHostY + output.y) +
                         " keydown ctrl click 1 keyup ctrl");
    });
    EXPECT_EQ(touchedWrites(ui.calls(), parameterPort(kParamOutput)), std::vector<float>{50.0f});

    // The picture takes host values: the top of the slider is 1.0 and Output's 50 is 0.5.
    picture.set(kParamProbability + 1, 1.0f);
    picture.set(kParamLegato + 4, 1.0f);
    picture.set(kParamStep, hostValueFromPanelTerms(kParamStep, 12.0));
    picture.set(kParamOutput, 0.5f);
    expectShows(ui.widget(), picture, "after the edits", "lv2ui_edited.png");
}

TEST_F(Lv2UiHost, OpeningAndClosingManyTimesLeavesNothingBehind) {
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        HostedUi ui(*library, host);
        ASSERT_TRUE(ui.made());
        // round % 16 + 1 cycles the step port through 1 to 16.
        ui.portEvent(parameterPort(kParamStep), static_cast<float>(round % 16 + 1));
        ui.idleFor(1);
        ui.cleanup();
        XSync(display, False);
        // Each cleanup must remove the panel from the host before the next round opens one.
        ASSERT_TRUE(x11test::childrenOf(display, host).empty());
    }
    HostedUi last(*library, host);
    ASSERT_TRUE(last.made());
    last.idleFor(3);
    PanelPicture defaults;
    expectShows(last.widget(), defaults, "after 25 rounds");
}

TEST_F(Lv2UiHost, TwoUisAtOnceWorkApart) {
    const Window other = makeHostWindow(kHostX, kHostY + kHeight + 20);
    auto first = std::make_unique<HostedUi>(*library, host);
    HostedUi second(*library, other);
    ASSERT_TRUE(first->made());
    ASSERT_TRUE(second.made());
    first->portEvent(parameterPort(kParamProbability), 0.0f);
    second.portEvent(parameterPort(kParamOutput), 25.0f);
    first->idleFor(3);
    second.idleFor(3);
    PanelPicture firstPicture;
    firstPicture.set(kParamProbability, 0.0f);
    PanelPicture secondPicture;
    secondPicture.set(kParamOutput, hostValueFromPanelTerms(kParamOutput, 25.0));
    expectShows(first->widget(), firstPicture, "first");
    expectShows(second.widget(), secondPicture, "second");

    // Destroying the first UI must leave the second drawing and taking port events, and the
    // first's host window without children.
    first.reset();
    second.portEvent(parameterPort(kParamLegato), 1.0f);
    second.idleFor(3);
    secondPicture.set(kParamLegato, 1.0f);
    expectShows(second.widget(), secondPicture, "second after the first closed");
    EXPECT_TRUE(x11test::childrenOf(display, host).empty());
}

TEST_F(Lv2UiHost, AHostThatDestroysTheParentFirstSeesTheUiClosedAndNoError) {
    hostErrors = 0;
    // Counts any X error the test's connection receives from here on.
    XSetErrorHandler(&countHostError);
    HostedUi ui(*library, host);
    ASSERT_TRUE(ui.made());
    ui.idleFor(2);
    XDestroyWindow(display, host);
    XSync(display, False);
    int answer = 0;
    // Polls idle for up to 50 times 20 ms, about one second, until it answers nonzero.
    for (int i = 0; i < 50 && answer == 0; ++i) {
        answer = ui.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(answer, 1) << "idle reports the UI closed once its window is gone";
    // After closing, a port event must not reopen anything: idle keeps answering 1.
    ui.portEvent(parameterPort(kParamStep), 3.0f);
    EXPECT_EQ(ui.idle(), 1);
    ui.cleanup();
    // Getting the counting handler back shows nothing replaced it while the UI ran.
    EXPECT_EQ(XSetErrorHandler(nullptr), &countHostError);
    EXPECT_EQ(hostErrors, 0);

    // The old host window is destroyed, so a new one is made for the second UI.
    host = makeHostWindow(kHostX, kHostY);
    HostedUi again(*library, host);
    ASSERT_TRUE(again.made());
    again.idleFor(3);
    PanelPicture defaults;
    expectShows(again.widget(), defaults, "a new UI afterwards");
}

// A host may run each UI on a thread of its own: each thread's windows use
// that thread's own X connection.
TEST_F(Lv2UiHost, ThreadsEachDrivingTheirOwnUi) {
    const Window other = makeHostWindow(kHostX, kHostY + kHeight + 20);
    Pixels fromThread;
    std::atomic<bool> threadMade{false};
    std::atomic<bool> threadDone{false};
    // Sets threadDone on every path out, so the main thread's idling loop below always ends.
    std::thread elsewhere([&] {
        HostedUi ui(*library, other);
        threadMade = ui.made();
        if (!ui.made()) {
            threadDone = true;
            return;
        }
        ui.portEvent(parameterPort(kParamNote), 6.0f);
        ui.portEvent(parameterPort(kParamDuration), 20.0f);
        ui.idleFor(25);
        // Reads the thread's panel through a connection of the thread's own.
        if (Display* own = XOpenDisplay(nullptr)) {
            fromThread = x11test::readPixels(own, ui.widget(), kWidth, kHeight);
            XCloseDisplay(own);
        }
        ui.cleanup();
        threadDone = true;
    });
    {
        HostedUi ui(*library, host);
        EXPECT_TRUE(ui.made());
        ui.portEvent(parameterPort(kParamStep), 4.0f);
        // The main thread keeps idling its own UI the whole time the other thread works.
        while (!threadDone) {
            ui.idle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ui.idleFor(2);
        PanelPicture here;
        here.set(kParamStep, hostValueFromPanelTerms(kParamStep, 4.0));
        expectShows(ui.widget(), here, "the main thread's UI");
    }
    elsewhere.join();
    ASSERT_TRUE(threadMade);
    PanelPicture there;
    there.set(kParamNote, hostValueFromPanelTerms(kParamNote, 6.0));
    there.set(kParamDuration, hostValueFromPanelTerms(kParamDuration, 20.0));
    std::string why;
    EXPECT_TRUE(lv2uitest::looksTheSame(fromThread, there.pixels(), &why)) << why;
    // Syncs so the other UI's cleanup has reached the server before its host window's children are
    // checked.
    XSync(display, False);
    EXPECT_TRUE(x11test::childrenOf(display, other).empty());
}

} // namespace
