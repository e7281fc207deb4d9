/*
 * Builds the widget tables of the compressor, gate, EQ and graphic EQ panels with the widget
 * factory and checks what comes out. Each table goes into a fresh panel; the tests then look
 * widgets up by name and compare their number, geometry, parameters and styles. One test also
 * paints every panel to find pictures that cannot be loaded, and the last one pins shared
 * constants without building anything.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleLayout.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QLabel>

#include <string>

using ZEPHRA::SelChModuleLayout;
using ZEPHRA::ZephraWidgetRecord;

namespace {

class LayoutTest : public CommonFixture {
protected:
    // Builds the table under a fresh panel; the panel owns what was built.
    QWidget& build(const ZephraWidgetRecord* table)
    {
        // Replacing the panel deletes the previous one together with its widgets, so a pointer
        // from find() must not be used after the next build().
        m_panel = std::make_unique<UIWidgets::PAWidget>();
        EXPECT_EQ(ZEPHRA::ZephraWidgetFactory().build(m_panel.get(), table), 0);
        return *m_panel;
    }
    // Searches at every depth and returns null when no widget has both the name and the type T.
    template <typename T = UIWidgets::PAWidget> T* find(const char* name)
    {
        return m_panel->findChild<T*>(QString::fromLatin1(name));
    }

    std::unique_ptr<UIWidgets::PAWidget> m_panel;
};

TEST_F(LayoutTest, EveryPanelTableBuildsCleanly)
{
    ensureArtwork();
    const struct {
        const char* panel;
        const ZephraWidgetRecord* table;
        // topLevel is the exact number of direct children, whereas widgets is only a lower bound
        // on those at all depths. For the graphic EQ it adds up to 79, of which 63 are the 31
        // faders, 31 value labels and the groove.
        int topLevel;
        int widgets;
    } cases[] = {
        { "compressor", SelChModuleLayout::compTable(), 4, 5 },
        { "gate", SelChModuleLayout::gateTable(), 3, 4 },
        { "EQ", SelChModuleLayout::eqTable(), 7, 14 },
        // Six scale labels, the graph, 31 faders, 31 value labels and the groove piece.
        { "graphic EQ", SelChModuleLayout::geqTable(), 8, 8 + 7 + 1 + 63 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.panel);
        // Cleared for each row so that a K_DBGBRK found below belongs to this table and not to an
        // earlier one.
        m_console.clear();
        QWidget& panel = build(row.table);
        EXPECT_EQ(panel.findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), row.topLevel);
        EXPECT_GE(panel.findChildren<UIWidgets::PAWidget*>().size(), row.widgets);
        EXPECT_EQ(m_console.text().find("K_DBGBRK"), std::string::npos) << m_console.text();
        // Every picture the tables name is compiled in.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        // Grabbing paints the whole panel and so makes the widgets ask for their pictures. The
        // list of missing paths means something only after this step.
        panel.resize(800, 480);
        (void)panel.grab();
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(LayoutTest, NamedWidgetsSitWhereTheTablesPutThem)
{
    const struct {
        const ZephraWidgetRecord* table;
        const char* name;
        // Relative to the widget's own parent, not to the panel, which is why widgets in different
        // containers can share a position. Faders are 43 px apart starting at -6: SliderFader31 is
        // at -6 + 43 * 30 = 1284. SliderFader09 is the exception, at 339 where the step would give
        // 338.
        QRect geometry;
    } cases[] = {
        { SelChModuleLayout::compTable(), "Dyn2On", QRect(3, 5, 66, 42) },
        // The gain-reduction meter takes its own size, 6 x 144.
        { SelChModuleLayout::compTable(), "MeterGr", QRect(4, 12, 6, 144) },
        { SelChModuleLayout::compTable(), "ButtonOneKnob", QRect(78, 5, 50, 42) },
        { SelChModuleLayout::gateTable(), "Dyn1On", QRect(3, 5, 66, 42) },
        { SelChModuleLayout::eqTable(), "HPFOn", QRect(71, 7, 66, 42) },
        { SelChModuleLayout::eqTable(), "LPFOn", QRect(71, 7, 66, 42) },
        { SelChModuleLayout::eqTable(), "LabelG", QRect(134, 0, 66, 42) },
        { SelChModuleLayout::eqTable(), "BandH_LPFOn", QRect(160, 0, 38, 42) },
        { SelChModuleLayout::eqTable(), "OneKnobSlider", QRect(0, 3, 170, 36) },
        { SelChModuleLayout::geqTable(), "FaderBase", QRect(0, 0, 1333, 105) },
        { SelChModuleLayout::geqTable(), "SliderFader01", QRect(-6, 12, 55, 93) },
        { SelChModuleLayout::geqTable(), "SliderFader09", QRect(339, 12, 55, 93) },
        { SelChModuleLayout::geqTable(), "SliderFader31", QRect(1284, 12, 55, 93) },
        { SelChModuleLayout::geqTable(), "GeqG9", QRect(381, 0, 55, 12) },
        { SelChModuleLayout::geqTable(), "GeqG11", QRect(424, 0, 55, 12) },
        { SelChModuleLayout::geqTable(), "GeqG20", QRect(816, 0, 55, 12) },
        { SelChModuleLayout::geqTable(), "GeqG10", QRect(1284, 0, 55, 12) },
        { SelChModuleLayout::geqTable(), "FaderAssignWrapper", QRect(194, 0, 50, 51) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        build(row.table);
        UIWidgets::PAWidget* widget = find(row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), row.geometry);
    }
    // "GeqG10" is band 30's label and reads band 30's gain.
    build(SelChModuleLayout::geqTable());
    EXPECT_EQ(find("GeqG10")->tag(), 30);
    EXPECT_EQ(find("GeqG10")->parameterName(0), QStringLiteral("#SEL_CH/GEQ:0/Band:30/Gain:0"));
    // Widget names count faders from 1 and the model counts bands from 0, so fader 09 reads band
    // 8.
    EXPECT_EQ(find("SliderFader09")->parameterName(0), QStringLiteral("#SEL_CH/GEQ:0/Band:8/Gain:0"));
    // Nothing is drawn for the wrapper although a colour is named.
    EXPECT_EQ(find<UIWidgets::PABase>("FaderAssignWrapper")->background().type(), UIWidgets::BackgroundNone);
}

TEST_F(LayoutTest, TheEQStripTabsShareTheKnobAssign)
{
    build(SelChModuleLayout::eqTable());
    const struct {
        const char* name;
        int32_t value;
    } tabs[] = { { "LabelQ", 3 }, { "LabelF", 1 }, { "LabelG", 2 } };
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.name);
        auto* button = find<UIWidgets::PAButton>(tab.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->buttonMode(), ZEPHRA::SelChStyle::ModeSelect);
        // The three tabs are bound to the same KnobAssign parameter, which makes them one choice
        // and not three separate switches.
        EXPECT_EQ(button->parameterName(0), QStringLiteral("/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0"));
        ASSERT_EQ(button->stateCount(), 2);
    }
    auto* slider = find<ZEPHRA::Widget_Slider>("OneKnobSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->kind(), 5);
    // ClickFocus lets the slider take the focus by mouse but keeps it out of the Tab order.
    EXPECT_EQ(slider->focusPolicy(), Qt::ClickFocus);
}

TEST_F(LayoutTest, TheScreenAndPanelConstantsAreTheConsoles)
{
    using namespace ZEPHRA;
    EXPECT_EQ(SelChViewConstants::kPanelRects[1], QRect(108, 91, 443, 335));
    EXPECT_EQ(SelChViewConstants::kPanelModules[1], 3);
    // Two panels share this rectangle, so whichever is shown there has to be raised above the
    // other.
    EXPECT_EQ(SelChViewConstants::kPanelRects[4], SelChViewConstants::kPanelRects[2]);
    EXPECT_EQ(SelChViewConstants::kAnalyserOffset, QRect(511, 0, 39, 89));
    EXPECT_EQ(SelChGEQConstants::kFocusOverlay, QSize(71, 53));
    EXPECT_STREQ(SelChCompConstants::kParameterLabels[4].caption, "O.GAIN");
    EXPECT_EQ(std::size(SelChGateConstants::kParameterLabels), 5u);
    // Bands run from 0 to 30; the first index past the end gives null and not an empty text.
    EXPECT_STREQ(SelChModuleLayout::geqBandText(30), "20k");
    EXPECT_EQ(SelChModuleLayout::geqBandText(31), nullptr);
}

} // namespace
