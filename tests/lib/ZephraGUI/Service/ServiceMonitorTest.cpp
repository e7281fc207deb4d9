/*
 * Checks how View_ServiceMonitor turns parameter values into pages, button texts and visible rows,
 * and what its menu and keyboard calls write or pass on. The fixture registers parameters in the
 * fake model first and then builds the view on a test screen. A test usually opens a tab page,
 * sets a value, sends the change notification and looks up the page's widgets by tag. Mix links
 * take another route: they are written through an MMSAddress, and the view is expected to show
 * them after an opening or a refresh.
 */
#include "ServiceViewFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Service/view_ServiceMonitor.h"
#include "ZephraGUI/Service/view_ServiceMonitorLayout.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"

#include <memory>
#include <string>

using ZEPHRA::View_ServiceMonitor;
using ZEPHRA::ZephraChInfo;
namespace Layout = ZEPHRA::ServiceMonitorLayout;

namespace {

const char* const kPage = "/ConsoleStatus/GUI:0/View_ServiceMonitor:0/Tab:0/Page:0";
const char* const kInputPoint = "/Setup/Cue:0/Input:0/Point:0";
const char* const kOutputPoint = "/Setup/Cue:0/Output:0/Point:0";
const char* const kMode = "/Setup/Oscillator:0/Mode:0";
const char* const kScale = "/ConsoleSetup/Preference:0/Delay:0/Scale:0";
// Serves twice: SetUp registers it, and the delay test expects the keyboard page to receive
// exactly this text as its address.
const char* const kDelayTime = "/Setup/Monitor:0/Delay:0/Time:0";
const QRect kScreen(0, 46, 800, 434);

// Writes one relation entry through an address of its own, bypassing m_model, so no notification
// reaches the view. A failed ASSERT leaves only this helper; the calling test runs on.
void writeRelation(const char* path, int32_t index, const KVariant& value)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, 0, nullptr, path);
    ASSERT_EQ(address.setIndex(0, index), 0) << path;
    ASSERT_GE(address.setValue(value, 0), 0) << path;
}

class ServiceMonitorTest : public ServiceTest::ServiceViewFixture {
protected:
    // The view comes last because it has to find its parameters when it is built. A test that adds
    // more of them must build a new view, as the grid test does.
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        m_page = &m_model.addParameter(kPage);
        m_input = &m_model.addParameter(kInputPoint);
        m_output = &m_model.addParameter(kOutputPoint);
        m_mode = &m_model.addParameter(kMode);
        m_mode->value = KVariant("SINE 1CH", 16);
        m_scale = &m_model.addParameter(kScale);
        m_model.addParameter(kDelayTime);
        m_view = std::make_unique<View_ServiceMonitor>(&m_info, &m_screen.screen());
    }
    // The view goes first, since it was given pointers to m_info and the fixture's screen. The two
    // relations are zeroed here because they do not live in m_model; gtest runs this even after a
    // failed ASSERT, so a broken link test leaves no linked mixes for the next one.
    void TearDown() override
    {
        m_view.reset();
        writeRelation("Mix/Signal/Relation", 0, KVariant(uint32_t { 0 }));
        writeRelation("Mix/Signal/Relation", 1, KVariant(uint32_t { 0 }));
        ServiceViewFixture::TearDown();
    }
    // Setting value on the fake data tells nobody; the view learns of it through this call.
    static void changed(FakeModelData& data) { data.notify(ModelFramework::kReasonValueChanged); }
    void open(const QVariantMap& properties = {}) { ASSERT_EQ(m_view->open(kScreen, properties), 0); }
    // isVisibleTo asks whether the child would show if the view did, so the view itself need not
    // be on screen. A tag without a widget also counts as not shown, so a false result alone does
    // not prove that the widget exists.
    bool shown(int32_t tag) const
    {
        UIWidgets::PAWidget* child = m_view->pageChild(tag);
        return child != nullptr && child->isVisibleTo(m_view.get());
    }
    // The "(none)" text keeps a missing button apart from one with an empty text, which the
    // oscillator test expects for an unknown mode.
    QString buttonText(int32_t tag) const
    {
        auto* button = qobject_cast<UIWidgets::PAButton*>(m_view->pageChild(tag));
        return button != nullptr ? button->text() : QStringLiteral("(none)");
    }
    // Uses EXPECT because gtest's ASSERT macros only compile in functions that return void.
    QString title() const
    {
        QString text;
        EXPECT_EQ(m_view->title(text), 0);
        return text;
    }

    // Handed to the view by address, so it has to outlive m_view; members are destroyed in reverse
    // order of declaration.
    UIWidgets::ViewInfo m_info { "LayerService", "View_ServiceMonitor" };
    // These point at the objects addParameter returned and are not deleted here.
    FakeModelData* m_page = nullptr;
    FakeModelData* m_input = nullptr;
    FakeModelData* m_output = nullptr;
    FakeModelData* m_mode = nullptr;
    FakeModelData* m_scale = nullptr;
    std::unique_ptr<View_ServiceMonitor> m_view;
};

TEST_F(ServiceMonitorTest, TheTabPageChoosesThePageTitleAndMenu)
{
    // The cache collects missing pictures across tests, so it is emptied before the opening whose
    // painting is checked below.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // Page 5 is past the last page: the view is expected to land on page 1 and to write that
    // corrected number back into the page parameter.
    open(parameters({ { "_TabPage", 5 } }));
    EXPECT_EQ(m_page->value.toInt(), 1);
    EXPECT_EQ(m_view->currentPage(), 1);
    EXPECT_EQ(title(), QStringLiteral("OSCILLATOR"));
    EXPECT_TRUE(m_view->hasContextMenu());
    ASSERT_NE(m_view->contextMenu().item(View_ServiceMonitor::kClearAllItem), nullptr);
    EXPECT_EQ(m_view->contextMenu().item(View_ServiceMonitor::kClearAllItem)->text, QStringLiteral("Clear All"));
    EXPECT_FALSE(m_view->cuePage()->isVisibleTo(m_view.get()));
    (void)m_view->grab();
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();

    // The same view is opened again without a close, so the title and the menu entry of page 1
    // have to give way to those of page 0.
    open(parameters({ { "_TabPage", 0 } }));
    EXPECT_EQ(title(), QStringLiteral("CUE/MONITOR"));
    EXPECT_FALSE(m_view->hasContextMenu());
    EXPECT_EQ(m_view->contextMenu().item(View_ServiceMonitor::kClearAllItem), nullptr);
    QVariantMap bookmark;
    ASSERT_EQ(m_view->bookmarkProperties(bookmark), 0);
    EXPECT_EQ(bookmark.value(QStringLiteral("_TabPage")).toInt(), 0);
    // A text that is no number fails the opening.
    EXPECT_LT(m_view->open(kScreen, parameters({ { "_TabPage", QStringLiteral("two") } })), 0);
}

TEST_F(ServiceMonitorTest, TheCuePointButtonsShowTheirMenuText)
{
    open(parameters({ { "_TabPage", 0 } }));
    // The same number means different things on the two sides: 1 is "POST PAN" for the input but
    // "AFL" for the output. Output 7 shows "PFL" just as 0 does.
    const struct {
        int32_t input;
        int32_t output;
        const char* inputText;
        const char* outputText;
    } rows[] = { { 0, 1, "PFL", "AFL" }, { 1, 0, "POST PAN", "PFL" }, { 2, 7, "PFL", "PFL" } };
    for (const auto& row : rows) {
        m_input->value = KVariant(row.input);
        m_output->value = KVariant(row.output);
        changed(*m_input);
        changed(*m_output);
        EXPECT_EQ(buttonText(Layout::CueInputPointTag), QLatin1String(row.inputText)) << row.input;
        EXPECT_EQ(buttonText(Layout::CueOutputPointTag), QLatin1String(row.outputText)) << row.output;
    }
    m_view->selectPopupMenuCuePointInput(1);
    EXPECT_EQ(m_input->value.toInt(), 1);
    // The argument is a place in the menu, not the value to store: output item 2 writes 7, while
    // input item 1 above happens to write 1.
    m_view->selectPopupMenuCuePointOutput(2);
    EXPECT_EQ(m_output->value.toInt(), 7);
}

TEST_F(ServiceMonitorTest, TheOscillatorModeShowsOnlyItsOwnRows)
{
    open(parameters({ { "_TabPage", 1 } }));
    // The last row shows that the mode text is compared with its case: "pink" is not "PINK", so
    // the button stays empty and both groups of rows are hidden.
    const struct {
        const char* mode;
        const char* text;
        bool sine;
        bool burst;
    } rows[] = { { "SINE 1CH", "SINE WAVE", true, false }, { "PINK", "PINK NOISE", false, false },
        { "BURST", "BURST NOISE", false, true }, { "pink", "", false, false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        m_mode->value = KVariant(row.mode, 16);
        changed(*m_mode);
        EXPECT_EQ(buttonText(Layout::OscillatorModeTag), QLatin1String(row.text));
        // Tag 206 stands for the sine rows, 209 and 213 for the burst rows; "PINK" shows neither.
        EXPECT_EQ(shown(206), row.sine);
        EXPECT_EQ(shown(209), row.burst);
        EXPECT_EQ(shown(213), row.burst);
    }
    m_view->selectPopupMenuOscMode(2);
    EXPECT_STREQ(m_mode->value.getString(), "BURST");
    // The value is divided by 1000 and keeps one decimal even for whole numbers: 500 gives "0.5"
    // and 12000 gives "12.0".
    EXPECT_EQ(View_ServiceMonitor::burstWidthText(KVariant(uint32_t { 500 })), QStringLiteral("0.5"));
    EXPECT_EQ(View_ServiceMonitor::burstWidthText(KVariant(uint32_t { 12000 })), QStringLiteral("12.0"));
}

TEST_F(ServiceMonitorTest, TheDelayShowsInThePreferredUnitAndOpensItsKeyboard)
{
    open(parameters({ { "_TabPage", 0 } }));
    // Scale 2 needs no second row beside the milliseconds, so the unit field and its label
    // disappear together. Scale 4 brings them back with the label "sample".
    m_scale->value = KVariant(int32_t { 2 });
    changed(*m_scale);
    EXPECT_FALSE(shown(Layout::DelayUnitTag));
    EXPECT_FALSE(shown(Layout::DelayUnitLabelTag));
    EXPECT_TRUE(shown(Layout::DelayMsTag));
    m_scale->value = KVariant(int32_t { 4 });
    changed(*m_scale);
    EXPECT_TRUE(shown(Layout::DelayUnitTag));
    auto* unit = qobject_cast<UIWidgets::PALabel*>(m_view->pageChild(Layout::DelayUnitLabelTag));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QStringLiteral("sample"));
    EXPECT_NE(m_view->pageChild(Layout::DelayUnitTag)->expression(0), nullptr);

    auto* upper = qobject_cast<ZEPHRA::Widget_FocusableLabel*>(m_view->pageChild(Layout::DelayUnitTag));
    auto* trim = qobject_cast<ZEPHRA::Widget_FocusableLabel*>(m_view->pageChild(Layout::PflTrimInputTag));
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(trim, nullptr);
    // The keyboard page gets the unit currently shown, so the scale of 4 set above must still be
    // in force here.
    m_view->openKeyboardDelayTime(upper);
    const auto delay = openingsOf("View_KeyboardDelayTime");
    ASSERT_EQ(delay.size(), 1U);
    EXPECT_EQ(delay[0].properties.value(QStringLiteral("_Unit")).toString(), QStringLiteral("sample"));
    EXPECT_EQ(delay[0].properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("DelayTime"));
    EXPECT_EQ(delay[0].properties.value(QStringLiteral("_MMSAddress")).toString(), QLatin1String(kDelayTime));
    m_view->openKeyboardPLF(trim);
    const auto pfl = openingsOf("View_KeyboardPFLTrim");
    ASSERT_EQ(pfl.size(), 1U);
    // Not bound in this model: the page opens without an address to edit.
    EXPECT_EQ(pfl[0].properties.value(QStringLiteral("_MMSAddress")).toString(), QString());
}

TEST_F(ServiceMonitorTest, LinkedMixesShowTheirPairButton)
{
    // Both partners of the pair get their constant before the opening, which is when the view
    // reads them.
    writeRelation("Mix/Signal/Relation", 0, ZEPHRA::getLinkConstant(0));
    writeRelation("Mix/Signal/Relation", 1, ZEPHRA::getLinkConstant(1));
    open(parameters({ { "_TabPage", 0 } }));
    EXPECT_TRUE(shown(Layout::FirstMixPairTag));
    // The tags count up from the first: pair 0 replaces the buttons of mixes 0 and 1, while mix 2
    // keeps its own button and pair 1 stays hidden.
    EXPECT_FALSE(shown(Layout::FirstMixTag));
    EXPECT_FALSE(shown(Layout::FirstMixTag + 1));
    EXPECT_TRUE(shown(Layout::FirstMixTag + 2));
    EXPECT_FALSE(shown(Layout::FirstMixPairTag + 1));
    writeRelation("Mix/Signal/Relation", 0, KVariant(uint32_t { 0 }));
    writeRelation("Mix/Signal/Relation", 1, KVariant(uint32_t { 0 }));
    // No notification accompanies the relation writes, so the unlinked state is picked up by an
    // explicit refresh.
    ASSERT_EQ(m_view->refresh(), 0);
    EXPECT_FALSE(shown(Layout::FirstMixPairTag));
    EXPECT_TRUE(shown(Layout::FirstMixTag));
    EXPECT_TRUE(shown(Layout::FirstMixTag + 1));
}

TEST_F(ServiceMonitorTest, TheGridHoldsThirtyFourPlatesAndClearAllClearsThem)
{
    std::vector<FakeModelData*> assigns;
    // The view from SetUp is only used to learn the parameter name of each plate. The value 1
    // makes the later clearing to 0 visible.
    for (ZEPHRA::Widget_ChNamePlate* plate : m_view->plates()) {
        FakeModelData& assign = m_model.addParameter(plate->parameterName(0).toStdString());
        assign.value = KVariant(int32_t { 1 });
        assigns.push_back(&assign);
    }
    ASSERT_EQ(assigns.size(), 34U);
    // Building again lets the plates find the parameters just added. The old plates die here, but
    // assigns points into the model and stays valid.
    m_view = std::make_unique<View_ServiceMonitor>(&m_info, &m_screen.screen());
    open(parameters({ { "_TabPage", 1 } }));
    // Plates are 78 by 53 and stand 81 apart across and 56 down: column 7 starts at 567 and row 4
    // at 224. Four plates at the ends of the grid carry the corner bits 1, 2, 4 and 8; the one at
    // column 5, row 2 has none.
    const struct {
        int32_t kind;
        int32_t number;
        int32_t corner;
        QRect geometry;
    } rows[] = { { 3, 0, 1, QRect(0, 0, 78, 53) }, { 3, 7, 2, QRect(567, 0, 78, 53) },
        { 14, 0, 4, QRect(0, 224, 78, 53) }, { 15, 1, 8, QRect(243, 224, 78, 53) },
        { 6, 3, 0, QRect(405, 112, 78, 53) } };
    for (const auto& row : rows) {
        const ZephraChInfo channel(row.kind, row.number);
        ZEPHRA::Widget_ChNamePlate* found = nullptr;
        for (ZEPHRA::Widget_ChNamePlate* plate : m_view->plates())
            found = plate->chInfo() == channel ? plate : found;
        ASSERT_NE(found, nullptr) << row.kind << " " << row.number;
        EXPECT_EQ(found->cornerMask(), row.corner);
        EXPECT_EQ(found->geometry(), row.geometry);
    }
    // The content ends with the last row, 224 + 53 = 277, which is more than the 170 visible, so
    // the grid has to scroll.
    EXPECT_EQ(m_view->gridArea()->height(), 170);
    EXPECT_EQ(m_view->gridArea()->content()->height(), 277);
    m_view->menuClearAll();
    for (FakeModelData* assign : assigns)
        EXPECT_EQ(assign->value.toInt(), 0);
    // One message for the whole action, not one for each plate.
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_CLEAR"), 1);
}

} // namespace
