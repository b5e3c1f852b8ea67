// The LV2 UI in-process, its frame offscreen: the features it needs, what
// the host's port events do, a clean-up from inside a write, and the
// module's shared bitmaps.
#include "core/parameter_ids.h"
#include "formats/lv2/bundle_identity.h"
#include "formats/lv2/ui/tarvokin_lv2_ui.h"
#include "gui/bitmap_cache.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/con_off_button.h"
#include "gui/coption_menu.h"
#include "gui/cparam_display.h"
#include "gui/cvertical_slider.h"
#include "gui/posix/offscreen_window.h"
#include "gui/window_backend.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Creates the UI object in-process through its create function, with offscreen windows forced for
// each test so no X server is needed, and passes the fixture's Heard record as controller and as
// the handle of the resize and touch features. Tests reach the controls through editor().panel(),
// click through the frame's OffscreenWindow, and call idle() so the clicks are handled. Heard can
// also destroy the UI from inside a write or a touch, to check that idle() returns 1 and the
// gesture still ends with a release.
struct Heard {
    std::vector<std::uint32_t> writes;
    std::vector<std::uint32_t> touches;
    std::vector<std::pair<int, int>> sizes;
    // Set to make the next write, or the next touch, destroy the UI, as a
    // host may.
    std::unique_ptr<TarvokinLv2Ui>* destroyOnWrite = nullptr;
    std::unique_ptr<TarvokinLv2Ui>* destroyOnTouch = nullptr;
};

// Records only the port; on the first write after destroyOnWrite is set, destroys the UI and
// clears the pointer so only that write does so.
void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t, std::uint32_t,
           const void*) {
    auto* heard = static_cast<Heard*>(controller);
    heard->writes.push_back(port);
    if (heard->destroyOnWrite != nullptr) {
        heard->destroyOnWrite->reset();
        heard->destroyOnWrite = nullptr;
    }
}

void touch(LV2UI_Feature_Handle handle, std::uint32_t port, bool) {
    auto* heard = static_cast<Heard*>(handle);
    heard->touches.push_back(port);
    if (heard->destroyOnTouch != nullptr) {
        // Clears the pointer before the reset, so a touch made while the UI is being destroyed
        // finds it empty and resets nothing twice.
        auto* ui = heard->destroyOnTouch;
        heard->destroyOnTouch = nullptr;
        ui->reset();
    }
}

int resize(LV2UI_Feature_Handle handle, int width, int height) {
    static_cast<Heard*>(handle)->sizes.push_back({width, height});
    return 0;
}

class Lv2UiInProcess : public ::testing::Test {
protected:
    // Switched back off in TearDown so the setting does not carry into other tests.
    void SetUp() override { setForceOffscreenWindows(true); }
    void TearDown() override { setForceOffscreenWindows(false); }

    // A UI with the features listed, any of "parent", "resize", "touch".
    std::unique_ptr<TarvokinLv2Ui> make(std::vector<std::string> offered) {
        std::vector<LV2_Feature> features;
        for (const auto& name : offered) {
            if (name == "parent") {
                features.push_back({LV2_UI__parent, &parentStandIn});
            } else if (name == "resize") {
                features.push_back({LV2_UI__resize, &resizeFeature});
            } else if (name == "touch") {
                features.push_back({LV2_UI__touch, &touchFeature});
            }
        }
        features.push_back({nullptr, nullptr}); // a host's stray entry is skipped
        std::vector<const LV2_Feature*> list;
        for (const auto& feature : features) {
            list.push_back(&feature);
        }
        // The null entry ends the feature array for create.
        list.push_back(nullptr);
        return TarvokinLv2Ui::create(&write, &heard, list.data());
    }

    // Dereferences the result of of(), so the frame must have an offscreen window.
    static OffscreenWindow& windowOf(TarvokinLv2Ui& ui) {
        return *OffscreenWindow::of(ui.editor().frame());
    }

    Heard heard;
    int parentStandIn = 0; // offscreen frames ignore their parent
    LV2UI_Resize resizeFeature{&heard, &resize};
    LV2UI_Touch touchFeature{&heard, &touch};
};

// Without ui:parent, or with no feature array at all, no UI is made and no size is asked for.
TEST_F(Lv2UiInProcess, NeedsAParentAndAsksForThePanelsSizeWhereItCan) {
    EXPECT_EQ(make({"resize", "touch"}), nullptr);
    EXPECT_EQ(TarvokinLv2Ui::create(&write, &heard, nullptr), nullptr);
    EXPECT_TRUE(heard.sizes.empty());

    auto ui = make({"parent"});
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(heard.sizes.empty());
    // Offscreen the panel has no window of its own: the entry point refuses such a UI.
    EXPECT_EQ(ui->widget(), nullptr);
    EXPECT_EQ(ui->idle(), 0);

    // With ui:resize the UI asks once for 440 by 210.
    auto sized = make({"parent", "resize"});
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(heard.sizes, (std::vector<std::pair<int, int>>{{440, 210}}));
    EXPECT_EQ(sized->editor().frame()->getNbViews(), 41);
}

// 35 on a step probability puts its slider at 0.35, 12 on the step port picks menu index 11, and 1
// turns a legato button on.
TEST_F(Lv2UiInProcess, PortEventsMoveTheirControlAndSendNothingBack) {
    auto ui = make({"parent", "resize", "touch"});
    ASSERT_NE(ui, nullptr);
    const TarvokinPanel& panel = ui->editor().panel();
    ui->portEvent(parameterPort(kParamProbability + 2), sizeof(float), 0,
                  std::array<float, 1>{35.0f}.data());
    ui->portEvent(parameterPort(kParamStep), sizeof(float), 0, std::array<float, 1>{12.0f}.data());
    ui->portEvent(parameterPort(kParamLegato + 4), sizeof(float), 0,
                  std::array<float, 1>{1.0f}.data());
    EXPECT_FLOAT_EQ(panel.getStepSlider(2)->getValue(), 0.35f);
    EXPECT_EQ(panel.getStepMenu()->getCurrentIndex(), 11);
    EXPECT_EQ(panel.getLegatoButton(4)->getValue(), 1.0f);

    // Anything but a float on a parameter's control port is left alone.
    const float fifty = 50.0f;
    const double wide = 50.0;
    // Protocol 1, a double's size, a null buffer and a zero size are each ignored, as is any port
    // that is not a parameter's.
    ui->portEvent(parameterPort(kParamDuration), sizeof fifty, 1, &fifty);
    ui->portEvent(parameterPort(kParamDuration), sizeof wide, 0, &wide);
    ui->portEvent(parameterPort(kParamDuration), sizeof fifty, 0, nullptr);
    ui->portEvent(parameterPort(kParamDuration), 0, 0, &fifty);
    const std::uint32_t others[] = {kPortInputLeft, kPortOutputRight, kPortSongPosition,
                                    kPortEnabled,   kNumLv2Ports,     0xFFFFFFFFu};
    for (std::uint32_t port : others) {
        ui->portEvent(port, sizeof fifty, 0, &fifty);
    }
    // Duration's slider is still at its default 1.0 after all the ignored events.
    EXPECT_EQ(panel.getLevelSlider(kParamDuration)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(panel.getStepSlider(2)->getValue(), 0.35f);
    EXPECT_EQ(ui->idle(), 0);
    EXPECT_TRUE(heard.writes.empty());
    EXPECT_TRUE(heard.touches.empty());
}

// The host need not report an edit back: the panel shows its effects at once.
TEST_F(Lv2UiInProcess, AnEditShowsOnThePanelWithoutTheHostReportingIt) {
    auto ui = make({"parent", "touch"});
    ASSERT_NE(ui, nullptr);
    ui->idle();
    const TarvokinPanel& panel = ui->editor().panel();
    OffscreenWindow& window = windowOf(*ui);
    // The pop-up will answer index 11, so clicking the menu picks the twelfth entry.
    window.scriptChoices({11});
    const CRect menu = panel.getStepMenu()->getViewSize();
    window.click({menu.left + 2, menu.top + 2});
    const CRect output = panel.getLevelSlider(kParamOutput)->getViewSize();
    // Control-click sends Output back to its middle, shown as 50.
    window.click({output.left + 2, output.top + 2}, kLButton | kControl);
    ui->idle();

    EXPECT_EQ(heard.writes,
              (std::vector<std::uint32_t>{parameterPort(kParamStep), parameterPort(kParamOutput)}));
    // With 12 steps chosen, the first 12 sliders take the active handle and the rest the inactive
    // one.
    for (int step = 0; step < kNumSteps; ++step) {
        EXPECT_EQ(panel.getStepSlider(step)->getHandle(),
                  step < 12 ? panel.getActiveHandle() : panel.getInactiveHandle())
            << step;
    }
    char shown[256];
    panel.getLevelDisplay(kParamOutput)->getText(shown);
    EXPECT_STREQ(shown, "50");
}

// The host cleans up from inside the click's write, or from inside its
// touch grab: the idle call that delivered the click returns, and the
// gesture ends with one release.
TEST_F(Lv2UiInProcess, TheHostMayCleanUpFromInsideAWriteOrATouch) {
    const std::uint32_t legato = parameterPort(kParamLegato);
    const struct {
        bool inWrite;
        std::vector<std::uint32_t> writes;
    } cases[] = {{true, {legato}}, {false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inWrite ? "in the write" : "in the touch");
        // Clears the records and both destroy pointers between cases.
        heard = {};
        std::unique_ptr<TarvokinLv2Ui> ui = make({"parent", "touch"});
        ASSERT_NE(ui, nullptr);
        ui->idle();
        const CRect box = ui->editor().panel().getLegatoButton(0)->getViewSize();
        windowOf(*ui).queueClick({box.left + 2, box.top + 2});
        (c.inWrite ? heard.destroyOnWrite : heard.destroyOnTouch) = &ui;
        TarvokinLv2Ui* raw = ui.get();
        // idle answers 1 once the host has destroyed the UI during it, and the unique_ptr is empty
        // afterwards.
        EXPECT_EQ(raw->idle(), 1);
        EXPECT_EQ(ui, nullptr);
        // Destroyed in the write, the write was recorded; destroyed in the grab, no write follows.
        // Both cases still see grab and release.
        EXPECT_EQ(heard.writes, c.writes);
        EXPECT_EQ(heard.touches, (std::vector<std::uint32_t>{legato, legato}));
    }
}

// A second UI must reuse the first's pixel buffers, and a third made after both are destroyed
// still decodes nothing, so the decoded bitmaps outlive the UIs.
TEST_F(Lv2UiInProcess, ASecondUiDecodesNoBitmap) {
    auto first = make({"parent"});
    ASSERT_NE(first, nullptr);
    first->idle(); // draws every bitmap the panel uses
    const std::uint64_t decodes = bitmapDecodeCount();
    auto second = make({"parent"});
    ASSERT_NE(second, nullptr);
    second->idle();
    EXPECT_EQ(bitmapDecodeCount(), decodes);
    EXPECT_EQ(&second->editor().panel().getActiveHandle()->getPixels(),
              &first->editor().panel().getActiveHandle()->getPixels());
    second.reset();
    first.reset();
    auto third = make({"parent"});
    ASSERT_NE(third, nullptr);
    third->idle();
    EXPECT_EQ(bitmapDecodeCount(), decodes);
}

} // namespace
