// The panel through its parameter port: what it shows for the port's values,
// and what its controls send. Every test runs once per port instantiated
// with PanelPortTest.
#include "core/parameter_conversions.h"
#include "core/parameter_ids.h"
#include "gui/cbitmap.h"
#include "gui/con_off_button.h"
#include "gui/coption_menu.h"
#include "gui/cparam_display.h"
#include "gui/cvertical_slider.h"
#include "tests/panel/panel_port_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace paneltest {
namespace {

CPoint centre(const CRect& r) {
    // For example, {0, 0, 440, 210} gives (220, 105).
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Every control's value, in the order the frame holds them.
std::vector<float> controlValues(CFrame* frame) {
    std::vector<float> values;
    for (int i = 0; i < frame->getNbViews(); ++i) {
        // Only CControl views are kept, in frame order, so two calls on an unchanged frame compare
        // equal.
        if (auto* control = dynamic_cast<CControl*>(frame->getView(i))) {
            values.push_back(control->getValue());
        }
    }
    return values;
}

TEST_P(PanelPortTest, OpeningPlacesEveryControlAtThePortsValueAndSendsNothing) {
    for (int i = 0; i < kNumSteps; ++i) {
        // Probabilities rise by 1/16 per step, and legato is on for every third step.
        ports->hostStores(kParamProbability + i, static_cast<float>(i) / 16.0f);
        ports->hostStores(kParamLegato + i, i % 3 == 0 ? 1.0f : 0.0f);
    }
    // 11 of a top of 15 selects the twelfth entry, "12", and 5/7 selects entry 5, "1/8T".
    ports->hostStores(kParamStep, 11.0f / 15.0f);
    ports->hostStores(kParamNote, 5.0f / 7.0f);
    ports->hostStores(kParamDeclick, 1.0f);
    ports->hostStores(kParamDuration, 0.125f);
    ports->hostStores(kParamGateOff, 0.5f);
    ports->hostStores(kParamOutput, 0.75f);
    open();

    EXPECT_EQ(frame()->getNbViews(), 41);
    EXPECT_EQ(frame()->getViewSize(), (CRect{0, 0, 440, 210}));
    for (int i = 0; i < kNumSteps; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->getStepSlider(i)->getValue(), port().value(kParamProbability + i));
        EXPECT_EQ(panel->getLegatoButton(i)->getValue(), port().value(kParamLegato + i));
    }
    for (int index : {kParamDuration, kParamGateOff, kParamOutput}) {
        EXPECT_EQ(panel->getLevelSlider(index)->getValue(), port().value(index));
        EXPECT_EQ(panel->getLevelDisplay(index)->getValue(), port().value(index));
    }
    EXPECT_EQ(shownText(panel->getLevelDisplay(kParamDuration)), "13");
    EXPECT_EQ(shownText(panel->getStepMenu()), "12");
    EXPECT_EQ(shownText(panel->getNoteMenu()), "1/8T");
    EXPECT_EQ(panel->getDeclickButton()->getValue(), 1.0f);
    expectActiveHandles(12);
    // Opening may not write anything back, not even an idle request.
    EXPECT_TRUE(ports->heard().empty());
}

TEST_P(PanelPortTest, ParameterChangesMoveTheirControlsAndSendNothing) {
    open();
    // Each case pairs a parameter with the accessor of one control it drives, so level parameters
    // check both sliders and displays.
    const struct {
        int index;
        float value;
        CControl* (*control)(const TarvokinPanel&);
    } cases[] = {
        {kParamProbability + 3, 0.25f,
         [](const TarvokinPanel& p) -> CControl* { return p.getStepSlider(3); }},
        {kParamLegato + 4, 1.0f,
         [](const TarvokinPanel& p) -> CControl* { return p.getLegatoButton(4); }},
        {kParamDeclick, 1.0f,
         [](const TarvokinPanel& p) -> CControl* { return p.getDeclickButton(); }},
        {kParamDeclick, 0.0f,
         [](const TarvokinPanel& p) -> CControl* { return p.getDeclickButton(); }},
        {kParamDuration, 0.5f,
         [](const TarvokinPanel& p) -> CControl* { return p.getLevelSlider(kParamDuration); }},
        {kParamGateOff, 0.25f,
         [](const TarvokinPanel& p) -> CControl* { return p.getLevelDisplay(kParamGateOff); }},
        {kParamOutput, 0.75f,
         [](const TarvokinPanel& p) -> CControl* { return p.getLevelSlider(kParamOutput); }},
        {kParamOutput, 0.5f,
         [](const TarvokinPanel& p) -> CControl* { return p.getLevelDisplay(kParamOutput); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        hostSets(c.index, c.value);
        EXPECT_EQ(c.control(*panel)->getValue(), port().value(c.index));
    }
    // 2/7 selects entry 2, "1/16".
    hostSets(kParamNote, 2.0f / 7.0f);
    EXPECT_EQ(shownText(panel->getNoteMenu()), "1/16");

    // Indices of no parameter move nothing.
    const std::vector<float> before = controlValues(frame());
    // -1, kNumParams and 1000 all lie outside 0..kNumParams-1.
    for (int index : {-1, kNumParams, 1000}) {
        panel->applyParameter(index);
    }
    EXPECT_EQ(controlValues(frame()), before);
    EXPECT_TRUE(gestures().empty());
}

TEST_P(PanelPortTest, StepCountRecoloursTheHandles) {
    open();
    // Pixel (7, 4) must differ between the two handle bitmaps, or the window checks below could
    // not tell them apart.
    const CColor active = bitmapPixel(105, 7, 4);
    const CColor inactive = bitmapPixel(108, 7, 4);
    ASSERT_NE(active, inactive);
    const struct {
        float value;
        int steps;
    } cases[] = {{1.0f, 16}, {0.0f, 1}, {7.0f / 15.0f, 8}, {11.0f / 15.0f, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        hostSets(kParamStep, c.value);
        expectActiveHandles(c.steps);
        EXPECT_EQ(shownText(panel->getStepMenu()), std::to_string(c.steps));
        // What the window shows: the last step inside the count and the first outside.
        const CPoint inside = centre(panel->getStepSlider(c.steps - 1)->handleRect());
        EXPECT_EQ(window().pixel(inside.x, inside.y), active);
        // At 16 steps no slider lies outside the count.
        if (c.steps < kNumSteps) {
            const CPoint outside = centre(panel->getStepSlider(c.steps)->handleRect());
            EXPECT_EQ(window().pixel(outside.x, outside.y), inactive);
        }
    }
}

// A menu choice sends entry / top, formed in double and rounded to float; the
// parameter's selector takes the same entry back from it.
TEST_P(PanelPortTest, MenuChoicesSendEveryEntryAsItsSelectorValue) {
    open();
    const struct {
        int index;
        COptionMenu* menu;
        std::vector<std::string> texts;
    } menus[] = {
        {kParamStep,
         panel->getStepMenu(),
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
        {kParamNote,
         panel->getNoteMenu(),
         {"1/4", "1/8", "1/16", "1/32", "1/4T", "1/8T", "1/16T", "1/32T"}},
    };
    for (const auto& m : menus) {
        // top is the highest entry index: 15 for the step menu and 7 for the note menu.
        const auto top = static_cast<std::int32_t>(m.texts.size() - 1);
        for (std::int32_t entry = 0; entry <= top; ++entry) {
            SCOPED_TRACE(m.texts[static_cast<std::size_t>(entry)]);
            ports->clearHeard();
            // The scripted choice answers the menu the click opens.
            window().scriptChoices({entry});
            window().click(centre(m.menu->getViewSize()));
            // For the note menu's entry 5 this is 5.0 / 7 rounded to float; EXPECT_EQ compares
            // exactly, so the panel must form it the same way.
            const float sent = static_cast<float>(static_cast<double>(entry) / top);
            EXPECT_EQ(gestures(), (std::vector<PortCall>{{PortCall::Begin, m.index},
                                                         {PortCall::Edit, m.index, sent},
                                                         {PortCall::End, m.index}}));
            EXPECT_EQ(selectorFromHost(sent, top), entry);
            // The format tells the panel of the stored change.
            hostSets(m.index, sent);
            EXPECT_EQ(shownText(m.menu), m.texts[static_cast<std::size_t>(entry)]);
        }
    }
    // The last step choice was 16, so every handle is active.
    expectActiveHandles(16);
}

TEST_P(PanelPortTest, SliderDragIsOneGestureOfRisingValues) {
    ports->hostStores(kParamProbability + 1, 0.0f);
    open();
    CVerticalSlider* slider = panel->getStepSlider(1);
    ASSERT_EQ(slider->getValue(), 0.0f);
    const int x = centre(slider->getViewSize()).x;
    // A press at y 142, moves upward with the button held, and a release at y 20 (buttons 0) make
    // one drag.
    window().scriptPointer({{{x, 142}, kLButton},
                            {{x, 130}, kLButton},
                            {{x, 110}, kLButton},
                            {{x, 80}, kLButton},
                            {{x, 20}, kLButton},
                            {{x, 20}, 0}});
    window().click({x, 142});

    const auto seen = gestures();
    // Begin, at least three edits and End.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(seen.front(), (PortCall{PortCall::Begin, 1}));
    EXPECT_EQ(seen.back(), (PortCall{PortCall::End, 1}));
    float previous = 0.0f;
    for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].kind, PortCall::Edit);
        EXPECT_EQ(seen[i].index, 1);
        EXPECT_GT(seen[i].value, previous);
        previous = seen[i].value;
    }
    // The drag ends at the top, so the last edit reaches 1.
    EXPECT_EQ(previous, 1.0f);
    EXPECT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(port().value(kParamProbability + 1), 1.0f);
    // The tracking loop gave the host its idle time.
    const auto all = ports->heard();
    // The extra calls are the idle requests that gestures() leaves out.
    EXPECT_GT(all.size(), seen.size());
}

TEST_P(PanelPortTest, SwitchClicksAndControlClicksAreWholeGestures) {
    open();
    const CPoint legato = centre(panel->getLegatoButton(3)->getViewSize());
    const int tag = kParamLegato + 3;
    // Each click toggles legato: off to on, then back off.
    for (float expected : {1.0f, 0.0f}) {
        ports->clearHeard();
        window().click(legato);
        EXPECT_EQ(gestures(), (std::vector<PortCall>{{PortCall::Begin, tag},
                                                     {PortCall::Edit, tag, expected},
                                                     {PortCall::End, tag}}));
        // The switch runs the idle pass before it reports.
        ASSERT_FALSE(ports->heard().empty());
        EXPECT_EQ(ports->heard().front().kind, PortCall::Idle);
        EXPECT_EQ(panel->getLegatoButton(3)->getValue(), expected);
    }

    ports->clearHeard();
    // A control-click on the level slider sends 0.5 as one whole gesture.
    window().click(centre(panel->getLevelSlider(kParamGateOff)->getViewSize()),
                   kLButton | kControl);
    EXPECT_EQ(gestures(), (std::vector<PortCall>{{PortCall::Begin, kParamGateOff},
                                                 {PortCall::Edit, kParamGateOff, 0.5f},
                                                 {PortCall::End, kParamGateOff}}));
}

// Only controls tagged with a parameter reach the port; a selector's value
// beyond its entries sends the nearest entry.
TEST_P(PanelPortTest, WhatControlsSendForTheirTagsAndValues) {
    open();
    // Selector values here are entry numbers: 20 clamps to the top entry and sends 1, -3 sends 0,
    // and 2.5 lands on entry 2 and sends 2/7.
    const struct {
        long tag;
        float value;
        bool sends;
        float sent;
    } cases[] = {
        {kNumParams, 1.0f, false, 0.0f},
        {1000, 1.0f, false, 0.0f},
        {-1, 1.0f, false, 0.0f},
        {kParamStep, 20.0f, true, 1.0f},
        {kParamNote, -3.0f, true, 0.0f},
        {kParamNote, 2.5f, true, static_cast<float>(2.0 / 7.0)},
        {kParamProbability, 0.3f, true, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ports->clearHeard();
        // The stray button is not in the frame; controlChanged is called directly, so only an Edit
        // is expected, without Begin or End.
        COnOffButton stray({0, 0, 10, 10}, editor.get(), c.tag, nullptr);
        stray.setValue(c.value);
        panel->controlChanged(&stray);
        if (c.sends) {
            EXPECT_EQ(gestures(),
                      (std::vector<PortCall>{{PortCall::Edit, static_cast<int>(c.tag), c.sent}}));
        } else {
            EXPECT_TRUE(gestures().empty());
        }
    }
    ports->clearHeard();
    // A null control must reach nothing, not even an idle request.
    panel->controlChanged(nullptr);
    EXPECT_TRUE(ports->heard().empty());
}

TEST_P(PanelPortTest, ReopeningReadsEveryValueAfreshAndKeepsThePanelsBitmaps) {
    ports->hostStores(kParamStep, 7.0f / 15.0f);
    open();
    close();
    // Closing destroys the controls, so the accessors answer null.
    EXPECT_EQ(panel->getStepSlider(0), nullptr);
    EXPECT_EQ(panel->getStepMenu(), nullptr);
    ports->hostStores(kParamStep, 1.0f);
    ports->hostStores(kParamProbability, 0.0f);

    // loadCount is a running total, so the difference counts only loads made by reopening.
    const std::uint64_t loadsBefore = CBitmap::loadCount();
    open();
    // Only the four control bitmaps (102, 106, 104, 101) are loaded again.
    EXPECT_EQ(CBitmap::loadCount() - loadsBefore, 4u);
    EXPECT_EQ(shownText(panel->getStepMenu()), "16");
    expectActiveHandles(16);
    EXPECT_EQ(panel->getStepSlider(0)->getValue(), port().value(kParamProbability));
    // The panel holds one reference to each handle, plus one per slider wearing it.
    EXPECT_EQ(panel->getActiveHandle()->referenceCount(), 1 + 16);
    EXPECT_EQ(panel->getInactiveHandle()->referenceCount(), 1);
}

} // namespace
} // namespace paneltest
