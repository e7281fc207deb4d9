/*
 * Checks the selected channel's send, effect, output and assign pages against a running model. The
 * tests select a channel, clear the resource cache's list of missing paths, open a page by its
 * registry name and render it, then test the link between page and model in both directions. From
 * model to page, a path is written, onFacadeDataChanged is called and spinUntil usually waits for
 * the widget to follow. From page to model, mouse events go to a widget and the path is read back.
 * The selected channel lives in the model, so it has to be written before the page opens.
 */
#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Main/SelCh/view_SelChAssign.h"
#include "ZephraGUI/Main/SelCh/view_SelChFx.h"
#include "ZephraGUI/Main/SelCh/view_SelChOutput.h"
#include "ZephraGUI/Main/SelCh/view_SelChSendFrom.h"
#include "ZephraGUI/Main/SelCh/view_SelChToAUX.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <string>

using ZEPHRA::ZephraChInfo;

namespace {

// Holds the selected channel as the number from toId(), not as a path or a label.
const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";

// The front part of the channel's parameter paths. The tests append the rest, such as
// "/ToMatrix:0/Level:0", to reach a single value.
std::string address(const ZephraChInfo& channel)
{
    return channel.getName(ZephraChInfo::kNameAddress);
}

// The send pages name their widgets with a prefix and this label, for example ChSlider_ or ChPan_,
// so the findChild calls below depend on the exact text.
QString label(const ZephraChInfo& channel)
{
    return QString::fromStdString(channel.getName(ZephraChInfo::kNameLabel));
}

// Adds path access, page opening and mouse drags to the base fixture, whose m_gui the helpers work
// on.
class SelChRoutingViewsTest : public EditorTest::ModelRunningFixture {
protected:
    // The name plates are made as the editor's start-up installs them.
    void SetUp() override
    {
        // The base fixture comes up first here and goes down last in TearDown, so the creator is
        // installed only while the model fixture stands.
        ModelRunningFixture::SetUp();
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
    }
    void TearDown() override
    {
        // The creator was installed through a static call and does not go away with the fixture
        // object; left in place, it would carry over into later tests of the same process.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
        ModelRunningFixture::TearDown();
    }
    // A negative result counts as a failed write. The ASSERT leaves only this helper, not the
    // calling test, so after a failure the test runs on with the old value; the path in the
    // message tells which write it was.
    void write(const std::string& path, const KVariant& value)
    {
        ASSERT_GE(m_gui.setParameterValue(QString::fromStdString(path), value), 0) << path;
    }
    // Does not fail by itself on a bad path. A caller that needs to know checks isValid(), as the
    // port loop of the output test does to find the end of a table.
    KVariant read(const std::string& path) { return m_gui.getParameterValue(QString::fromStdString(path)); }
    // Only writes the parameter. A page that is already open follows after onFacadeDataChanged and
    // some event handling, so such callers wait for the page's channel() to change.
    void select(const ZephraChInfo& channel) { write(kSelected, KVariant(channel.toId())); }
    // The view opened from its registry name.
    template <class View>
    View* open(const char* viewName, const QVariantMap& properties = {})
    {
        // Null stands for three failures: an open that did not return 0, a registry name without a
        // holder, and an instance of another class, where qobject_cast yields null. The callers'
        // null check therefore also proves the page's class.
        if (m_gui.doOpenView(QString::fromLatin1(viewName), properties) != 0)
            return nullptr;
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(viewName));
        return holder != nullptr ? qobject_cast<View*>(holder->instance()) : nullptr;
    }
    // Presses the widget's centre, moves `up` pixels up with the button held and releases.
    static void dragUp(QWidget& widget, int up)
    {
        // The points are in the widget's own coordinates, where y grows downward, so moving up
        // means subtracting.
        const QPoint start = widget.rect().center();
        const QPoint end = start - QPoint(0, up);
        // sendEvent handles the event before it returns, so the callers can read the model
        // straight after the drag without waiting.
        QMouseEvent press(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        // Moves in strides of 4 pixels, so the widget sees a drag and not one jump. For up = 40
        // the strides land on 1, 5, 9 and so on up to 37.
        for (int step = 1; step <= up; step += 4) {
            QMouseEvent move(
                QEvent::MouseMove, start - QPoint(0, step), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&widget, &move);
        }
        // The strides can stop short of the end, at 37 of 40 in that example; this move brings the
        // pointer to the exact end before the button is released there.
        QMouseEvent move(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &release);
    }
};

// The selected matrix is the destination here and the strips are its sources, so the paths are
// built from the source's address followed by "/ToMatrix:0".
TEST_F(SelChRoutingViewsTest, SendFromFollowsTheModelAndSetsEveryVisibleSend)
{
    const ZephraChInfo matrix0(ZephraChInfo::kMatrix, 0);
    const ZephraChInfo input0(ZephraChInfo::kInput, 0);
    select(matrix0);
    // Cleared before the page opens, so that the check at the end reports only what was missed
    // from here on.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* view = open<ZEPHRA::View_SelChSendFrom>("View_SelChSendFrom");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    // The page may open scrolled to another place, so the start of the strips is painted and
    // checked on its own.
    view->scrollArea()->setOffsetValue(0);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));

    auto* fader = view->findChild<ZEPHRA::Widget_Slider*>(QStringLiteral("ChSlider_") + label(input0));
    ASSERT_NE(fader, nullptr);
    const std::string level = address(input0) + "/ToMatrix:0/Level:0";
    // Taken before the write. The wait below succeeds on any move, so it needs a fader that does
    // not already stand at the place for level 0.
    const int before = fader->position();
    write(level, KVariant(static_cast<int32_t>(0)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return fader->position() != before; }))
        << before;

    view->menuAllPre();
    int sources = 0;
    // Hidden strips are passed over, because the menu is expected to set only the visible sends.
    for (UIWidgets::PAWidget* strip : view->strips()) {
        if (!strip->isVisibleTo(view))
            continue;
        // The source is taken from the strip itself, so the check does not depend on the order of
        // the strips.
        const ZephraChInfo source = ZEPHRA::View_SelChSendPage::stripChannel(*strip);
        EXPECT_EQ(read(address(source) + "/ToMatrix:0/Pre:0").getInteger(), 1) << address(source);
        ++sources;
    }
    // Makes 30 strips. Without the count the loop would also pass if no strip were visible.
    EXPECT_EQ(sources, 16 + 2 + 4 + 6 + 2);
    view->menuAllPost();
    // One source is enough here: its value was 1 a moment ago, so a 0 shows that the second menu
    // call wrote.
    EXPECT_EQ(read(address(input0) + "/ToMatrix:0/Pre:0").getInteger(), 0);

    // A linked matrix gets pans; the always-linked stereo bus sends with the balance look.
    auto* inputPan = view->findChild<ZEPHRA::Widget_Slider*>(QStringLiteral("ChPan_") + label(input0));
    auto* stereoPan = view->findChild<ZEPHRA::Widget_Slider*>(
        QStringLiteral("ChPan_") + label(ZephraChInfo(ZephraChInfo::kStereo, 0)));
    ASSERT_NE(inputPan, nullptr);
    ASSERT_NE(stereoPan, nullptr);
    // In these tests 0 is the unlinked relation and 128 the linked one. Starting from unlinked and
    // waiting for the pan to hide makes its later appearance a real change.
    write(address(matrix0) + "/Signal:0/Relation:0", KVariant(static_cast<int32_t>(0)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return !inputPan->isVisibleTo(view); }));
    write(address(matrix0) + "/Signal:0/Relation:0", KVariant(static_cast<int32_t>(128)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return inputPan->isVisibleTo(view); }));
    EXPECT_EQ(inputPan->balanceDisplay, 0);
    EXPECT_EQ(stereoPan->balanceDisplay, 1);
    write(address(matrix0) + "/Signal:0/Relation:0", KVariant(static_cast<int32_t>(0)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();
}

// The other way round from the page above: the selected input is the source and the strips are the
// mixes it sends to.
TEST_F(SelChRoutingViewsTest, SendToDragWritesTheSelectedChannelsSend)
{
    const ZephraChInfo input3(ZephraChInfo::kInput, 3);
    select(input3);
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* view = open<ZEPHRA::View_SelChToAUX>("View_SelChToAUX");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));

    // Below the nominal mark: the drag leaves the detent at once.
    const std::string level = address(input3) + "/ToMix:0/Level:0";
    write(level, KVariant(static_cast<int32_t>(-3000)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    auto* fader = view->findChild<ZEPHRA::Widget_Slider*>(
        QStringLiteral("ChSlider_") + label(ZephraChInfo(ZephraChInfo::kMix, 0)));
    ASSERT_NE(fader, nullptr);
    // Read back instead of reusing -3000, so the comparison holds even if the model keeps the
    // level in an adjusted form.
    const KVariant before = read(level);
    // Tells a fader without a model binding apart from a drag that has no effect.
    ASSERT_NE(fader->modelData(0), nullptr);
    dragUp(*fader, 40);
    EXPECT_NE(read(level).getInteger(), before.getInteger());

    // Only a linked mix sends with a pan.
    const ZephraChInfo mix2(ZephraChInfo::kMix, 2);
    auto* mix2Pan = view->findChild<ZEPHRA::Widget_Slider*>(QStringLiteral("ChPan_") + label(mix2));
    auto* mix0Pan = view->findChild<ZEPHRA::Widget_Slider*>(
        QStringLiteral("ChPan_") + label(ZephraChInfo(ZephraChInfo::kMix, 0)));
    ASSERT_NE(mix2Pan, nullptr);
    ASSERT_NE(mix0Pan, nullptr);
    write(address(mix2) + "/Signal:0/Relation:0", KVariant(static_cast<int32_t>(128)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return mix2Pan->isVisibleTo(view); }));
    // Mix 0 was not written, so its hidden pan shows that the pans follow their own bus. This
    // counts on mix 0 being unlinked in the model the fixture starts with.
    EXPECT_FALSE(mix0Pan->isVisibleTo(view));
    write(address(mix2) + "/Signal:0/Relation:0", KVariant(static_cast<int32_t>(0)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();
}

TEST_F(SelChRoutingViewsTest, TheEffectPageOpensForItsEffectKindOnly)
{
    const ZephraChInfo input3(ZephraChInfo::kInput, 3);
    select(input3);
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // Without _FxKind the open is refused with a negative result.
    EXPECT_LT(m_gui.doOpenView(QStringLiteral("View_SelChFx"), QVariantMap()), 0);
    // Kind 1 leads to effect bus 1, and the send path below uses the same number: "/ToFX:1".
    auto* view = open<ZEPHRA::View_SelChFx>("View_SelChFx", { { "_FxKind", 1 } });
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->effectPage(), nullptr);
    EXPECT_EQ(view->effectChannel(), ZephraChInfo(ZephraChInfo::kFxBus, 1));
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));

    // The send fader follows the model and writes it.
    auto* fader = view->findChild<ZEPHRA::Widget_Slider*>(QStringLiteral("SliderToFxLevel"));
    ASSERT_NE(fader, nullptr);
    const std::string level = address(input3) + "/ToFX:1/Level:0";
    write(level, KVariant(static_cast<int32_t>(-3000)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    const int before = fader->position();
    dragUp(*fader, 40);
    EXPECT_NE(read(level).getInteger(), -3000);
    EXPECT_NE(fader->position(), before);
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();
}

TEST_F(SelChRoutingViewsTest, OutputShowsThePortsOfTheBusAndJumpsToThePatching)
{
    using ZEPHRA::View_SelChOutput;
    const ZephraChInfo mix2(ZephraChInfo::kMix, 2);
    // The last argument is the mix index, so this is the id a port holds when mix 2 is its source;
    // a default PatchValue gives the id of an unpatched port.
    const auto carried = static_cast<int32_t>(ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kMix, 0, 0, 2).toId());
    const auto none = static_cast<int32_t>(ZEPHRA::PatchValue().toId());
    // No port carries mix 2 to begin with.
    for (const char* table : { "/Processing/Omni:0/OutputPort:", "/Processing/USBToHost:0/OutputPort:",
             "/Processing/Dante:0/OutputPort:", "/Setup/Recorder:0/Record:0/OutputPort:" }) {
        // An invalid read marks the end of a table; 256 is only an upper bound for the search.
        for (int port = 0; port < 256; ++port) {
            const std::string path = table + std::to_string(port) + "/Patch:0/Source:0";
            const KVariant value = read(path);
            if (!value.isValid())
                break;
            // Ports with another source keep their patch; only those that would show up on mix 2's
            // key are emptied.
            if (value.getInteger() == carried)
                write(path, KVariant(none));
        }
    }
    select(mix2);
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* view = open<View_SelChOutput>("View_SelChOutput");
    ASSERT_NE(view, nullptr);
    // The layout of a mix: a single port key, with the sub knob beside it and no right-hand key.
    // The table at the end of the test covers the other layouts.
    EXPECT_EQ(view->monoBase()->pos(), QPoint(163, 30));
    EXPECT_TRUE(view->subBase()->isVisibleTo(view));
    EXPECT_FALSE(view->rightBase()->isVisibleTo(view));
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    auto* portLabel = qobject_cast<UIWidgets::PALabel*>(view->monoBase()->findChildByTag(102, -1));
    auto* icon = qobject_cast<UIWidgets::PAButton*>(view->monoBase()->findChildByTag(103, -1));
    ASSERT_NE(portLabel, nullptr);
    ASSERT_NE(icon, nullptr);
    // With no port carrying the mix, the label shows dashes and the icon has one face without a
    // picture.
    EXPECT_EQ(portLabel->text(), QStringLiteral("---"));
    ASSERT_EQ(icon->stateCount(), 1);
    EXPECT_EQ(icon->stateFace(0)->style.background, nullptr);

    // Two ports in different tables now carry the mix. The key is expected to name the Omni one,
    // index 3, and to add a plus sign for the further port.
    write("/Processing/Omni:0/OutputPort:3/Patch:0/Source:0", KVariant(carried));
    write("/Processing/USBToHost:0/OutputPort:1/Patch:0/Source:0", KVariant(carried));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return icon->stateFace(0) != nullptr && icon->stateFace(0)->style.background != nullptr;
    }));
    EXPECT_STREQ(icon->stateFace(0)->style.background, ":/Output/output_icon_omni");
    (void)EditorTest::render(*view);
    const ZEPHRA::ZephraPortInfo omni3(ZEPHRA::ZephraPortInfo::kOmniOutput, 0, 3);
    EXPECT_EQ(portLabel->text(), QString::fromStdString(omni3.getName(4)) + QStringLiteral("+"));

    // A paired mix: the sub knob is the balance.
    auto* knob = view->subBase()->findChildByTag(115, -1);
    ASSERT_NE(knob, nullptr);
    // The name keeps #SEL_CH in place of the mix's address. Pairing binds the same knob to another
    // parameter, so the test waits for the name to change and does not look for a second knob.
    EXPECT_EQ(knob->parameterName(0), QStringLiteral("#SEL_CH/ToStereo:0/Pan:0"));
    write(address(mix2) + "/Signal:0/Relation:0", KVariant(static_cast<int32_t>(128)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil(
        [&] { return knob->parameterName(0) == QStringLiteral("#SEL_CH/Output:0/Balance:0"); }));
    write(address(mix2) + "/Signal:0/Relation:0", KVariant(static_cast<int32_t>(0)));

    // The recall-safe switch reads the bus's own safe setting.
    auto* safe = view->findChild<UIWidgets::PAButton*>(QStringLiteral("assign_recallsafe_button"));
    ASSERT_NE(safe, nullptr);
    // The switch needs both of its model slots bound, not just the first.
    EXPECT_NE(safe->modelData(0), nullptr);
    EXPECT_NE(safe->modelData(1), nullptr);

    // The whole patch area jumps, on this mixer type too, to OUTPUT CH PATCH: it edits the output
    // patches the key shows, where OMNI OUT edits the built-in outputs' channel sources.
    auto* patchArea = view->monoBase()->findChildByTag(101, -1);
    ASSERT_NE(patchArea, nullptr);
    QTest::mouseClick(patchArea, Qt::LeftButton);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        // The jump is read from LayerService; the output page itself is used again below.
        return m_gui.layer(QStringLiteral("LayerService")).currentView() == QStringLiteral("View_SettingPatchOutput");
    }));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();

    // Expected layout by channel. Stereo comes first, so the matrix row also proves that the
    // right-hand key is hidden again and the left one has moved back from x = 34 to 163.
    const struct {
        ZephraChInfo channel;
        QPoint mono;
        bool right;
        bool sub;
    } layouts[] = { { { ZephraChInfo::kStereo, 1 }, { 34, 30 }, true, false },
        { { ZephraChInfo::kMatrix, 0 }, { 163, 30 }, false, false } };
    for (const auto& row : layouts) {
        select(row.channel);
        ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
        // The open page is reused, so the layout may be compared only once it has taken over the
        // new channel.
        ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return view->channel() == row.channel; }));
        EXPECT_EQ(view->monoBase()->pos(), row.mono);
        EXPECT_EQ(view->rightBase()->isVisibleTo(view), row.right);
        EXPECT_EQ(view->subBase()->isVisibleTo(view), row.sub);
        // The keys carry their channel's id as tag. Stereo 1 is the selected side, yet index 0
        // stays on the left key and index 1 goes to the right one.
        if (row.right) {
            EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(view->monoBase()->tag())), ZephraChInfo(ZephraChInfo::kStereo, 0));
            EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(view->rightBase()->tag())), ZephraChInfo(ZephraChInfo::kStereo, 1));
        }
    }
}

TEST_F(SelChRoutingViewsTest, AssignPressesWriteTheMuteGroupAndDcaAssignments)
{
    const ZephraChInfo input3(ZephraChInfo::kInput, 3);
    select(input3);
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* view = open<ZEPHRA::View_SelChAssign>("View_SelChAssign");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    // Looked up by group number, not by object name; it stays null if no button has group 2.
    ZEPHRA::Widget_MuteGroupButton* group2 = nullptr;
    for (ZEPHRA::Widget_MuteGroupButton* button : view->findChildren<ZEPHRA::Widget_MuteGroupButton*>())
        if (button->muteGroup() == 2)
            group2 = button;
    ASSERT_NE(group2, nullptr);
    const std::string assign = address(input3) + "/MuteGroup:2/Assign:0";
    // Set to 0 first, so that the 1 read after the click comes from the press.
    write(assign, KVariant(static_cast<int32_t>(0)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    QTest::mouseClick(group2, Qt::LeftButton);
    EXPECT_EQ(read(assign).getInteger(), 1);
    auto* dca5 = view->findChild<ZEPHRA::Widget_ChNamePlate*>(QStringLiteral("assign_dca_button_5"));
    ASSERT_NE(dca5, nullptr);
    EXPECT_TRUE(dca5->isVisibleTo(view));
    // The key's object name counts from one and the path from zero: button 5 writes DCAGroup:4.
    // The mute group above uses the same number on both sides.
    const std::string dcaAssign = address(input3) + "/DCAGroup:4/Assign:0";
    write(dcaAssign, KVariant(static_cast<int32_t>(0)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    QTest::mouseClick(dca5, Qt::LeftButton);
    EXPECT_EQ(read(dcaAssign).getInteger(), 1);
    auto* recallSafe = view->findChild<UIWidgets::PAButton*>(QStringLiteral("assign_recallsafe_button"));
    ASSERT_NE(recallSafe, nullptr);
    EXPECT_NE(recallSafe->modelData(0), nullptr);
    EXPECT_NE(recallSafe->modelData(1), nullptr);
    // Switches the safe setting of the selected input on, so that the render below also covers the
    // page in that state.
    write("/Setup/RecallSafe:0/PZ:0/InputChannel:3/SafeOn:0", KVariant(static_cast<int32_t>(1)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();
}

} // namespace
