// Instances and their panels share the module's decoded bitmaps: a second
// instance, and its panel, decode nothing.
#include "gui/bitmap_cache.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/con_off_button.h"
#include "gui/cvertical_slider.h"
#include "tests/editor/editor_fixture.h"

namespace {

using SharedBitmapsTest = PanelTest;

TEST_F(SharedBitmapsTest, ASecondInstanceAndItsPanelDecodeNothing) {
    openPanel(); // the first panel has drawn every bitmap it uses
    const std::uint64_t decodesBefore = bitmapDecodeCount();

    AudioEffect* second = createEffectInstance(&FakeHost::callback);
    ASSERT_NE(second, nullptr);
    auto* secondEditor = dynamic_cast<TKEditor*>(second->getEditor());
    ASSERT_NE(secondEditor, nullptr);
    AEffect* record = second->getAeffect();
    ASSERT_EQ(record->dispatcher(record, effEditOpen, 0, 0, nullptr, 0.0f), 1);
    record->dispatcher(record, effEditIdle, 0, 0, nullptr, 0.0f);

    EXPECT_EQ(bitmapDecodeCount(), decodesBefore);
    EXPECT_EQ(&secondEditor->getActiveHandle()->getPixels(),
              &editor->getActiveHandle()->getPixels());
    EXPECT_EQ(&secondEditor->getInactiveHandle()->getPixels(),
              &editor->getInactiveHandle()->getPixels());
    EXPECT_EQ(&secondEditor->getFrame()->getBackground()->getPixels(),
              &frame()->getBackground()->getPixels());
    EXPECT_EQ(&secondEditor->getLegatoButton(0)->getBackground()->getPixels(),
              &editor->getLegatoButton(0)->getBackground()->getPixels());
    // The drawing copy made for the first panel serves the second.
    EXPECT_EQ(secondEditor->getFrame()->getBackground()->getNativeImage(),
              frame()->getBackground()->getNativeImage());
    // Each editor still holds its own references (1 + 8 sliders each).
    EXPECT_EQ(secondEditor->getActiveHandle()->referenceCount(), 1 + 8);
    EXPECT_EQ(editor->getActiveHandle()->referenceCount(), 1 + 8);

    record->dispatcher(record, effEditClose, 0, 0, nullptr, 0.0f);
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    // The first panel keeps drawing from the shared pixels.
    dispatch(effEditClose);
    openPanel();
    EXPECT_EQ(bitmapDecodeCount(), decodesBefore);
    EXPECT_EQ(frame()->getNbViews(), 41);
}

} // namespace
