#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Main/SelCh/view_SelChAssign.h"
#include "ZephraGUI/Main/SelCh/view_SelChOutput.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QTest>

#include <string>
#include <vector>

using ZEPHRA::View_SelChAssign;
using ZEPHRA::View_SelChOutput;
using ZEPHRA::ZephraChInfo;

namespace {

// Path of the parameter that holds the id of the selected channel; the views here have it in model
// slot 0.
const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
const QRect kMainRect(0, 46, 800, 434);

// Takes the place of the real GUI system: an opening request is only recorded with its name and
// properties and answered with 0, so a test can inspect it without another view being created.
class ConsoleGUI : public ZEPHRA::ZephraGUISystem {
public:
    ~ConsoleGUI() override { setClosing(); }
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool) override
    {
        openings.emplace_back(viewName, properties);
        return 0;
    }
    int32_t notifyView(const QVariantMap&, const QString&, const QString&, bool) override { return 0; }
    int32_t refreshView(const QString&, bool) override { return 0; }
    std::vector<std::pair<QString, QVariantMap>> openings;
};

class SelChAssignOutputTest : public CommonFixture {
protected:
    // The creator and the model collection are in place before a test builds its view, because the
    // plates and the bindings checked below depend on them.
    void SetUp() override
    {
        CommonFixture::SetUp();
        ensureArtwork();
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
    }
    void TearDown() override { ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr); }
    // Changes the stored value only. A view that is already open has to be told through
    // modelValueChanged(0, ...), as the tests do after each later selection.
    void select(const ZephraChInfo& channel) { m_selected.value = KVariant(channel.toId()); }

    // The declaration order matters: m_screen is built from m_gui, and m_selected refers to a
    // parameter inside m_model, so each must follow the member it uses.
    MixerTypeScope m_type { 6 };
    ConsoleGUI m_gui;
    ConsoleScreen m_screen { m_gui };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter(kSelected);
};

TEST_F(SelChAssignOutputTest, AssignBindsTheSafeSwitchesAndMuteGroupsOfInputSideChannelsOnly)
{
    // Input 5 is used throughout, so a binding that fell back to channel 0 would not match the
    // parameters added here.
    const ZephraChInfo input5(ZephraChInfo::kInput, 5);
    FakeModelData& safeOn = m_model.addParameter("/Setup/RecallSafe:0/PZ:0/InputChannel:5/SafeOn:0");
    FakeModelData& target = m_model.addParameter("/Setup/RecallSafe:0/PZ:0/InputChannel:5/Target:0");
    FakeModelData& muteSafe = m_model.addParameter("/Setup/MuteSafe:0/InputChannel:5/On:0");
    std::vector<FakeModelData*> groups;
    // The addresses are kept by group index, so each button can later be compared with exactly the
    // parameter of its own group.
    for (int group = 0; group < 6; ++group)
        groups.push_back(
            &m_model.addParameter("/Mixing/InputChannel:5/MuteGroup:" + std::to_string(group) + "/Assign:0"));
    std::vector<FakeModelData*> dcas;
    for (int dca = 0; dca < 8; ++dca)
        dcas.push_back(&m_model.addParameter("/Mixing/InputChannel:5/DCAGroup:" + std::to_string(dca) + "/Assign:0"));
    select(input5);
    UIWidgets::ViewInfo info { "LayerMain", "View_SelChAssign" };
    View_SelChAssign view(&info, &m_screen.screen());
    ASSERT_EQ(view.eventOpen(kMainRect, {}), 0);
    ASSERT_EQ(view.refresh(), 0);
    QString title;
    ASSERT_EQ(view.title(title), 0);
    EXPECT_EQ(title, QStringLiteral("ASSIGN"));
    // A negative result means that the page gives no control the default focus.
    EXPECT_LT(view.setDefaultFocus(), 0);

    auto* recallSafe = view.findChild<UIWidgets::PAButton*>(QStringLiteral("assign_recallsafe_button"));
    auto* mute = view.findChild<UIWidgets::PAButton*>(QStringLiteral("assign_mutesafe_button"));
    ASSERT_NE(recallSafe, nullptr);
    ASSERT_NE(mute, nullptr);
    // Bindings are compared by address, not by value, since equal values in two parameters would
    // hide a wrong binding.
    EXPECT_EQ(recallSafe->modelData(0), &safeOn);
    EXPECT_EQ(recallSafe->modelData(1), &target);
    EXPECT_EQ(mute->modelData(0), &muteSafe);

    const auto buttons = view.findChildren<ZEPHRA::Widget_MuteGroupButton*>();
    ASSERT_EQ(buttons.size(), 6);
    // Indexed by mute group, because findChildren promises nothing about the groups' order.
    // Columns are 81 apart and rows 56, so group 4 sits at 177, 356.
    const QPoint places[] = { { 96, 300 }, { 177, 300 }, { 258, 300 }, { 96, 356 }, { 177, 356 }, { 258, 356 } };
    for (ZEPHRA::Widget_MuteGroupButton* button : buttons) {
        const int group = button->muteGroup();
        ASSERT_GE(group, 0);
        ASSERT_LT(group, 6);
        // Mute group tags run from 9 to 14, directly after the tags 1 to 8 of the DCA plates, so
        // the two sets never share a tag.
        EXPECT_EQ(button->tag(), group + 9);
        EXPECT_EQ(button->pos(), places[group]);
        EXPECT_EQ(button->modelData(0), groups[static_cast<size_t>(group)]) << group;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->isVisibleTo(&view));
    }

    // The DCA plates: two rows of four, rounded at the group's corners, each on its assignment.
    const auto plates = view.findChildren<ZEPHRA::Widget_ChNamePlate*>();
    ASSERT_EQ(plates.size(), 8);
    // One bit for each outer corner of the two-row block: plates 0 and 3 hold the upper ones (1
    // and 2), plates 4 and 7 the lower ones (4 and 8), and the inner plates stay square.
    const int32_t corners[] = { 1, 0, 0, 2, 4, 0, 0, 8 };
    for (ZEPHRA::Widget_ChNamePlate* plate : plates) {
        const int index = plate->tag() - 1;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 8);
        SCOPED_TRACE(index);
        EXPECT_EQ(plate->objectName(), QStringLiteral("assign_dca_button_%1").arg(index + 1));
        // Index 5 is the second plate of the second row: x = 96 + 81 = 177 and y = 154 + 56 = 210.
        EXPECT_EQ(plate->geometry(), QRect(96 + 81 * (index % 4), 154 + 56 * (index / 4), 78, 53));
        EXPECT_EQ(plate->cornerMask(), corners[index]);
        EXPECT_EQ(plate->chInfo(), ZephraChInfo(ZephraChInfo::kDCA, index));
        EXPECT_EQ(plate->modelData(0), dcas[static_cast<size_t>(index)]);
        EXPECT_TRUE(plate->isVisibleTo(&view));
    }
    auto* dcaLabel = view.findChild<UIWidgets::PALabel*>(QStringLiteral("assign_dca_label"));
    ASSERT_NE(dcaLabel, nullptr);
    EXPECT_EQ(dcaLabel->text(), QStringLiteral("DCA"));
    // The page is black behind its controls: no developer face with the view's name.
    view.resize(kMainRect.size());
    // Renders the view into an image without needing it on a display, after it has been given the
    // size of the main area.
    const QImage shown = view.grab().toImage();
    int yellow = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // Counts a pixel as yellow when red and green are high and blue is low. White is not
            // counted because its blue is high too.
            yellow += pixel.red() > 160 && pixel.green() > 160 && pixel.blue() < 80 ? 1 : 0;
        }
    EXPECT_EQ(yellow, 0);

    auto* jump = view.findChild<UIWidgets::PAButton*>(QStringLiteral("assign_setting_recallsafe_button"));
    ASSERT_NE(jump, nullptr);
    // Drops anything recorded while the page opened, so the single entry expected next belongs to
    // the jump button.
    m_gui.openings.clear();
    view.releasedJumpButton(jump);
    ASSERT_EQ(m_gui.openings.size(), 1u);
    EXPECT_EQ(m_gui.openings[0].first, QStringLiteral("View_SettingRecallSafe"));
    EXPECT_EQ(m_gui.openings[0].second.value("_ChInfo").value<ZephraChInfo>(), input5);

    // Buses have no assignments here: nothing of the content shows.
    for (const ZephraChInfo& bus : { ZephraChInfo(ZephraChInfo::kMix, 0), ZephraChInfo(ZephraChInfo::kMatrix, 1) }) {
        select(bus);
        // The fake parameter does not report its new value here, so the selection change is
        // delivered by hand through slot 0.
        EXPECT_EQ(view.modelValueChanged(0, view.modelData(0)), 0);
        EXPECT_FALSE(mute->isVisibleTo(&view));
        EXPECT_FALSE(buttons.front()->isVisibleTo(&view));
        EXPECT_FALSE(plates.front()->isVisibleTo(&view));
    }
}

TEST_F(SelChAssignOutputTest, OnlyInputSideChannelsHaveAssignmentsAndOnlyBusesAnOutputLayout)
{
    // No view is needed for this table, as both functions are static. The last row is a
    // default-constructed channel, which must count as having neither assignments nor a layout.
    const struct {
        ZephraChInfo channel;
        bool assignments;
        View_SelChOutput::LayoutCode layout;
    } cases[] = {
        { { ZephraChInfo::kInput, 0 }, true, View_SelChOutput::NoLayout },
        { { ZephraChInfo::kStereoInput, 1 }, true, View_SelChOutput::NoLayout },
        { { ZephraChInfo::kFxReturn, 3 }, true, View_SelChOutput::NoLayout },
        { { ZephraChInfo::kMix, 2 }, false, View_SelChOutput::SingleWithSub },
        { { ZephraChInfo::kStereo, 1 }, false, View_SelChOutput::PairedBases },
        { { ZephraChInfo::kMatrix, 0 }, false, View_SelChOutput::SingleBase },
        { { ZephraChInfo::kDCA, 0 }, false, View_SelChOutput::NoLayout },
        { {}, false, View_SelChOutput::NoLayout },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameDebug));
        EXPECT_EQ(View_SelChAssign::hasAssignments(row.channel), row.assignments);
        // The layout depends on the channel's kind alone, so the index in each row has no effect
        // on it.
        EXPECT_EQ(View_SelChOutput::layoutCodeOf(row.channel.getKind()), row.layout);
    }
}

TEST_F(SelChAssignOutputTest, OutputPlacesOneBaseOrThePairAndBindsTheirChannels)
{
    FakeModelData& mixAssign = m_model.addParameter("/Mixing/Mix:2/ToStereo:0/Assign:0");
    FakeModelData& safe = m_model.addParameter("/Setup/RecallSafe:0/PZ:0/Mix:2/SafeOn:0");
    select({ ZephraChInfo::kMix, 2 });
    UIWidgets::ViewInfo info { "LayerMain", "View_SelChOutput" };
    View_SelChOutput view(&info, &m_screen.screen());
    ASSERT_EQ(view.eventOpen(kMainRect, {}), 0);
    ASSERT_EQ(view.refresh(), 0);
    QString title;
    ASSERT_EQ(view.title(title), 0);
    EXPECT_EQ(title, QStringLiteral("OUTPUT"));
    // A single base stands near the middle of the pair's places: 163 lies between 34 and 294.
    EXPECT_EQ(view.monoBase()->pos(), QPoint(163, 30));
    EXPECT_TRUE(view.subBase()->isVisibleTo(&view));
    EXPECT_FALSE(view.rightBase()->isVisibleTo(&view));
    EXPECT_EQ(view.subBase()->findChildByTag(110, -1)->modelData(0), &mixAssign);
    EXPECT_EQ(view.findChild<UIWidgets::PAButton*>(QStringLiteral("assign_recallsafe_button"))->modelData(0), &safe);

    // The second stereo channel is selected on purpose: the first base must still show stereo 0
    // and the right base stereo 1, whichever side is selected.
    select({ ZephraChInfo::kStereo, 1 });
    EXPECT_EQ(view.modelValueChanged(0, view.modelData(0)), 0);
    EXPECT_EQ(view.monoBase()->pos(), QPoint(34, 30));
    EXPECT_EQ(view.rightBase()->pos(), QPoint(294, 30));
    // A base carries its channel as an id in its tag, which is cast back to unsigned to rebuild
    // the channel.
    EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(view.monoBase()->tag())), ZephraChInfo(ZephraChInfo::kStereo, 0));
    EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(view.rightBase()->tag())), ZephraChInfo(ZephraChInfo::kStereo, 1));
    EXPECT_FALSE(view.subBase()->isVisibleTo(&view));

    // Goes from a pair to a channel without an output layout, so both bases must be hidden again
    // after having been shown.
    select({ ZephraChInfo::kInput, 0 });
    EXPECT_EQ(view.modelValueChanged(0, view.modelData(0)), 0);
    EXPECT_FALSE(view.monoBase()->isVisibleTo(&view));
    EXPECT_FALSE(view.rightBase()->isVisibleTo(&view));
}

} // namespace
