// The sends-on-fader panel with its name plates, and the editor's strip collection, on a
// controller whose model runs.
#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "editor/ZephraClientGUI.h"
#include "editor/view_EditorSendsOnFader.h"
#include "editor/widget_EditorChNamePlate.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <QMouseEvent>
#include <QTest>

#include <cstring>

using ZEPHRA::View_EditorSendsOnFader;
using ZEPHRA::Widget_EditorChNamePlate;
using ZEPHRA::ZephraChInfo;

namespace EditorTest {
namespace {

// A plain target number, not a channel id: 1 to 6 choose a mix, 15 and 16 an FX bus, 17 and 18 a
// matrix, and 0 switches sends on fader off.
const char* const kTargetBus = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
const char* const kSelectedCh = "/ConsoleSetup/Common:0/SelectedCH:0";

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Gives the tests a known start, target 0 with input 0 selected, and resets both parameters
// afterwards so that a test's choice does not stay in the model.
class SendsOnFaderTest : public ModelRunningFixture {
protected:
    void SetUp() override
    {
        // The base part goes first because both writes go through m_gui to the running model;
        // TearDown mirrors this and resets before the base part.
        ModelRunningFixture::SetUp();
        write(kTargetBus, KVariant(0));
        write(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    }
    void TearDown() override
    {
        write(kTargetBus, KVariant(0));
        write(kSelectedCh, KVariant(0u));
        ModelRunningFixture::TearDown();
    }

    void write(const char* path, const KVariant& value)
    {
        // A failed ASSERT in a void helper leaves just the helper, so the calling test runs on
        // with the failure recorded.
        ASSERT_GE(m_gui.setParameterValue(text(path), value), 0) << path;
    }
    // Written as the console would, then told to the views: the GUI does not hear its own writes.
    void writeFromOutside(const char* consoleSetupPath, const KVariant& value)
    {
        // The address holds a pointer to the field collection, so the collection is declared first
        // and outlives it. The path starts below the ConsoleSetup row and carries no indices:
        // "Common/SendsOnFader/TargetBus" reaches the field that kTargetBus names.
        const MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, consoleSetupPath);
        ASSERT_GE(address.setValue(value, 0), 0) << consoleSetupPath;
        m_gui.onFacadeDataChanged();
    }
    int32_t integer(const char* path) const { return m_gui.getParameterValue(text(path)).getInteger(); }
    // The one-argument constructor takes an id as made by toId(), which is unsigned, while
    // integer() returns a signed value.
    ZephraChInfo selected() const { return ZephraChInfo(static_cast<uint32_t>(integer(kSelectedCh))); }
    View_EditorSendsOnFader* openPanel()
    {
        // ASSERT cannot be used in a function that returns a value, so a failed opening is
        // recorded here and the callers stop on a null panel.
        EXPECT_EQ(m_gui.doOpenView(QStringLiteral("View_EditorSendsOnFader"), QVariantMap()), 0);
        return qobject_cast<View_EditorSendsOnFader*>(m_gui.holder(QStringLiteral("View_EditorSendsOnFader"))->instance());
    }
    static std::vector<Widget_EditorChNamePlate*> platesOf(View_EditorSendsOnFader& panel)
    {
        std::vector<Widget_EditorChNamePlate*> plates;
        // Looks at direct children only, in Qt's child order, which is creation order as long as
        // no widget is raised or lowered. The tests index the plates by that order.
        for (QObject* child : panel.scrollArea()->findChild<UIWidgets::PABase*>(QStringLiteral("ContentsArea"))->children()) {
            if (auto* plate = qobject_cast<Widget_EditorChNamePlate*>(child))
                plates.push_back(plate);
        }
        return plates;
    }
};

TEST_F(SendsOnFaderTest, ThePanelHoldsTenPlatesThatNeverScroll)
{
    View_EditorSendsOnFader* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->geometry(), QRect(1120, 4, 154, 474));
    ASSERT_NE(panel->scrollArea(), nullptr);
    EXPECT_EQ(panel->scrollArea()->geometry(), QRect(0, 48, 144, 416));
    auto* scrollBar = panel->findChild<ZEPHRA::Widget_ScrollBar*>(QStringLiteral("ScrollBar"));
    ASSERT_NE(scrollBar, nullptr);
    EXPECT_EQ(scrollBar->geometry(), QRect(147, 48, 4, 416));

    // Rows follow the plates from top to bottom, not the target numbers. A target is the channel
    // index plus the base of its kind, 15 for FX, 1 for mix and 17 for matrix, so mix index 4 has
    // target 5.
    const struct {
        const char* name;
        ZephraChInfo channel;
        int32_t target;
    } rows[] = { { "FX", ZephraChInfo(15, 0), 15 }, { "FX", ZephraChInfo(15, 1), 16 }, { "MIX", ZephraChInfo(9, 0), 1 },
        { "MIX", ZephraChInfo(9, 1), 2 }, { "MIX", ZephraChInfo(9, 2), 3 }, { "MIX", ZephraChInfo(9, 3), 4 },
        { "MIX", ZephraChInfo(9, 4), 5 }, { "MIX", ZephraChInfo(9, 5), 6 }, { "MATRIX", ZephraChInfo(14, 0), 17 },
        { "MATRIX", ZephraChInfo(14, 1), 18 } };
    const std::vector<Widget_EditorChNamePlate*> plates = platesOf(*panel);
    ASSERT_EQ(plates.size(), 10u);
    for (size_t i = 0; i < plates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plates[i]->channel(), rows[i].channel);
        EXPECT_EQ(plates[i]->objectName(),
            QString::fromStdString(rows[i].channel.getName(ZephraChInfo::kNameLong)));
        // Plates are 30 high at a pitch of 32, which leaves a gap of 2. The last one starts at 9 *
        // 32 = 288 and ends at 318, the content height checked below.
        EXPECT_EQ(plates[i]->geometry(), QRect(0, static_cast<int>(i) * 32, 144, 30));
        // State 1 is the lit face, and its value is the target number that belongs to the plate.
        // The count must hold before that face is dereferenced.
        ASSERT_EQ(plates[i]->stateCount(), 2);
        EXPECT_EQ(plates[i]->stateFace(1)->value.getInteger(), rows[i].target);
        EXPECT_EQ(plates[i]->holdTime(), 300);
    }
    EXPECT_EQ(plates[0]->parentWidget()->size(), QSize(144, 318));
    // Content of 318 in an area of 416 leaves no scroll range, so an offset of 200 is brought back
    // to 0.
    panel->scrollArea()->setOffsetValue(200);
    EXPECT_EQ(panel->scrollArea()->offsetValue(), 0) << "the content fits";

    EXPECT_EQ(m_console.text().find("K_DBGBRK"), std::string::npos) << m_console.text();
}

TEST_F(SendsOnFaderTest, AnOutputSideSelectionFollowsTheTarget)
{
    ASSERT_NE(openPanel(), nullptr);
    // With an output-side selection, target 17 gives matrix 17 - 17 = 0 and target 16 gives FX bus
    // 16 - 15 = 1. Three rows keep their selection: the input, the one with target 0, and the one
    // with target 9.
    const struct {
        ZephraChInfo selected;
        int32_t target;
        ZephraChInfo expected;
    } rows[] = {
        { ZephraChInfo(ZephraChInfo::kInput, 4), 3, ZephraChInfo(ZephraChInfo::kInput, 4) },
        { ZephraChInfo(ZephraChInfo::kMix, 2), 17, ZephraChInfo(ZephraChInfo::kMatrix, 0) },
        { ZephraChInfo(ZephraChInfo::kStereo, 0), 16, ZephraChInfo(ZephraChInfo::kFxBus, 1) },
        { ZephraChInfo(ZephraChInfo::kMatrix, 1), 0, ZephraChInfo(ZephraChInfo::kMatrix, 1) },
        { ZephraChInfo(ZephraChInfo::kMix, 0), 9, ZephraChInfo(ZephraChInfo::kMix, 0) },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        // Moves the target elsewhere first, so that the write under test is a real change: target
        // 0 starts from 1, the others from 0. The selection is set after this step because the
        // step itself can move an output-side selection left by the row before.
        writeFromOutside("Common/SendsOnFader/TargetBus", KVariant(row.target == 0 ? 1 : 0));
        write(kSelectedCh, KVariant(row.selected.toId()));
        writeFromOutside("Common/SendsOnFader/TargetBus", KVariant(row.target));
        EXPECT_EQ(selected().getName(ZephraChInfo::kNameDebug), row.expected.getName(ZephraChInfo::kNameDebug));
    }
    EXPECT_NE(m_console.text().find("K_DBGBRK"), std::string::npos) << "target 9 has no plate";
}

TEST_F(SendsOnFaderTest, SelectingATargetThatIsNoSendBusWritesNothing)
{
    View_EditorSendsOnFader* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    write(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kMix, 2).toId()));
    // The values lie just outside the valid ranges: 7 follows the last mix, 14 precedes the first
    // FX bus, 19 follows the last matrix and -1 is below off.
    for (int32_t target : { 7, 14, 19, -1 })
        EXPECT_EQ(panel->selectTargetChannel(target), kFailed) << target;
    EXPECT_EQ(panel->selectTargetChannel(0), 0);
    // Target 2 is mix index 1, so the selection moves there from index 2.
    EXPECT_EQ(panel->selectTargetChannel(2), 0);
    EXPECT_EQ(selected(), ZephraChInfo(ZephraChInfo::kMix, 1));
}

TEST_F(SendsOnFaderTest, AClickOnAPlateChoosesItsBusAndOnTheLitPlateSwitchesOff)
{
    View_EditorSendsOnFader* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    write(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kInput, 2).toId()));
    const std::vector<Widget_EditorChNamePlate*> plates = platesOf(*panel);
    ASSERT_EQ(plates.size(), 10u);
    // The clicks build on one another: plate 4 sets target 3, the second click on it returns to 0,
    // plate 9 sets 18, and plate 0 ends the run lit with 15. The colour checks after the loop need
    // that last state.
    const struct {
        size_t plate;
        int32_t target;
        const char* icon;
    } clicks[] = { { 4, 3, "_on" }, { 4, 0, "_off" }, { 9, 18, "_on" }, { 0, 15, "_on" } };
    const std::string fxBusIcon = ZephraChInfo(ZephraChInfo::kFxBus, 0).getName(ZephraChInfo::kNameAddress) + "/Label:0/Icon:0";
    // Plate 0 stands for FX bus 0. It needs an icon name that has a picture, or its image path
    // would have no suffix to compare.
    write(fxBusIcon.c_str(), KVariant("Kick", 4));
    for (const auto& click : clicks) {
        QTest::mouseClick(plates[click.plate], Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        EXPECT_EQ(integer(kTargetBus), click.target) << click.plate;
        EXPECT_EQ(plates[click.plate]->state() > 0, click.target != 0);
        if (click.plate == 0) {
            EXPECT_TRUE(plates[0]->iconImage().endsWith(text(click.icon))) << plates[0]->iconImage().toStdString();
        }
    }
    EXPECT_EQ(selected(), ZephraChInfo(ZephraChInfo::kInput, 2)) << "an input selection stays";
    EXPECT_EQ(plates[0]->textColour(), QColor(QStringLiteral("#1c1c1c"))) << "lit";
    EXPECT_EQ(plates[1]->textColour(), QColor(QStringLiteral("#d8d8d8")));
}

TEST_F(SendsOnFaderTest, ThePlatePaintsItsIconColourAndLabelFromTheLabelParameters)
{
    View_EditorSendsOnFader* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const ZephraChInfo mix(ZephraChInfo::kMix, 1);
    const std::string label = mix.getName(ZephraChInfo::kNameAddress) + "/Label:0/";
    // Both plates are children of the panel but live on the stack. They are destroyed when the
    // test returns and leave the panel's child list then, so the panel does not delete them again.
    Widget_EditorChNamePlate wide(panel, mix, Widget_EditorChNamePlate::kWideStyle, 0);
    Widget_EditorChNamePlate narrow(panel, mix, Widget_EditorChNamePlate::kNarrowStyle, 0);
    EXPECT_EQ(wide.size(), QSize(144, 30));
    EXPECT_EQ(narrow.size(), QSize(50, 45));
    EXPECT_EQ(wide.buttonMode(), 0);
    EXPECT_EQ(narrow.buttonMode(), 2);
    EXPECT_EQ(wide.setButtonMode(2), kFailed);
    EXPECT_EQ(wide.buttonMode(), 0);

    // Picture names are not just lower-cased icon names: "ArrowLeft" becomes arrowL and "Perc."
    // loses its dot. "Tuba" has no picture, so its path is empty. The _off suffix belongs to the
    // unlit state.
    const struct {
        const char* icon;
        const char* colour;
        const char* iconImage;
        const char* colourImage;
    } rows[] = {
        { "Kick", "Red", "kick_off", "red" },
        { "DynamicMic", "", "dynamic_off", "gray" },
        { "ArrowLeft", "SkyBlue", "arrowL_off", "skyblue" },
        { "Hi-Hat", "Yellow", "hihat_off", "yellow" },
        { "Perc.", "Blue", "perc_off", "blue" },
        { "Tuba", "Green", nullptr, "green" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.icon);
        m_gui.setParameterValue(QString::fromStdString(label + "Icon:0"), KVariant(row.icon, std::strlen(row.icon)));
        m_gui.setParameterValue(QString::fromStdString(label + "Color:0"), KVariant(row.colour, std::strlen(row.colour)));
        const QString icon = row.iconImage == nullptr
            ? QString()
            : QStringLiteral(":/Editor/SendsOnFader/ChIcons/sendsonfader_chicon_") + text(row.iconImage);
        EXPECT_EQ(wide.iconImage(), icon);
        EXPECT_EQ(wide.colourImage(), ":/Editor/SendsOnFader/ChColor/sendsonfader_chcolor_" + text(row.colourImage));
        EXPECT_TRUE(narrow.colourImage().startsWith(QStringLiteral(":/Editor/ChStrip/ChPlate/ChColor/chstrip_chcolor_")));
    }
    EXPECT_EQ(ZEPHRA::ZephraGUIUtil::channelIconStem(QStringLiteral("WirelessMic")), QStringLiteral("wireless"));
    EXPECT_TRUE(ZEPHRA::ZephraGUIUtil::channelIconStem(QStringLiteral("kick")).isEmpty()) << "names compare exactly";

    const QString kindLabel = QString::fromStdString(mix.getName(ZephraChInfo::kNameLabelWithoutSide));
    EXPECT_EQ(narrow.kindLabel(), kindLabel);
    // The wide plate drops "AUX" and trims the rest. The copy is needed because remove() changes
    // the string it is called on.
    EXPECT_EQ(wide.kindLabel(), QString(kindLabel).remove(QStringLiteral("AUX")).trimmed());
    Widget_EditorChNamePlate none(panel, ZephraChInfo(ZephraChInfo::kNone, -1), Widget_EditorChNamePlate::kNarrowStyle, 0);
    EXPECT_TRUE(none.kindLabel().isEmpty());
    EXPECT_TRUE(none.colourImage().isEmpty());

    UIWidgets::ResourceCache::instance().clearMissingPaths();
    render(narrow);
    EXPECT_FALSE(narrow.isDirty()) << "the narrow plate painted its cache";
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    // Painting clears the dirty mark; invalidate() must set it again, or changed content would
    // keep showing the old cache.
    EXPECT_EQ(narrow.invalidate(), 0);
    EXPECT_TRUE(narrow.isDirty());
}

TEST_F(SendsOnFaderTest, AStyleBeyondTheTableLeavesThePlateUnset)
{
    // Style 3 has no table entry: the constructor raises a debug break and carries on, so the
    // getters have to cope with a plate that has no parameter names.
    Widget_EditorChNamePlate plate(nullptr, ZephraChInfo(ZephraChInfo::kMix, 0), 3, 0);
    EXPECT_NE(m_console.text().find("K_DBGBRK"), std::string::npos);
    EXPECT_TRUE(plate.parameterName(1).isEmpty());
    EXPECT_TRUE(plate.iconImage().isEmpty());
}

TEST_F(SendsOnFaderTest, TheGUISystemsCollectionHoldsTheEightBanksAndSelectsThroughTheModel)
{
    auto* collection = dynamic_cast<ZEPHRA::ZephraChStripCollection*>(m_gui.chStripCollection());
    ASSERT_NE(collection, nullptr);
    const uint32_t counts[] = { 24, 24, 24, 24, 24, 24, 32, 16 };
    for (int32_t bank = 0; bank < 8; ++bank)
        EXPECT_EQ(collection->getStripCount(bank), counts[bank]) << bank;
    EXPECT_EQ(collection->selectBank(3), 0);
    EXPECT_EQ(integer("/ConsoleSetup/FaderBank:0/SelectedBank:0"), 3);
    // Bank 0 is selected again because the fixture's TearDown resets the target and the selected
    // channel but not the bank.
    EXPECT_EQ(collection->selectBank(0), 0);
}

} // namespace
} // namespace EditorTest
