/*
 * Exercises the confirmation dialogs for processing settings, warnings, startup help and linked
 * equalizers. Most follow one path: parameters are added to the fake model, the dialog is opened
 * with a property map, a button is pressed, and the recorded writes, warnings and closings are
 * checked. Two tests reach past the fake model into process-wide state, the copy buffer and the
 * warning manager, and have to leave it empty for the tests that follow. Many tests reopen the
 * dialog in a loop, so closing counts grow from row to row unless the record is cleared.
 */
#include "StorageDialogFixture.h"

#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraGUI/Common/view_ConfirmCompOneKnob.h"
#include "ZephraGUI/Common/view_ConfirmEQOneKnob.h"
#include "ZephraGUI/Common/view_ConfirmGEQLinkOn.h"
#include "ZephraGUI/Common/view_ConfirmPhantomMaster.h"
#include "ZephraGUI/Common/view_ConfirmReturnDefaultChSetting.h"
#include "ZephraGUI/Common/view_ConfirmStartupHelp.h"
#include "ZephraGUI/Common/view_ConfirmWarning.h"
#include "wmsg/WarningManager.h"

#include <QMouseEvent>

#include <string>

using ZEPHRA::ZephraChInfo;

namespace {

const char* const kModePath = "/Mixing/InputChannel:0/Comp:0/OneKnob:0";

// The title label carries the icon as a resource path in its text, so comparing that text is
// enough to identify the icon.
QString iconOf(const UIWidgets::View& view)
{
    return view.findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"))->text();
}

QString icon(const char* name)
{
    return QStringLiteral(":/Common/Confirmation/cfm_icon_") + QString::fromLatin1(name);
}

using CompOneKnobTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmCompOneKnob>;

TEST_F(CompOneKnobTest, OkWritesOneToItsParameterAndClosesAlsoWhenItDoesNotBind)
{
    FakeModelData& mode = m_model.addParameter(kModePath);
    // The second path is never added to the model, so that dialog has nothing to bind to but must
    // still open and close normally.
    for (const char* path : { kModePath, "/Mixing/InputChannel:0/Comp:0/Missing:0" }) {
        SCOPED_TRACE(path);
        mode.writes.clear();
        ASSERT_EQ(open(parameters({ { "_ModelAdrs", path } })), 0);
        EXPECT_EQ(m_view->message(), QStringLiteral("Set to 1-knob COMP Mode?"));
        EXPECT_EQ(iconOf(*m_view), icon("warn"));
        EXPECT_TRUE(button("OKButton")->isVisible());
        press("OKButton");
        // Compares pointers, not text. That works because the loop hands on the very pointer
        // stored in kModePath.
        const bool bound = path == kModePath;
        ASSERT_EQ(mode.writes.size(), bound ? 1u : 0u);
        if (bound) {
            EXPECT_EQ(mode.writes.front().first.getInteger(), 1);
        }
        // Closings are not cleared between the two passes, so the second one, whose write goes
        // nowhere, must bring the count to 2.
        EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), bound ? 1u : 2u);
    }
}

using EQOneKnobTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmEQOneKnob>;

TEST_F(EQOneKnobTest, TheModeIsShownAndWrittenAsText)
{
    FakeModelData& mode = m_model.addParameter("/Mixing/InputChannel:0/PEQ:0/OneKnob:0");
    // A null value leaves the property out. The dialog still opens, with two spaces where the mode
    // name would be, and still writes once, an empty string.
    const struct {
        const char* value;
        const char* message;
    } cases[] = { { "Intelligent", "Set to 1-knob Intelligent Mode?" }, { nullptr, "Set to 1-knob  Mode?" } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        mode.writes.clear();
        QVariantMap properties = parameters({ { "_MmsAddress", "/Mixing/InputChannel:0/PEQ:0/OneKnob:0" } });
        if (row.value != nullptr)
            properties.insert(QStringLiteral("_Value"), QString::fromLatin1(row.value));
        ASSERT_EQ(open(properties), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        press("OKButton");
        ASSERT_EQ(mode.writes.size(), 1u);
        EXPECT_EQ(std::string(mode.writes.front().first.getString()), row.value != nullptr ? row.value : "");
    }
}

using PhantomMasterTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmPhantomMaster>;

TEST_F(PhantomMasterTest, OkTogglesTheMasterSwitch)
{
    FakeModelData& on = m_model.addParameter("/Setup/PhantomMaster:0/On:0");
    // Any value other than 0 counts as on, so 5 turns into 0 just as 1 does.
    const struct {
        int32_t before;
        int32_t after;
    } cases[] = { { 0, 1 }, { 1, 0 }, { 5, 0 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.before);
        // Set before the dialog opens, so that each row starts from a known switch position
        // whatever the previous row left.
        on.value = KVariant(row.before);
        ASSERT_EQ(open(QVariantMap()), 0);
        EXPECT_EQ(m_view->message(), QStringLiteral("Are you sure you want to change +48V Phantom Active?"));
        press("OKButton");
        EXPECT_EQ(on.value.getInteger(), row.after);
    }
}

class ReturnDefaultTest : public DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmReturnDefaultChSetting> {
protected:
    // Runs even when a test stops at a failed ASSERT, so the shared copy buffer does not reach the
    // next test. It is also called for a test that never initialized the buffer, and comes before
    // the fixture's own teardown.
    void TearDown() override
    {
        ZEPHRA::ZephraCopyBuffer::finalize();
        StorageDialogTest::TearDown();
    }
    static QVariantMap request(const ZephraChInfo& channel, uint32_t copyType)
    {
        return parameters(
            { { "_ViewName", "View_SelChEQ" }, { "_ChInfoData", channel.toId() }, { "_CopyType", copyType } });
    }
};

TEST_F(ReturnDefaultTest, NamesTheModuleOrRefusesWhatItCannotReset)
{
    const ZephraChInfo channel(ZephraChInfo::kInput, 0);
    // A valid channel and type but no asking view, which is refused like the others.
    QVariantMap noView = request(channel, 5);
    noView.remove(QStringLiteral("_ViewName"));
    const struct {
        QVariantMap properties;
        // Null: refused with 8.
        const char* message;
        // The kind the dialog resets, which need not equal the requested type: 9, shown as
        // Ducking, becomes 6, while 1, 5 and 17 stay as they are.
        int32_t kind;
    } cases[] = {
        { request(channel, 1), "Reset CH 1 to Default?", 1 },
        { request(channel, 5), "Reset EQ to Default?", 5 },
        { request(channel, 9), "Reset Ducking to Default?", 6 },
        { request(channel, 17), "Reset DELAY to Default?", 17 },
        { request(channel, 3), nullptr, 0 },
        { request(ZephraChInfo(), 5), nullptr, 0 },
        { noView, nullptr, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message != nullptr ? row.message : "refused");
        // Opening succeeds for refused requests too. What gives a refusal away is the button:
        // Close in place of OK.
        ASSERT_EQ(open(row.properties), 0);
        EXPECT_EQ(button("OKButton")->isVisible(), row.message != nullptr);
        EXPECT_EQ(button("CloseButton")->isVisible(), row.message == nullptr);
        if (row.message == nullptr)
            continue;
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_EQ(m_view->copyKind(), row.kind);
    }
}

TEST_F(ReturnDefaultTest, OkResetsThroughTheCopyBufferAndRefreshesTheAskingView)
{
    const ZephraChInfo channel(ZephraChInfo::kInput, 0);
    // Without a copy buffer the reset fails: reported, nothing refreshed.
    ASSERT_EQ(open(request(channel, 5)), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
    EXPECT_TRUE(m_guiSystem.refreshings.empty());

    // The buffer is created only now, because the first half of the test depends on its absence.
    ASSERT_EQ(ZEPHRA::ZephraCopyBuffer::initialize(), 0);
    ASSERT_EQ(open(request(channel, 5)), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_MENU_DEFAULT"), 1);
    EXPECT_EQ(m_warnings.lastText("WMID_MENU_DEFAULT"), "EQ Parameters Reset");
    ASSERT_EQ(m_guiSystem.refreshings.size(), 1u);
    // The refresh goes to the view named in the request, so that it can show the reset values.
    EXPECT_EQ(m_guiSystem.refreshings.front().viewName, QStringLiteral("View_SelChEQ"));
    EXPECT_TRUE(m_guiSystem.refreshings.front().post);
    // One closing for each OK press: the failed reset closed its dialog as well.
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 2u);

    // Refused at opening: Close resets nothing.
    ASSERT_EQ(open(request(channel, 3)), 0);
    press("CloseButton");
    // Both counts are unchanged from the steps above, so Close neither reset anything nor reported
    // a failure.
    EXPECT_EQ(m_warnings.count("WMID_MENU_DEFAULT"), 1);
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 3u);
}

using WarningTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmWarning>;

TEST_F(WarningTest, TheLevelChoosesTheIconAndAnOpeningWithoutItKeepsTheLast)
{
    ASSERT_EQ(open(QVariantMap()), 0);
    // Level 5 is not a known level and falls back to "warn". The next row sets 0 again, so that
    // the last one, without a level, shows "info" because it was kept; a fallback would have given
    // "warn".
    const struct {
        QVariant level;
        const char* icon;
    } cases[]
        = { { 0u, "info" }, { 1u, "warn" }, { 2u, "error" }, { 5u, "warn" }, { 0u, "info" }, { QVariant(), "info" } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.icon);
        QVariantMap properties = parameters({ { "_Message", "Storage Not Found!" } });
        if (row.level.isValid())
            properties.insert(QStringLiteral("_Level"), row.level);
        // Opens the view directly, so that the same view object goes through all the rows and can
        // carry its level from one to the next.
        ASSERT_EQ(m_view->open(QRect(0, 0, 800, 480), properties), 0);
        EXPECT_EQ(iconOf(*m_view), icon(row.icon));
        EXPECT_EQ(m_view->message(), QStringLiteral("Storage Not Found!"));
        EXPECT_TRUE(button("CloseButton")->isVisible());
        EXPECT_FALSE(button("OKButton")->isVisible());
    }
}

TEST_F(WarningTest, ClosingRemovesExactlyOneHighWarning)
{
    // The manager is shared by the whole process, so the two warnings shown here must both be gone
    // when the test ends.
    WMSG::WarningManager& manager = *WMSG::WarningManager::getInstance();
    ASSERT_GE(manager.show("WMID_FILE_ACCESS_ERROR"), 0);
    ASSERT_GE(manager.show("WMID_FILE_FORMAT_ERROR"), 0);
    char first[64] = {};
    // Which of the two comes first is not assumed; the current name is read and later compared.
    ASSERT_GE(manager.getCurrentHighName(first, sizeof first), 0);
    ASSERT_EQ(open(parameters({ { "_Message", "File Error!" }, { "_Level", 2u } })), 0);
    ASSERT_EQ(m_view->close(), 0);
    // The removal may not be visible at once, so this waits until some other warning is current.
    // Having no current warning does not count, as that would mean both were removed.
    EXPECT_TRUE(spinUntil([&] {
        char current[64] = {};
        return manager.getCurrentHighName(current, sizeof current) >= 0 && std::string(current) != first;
    }));
    char second[64] = {};
    ASSERT_GE(manager.getCurrentHighName(second, sizeof second), 0);
    EXPECT_NE(std::string(second), std::string(first));
    // Two warnings were shown. One more can be closed by hand and the next attempt fails, so
    // closing the dialog took away exactly one.
    EXPECT_GE(manager.closeCurrentHigh(), 0);
    EXPECT_LT(manager.closeCurrentHigh(), 0) << "one warning was left";
}

using StartupHelpTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmStartupHelp>;

TEST_F(StartupHelpTest, ClosingStoresTheBoxAndClosesTheHelp)
{
    FakeModelData& show = m_model.addParameter("/StaticSetup/Preference:0/Help:0/ShowAtStartup:0");
    // A click on the box or on its text toggles the same tick. The box starts unticked at every
    // opening, and a ticked box writes 0 because the parameter says whether to show the help. An
    // even number of clicks therefore writes 1: one on each gives 1 again.
    const struct {
        // Clicks on the box, then on the text.
        int boxClicks;
        int textClicks;
        uint32_t written;
    } cases[] = { { 0, 0, 1 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 1 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.boxClicks << " " << row.textClicks);
        show.writes.clear();
        m_guiSystem.closings.clear();
        ASSERT_EQ(open(QVariantMap()), 0);
        EXPECT_EQ(m_view->message(), QStringLiteral("Don't Show the Help at Startup."));
        EXPECT_EQ(iconOf(*m_view), icon("info"));
        auto* text = m_view->findChild<UIWidgets::PALabel*>(QStringLiteral("MessageLabel"));
        // The box spans x 56 to 96 and the text begins at 106, which leaves a gap of 10 between
        // them.
        EXPECT_EQ(text->pos(), QPoint(106, 76));
        EXPECT_EQ(m_view->checkBox()->geometry(), QRect(56, 69, 40, 40));
        for (int i = 0; i < row.boxClicks; ++i)
            QTest::mouseClick(m_view->checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        for (int i = 0; i < row.textClicks; ++i)
            QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        press("CloseButton");
        // The value is written on closing and exactly once, even when nothing was clicked.
        ASSERT_EQ(show.writes.size(), 1u);
        EXPECT_EQ(show.writes.front().first.getInteger(), static_cast<int32_t>(row.written));
        EXPECT_EQ(m_guiSystem.count("LayerHelp", "", true), 1u);
        EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
    }
}

class GEQLinkOnTest : public DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmGEQLinkOn> {
protected:
    static QVariantMap channel(const ZephraChInfo& info) { return parameters({ { "_ChInfoData", info.toId() } }); }
    // Joins the channel's address name and the path without a separator, so the path has to begin
    // with a slash.
    FakeModelData& parameterOf(const ZephraChInfo& info, const char* path)
    {
        return m_model.addParameter(info.getName(ZephraChInfo::kNameAddress) + path);
    }
};

TEST_F(GEQLinkOnTest, TheDirectionNamesThePairAndOtherChannelsAreRefused)
{
    // The lower channel of a pair stands on the left, and the arrow points away from the channel
    // that asked. Mix index 0 gives MIX1 -> MIX2 and index 1 gives MIX1 <- MIX2, as its values are
    // the ones copied. Index 6 pairs with 7, so it reads MIX7 -> MIX8.
    const struct {
        ZephraChInfo channel;
        // Null: refused.
        const char* direction;
    } cases[] = {
        { ZephraChInfo(ZephraChInfo::kStereo, 0), "L  ->  R" },
        { ZephraChInfo(ZephraChInfo::kStereo, 1), "L  <-  R" },
        { ZephraChInfo(ZephraChInfo::kMix, 0), "MIX1  ->  MIX2" },
        { ZephraChInfo(ZephraChInfo::kMix, 1), "MIX1  <-  MIX2" },
        { ZephraChInfo(ZephraChInfo::kMix, 6), "MIX7  ->  MIX8" },
        { ZephraChInfo(ZephraChInfo::kInput, 0), nullptr },
        { ZephraChInfo(), nullptr },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.direction != nullptr ? row.direction : "refused");
        if (row.direction == nullptr) {
            EXPECT_EQ(open(channel(row.channel)), DialogsTest::kRefused);
            continue;
        }
        ASSERT_EQ(open(channel(row.channel)), 0);
        EXPECT_EQ(m_view->message(),
            QStringLiteral("Link GEQ Parameters?\nParameters are copied ") + QString::fromLatin1(row.direction));
        EXPECT_TRUE(button("OKButton")->isVisible());
    }
    // Leaving the channel out altogether is refused in the same way as an empty one.
    EXPECT_EQ(open(QVariantMap()), DialogsTest::kRefused);
}

TEST_F(GEQLinkOnTest, ItsOwnChannelsPairingOrLinkClosesItButNotTheSelection)
{
    const ZephraChInfo mix(ZephraChInfo::kMix, 2);
    FakeModelData& selected = m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    FakeModelData& relation = parameterOf(mix, "/Signal:0/Relation:0");
    FakeModelData& link = parameterOf(mix, "/GEQ:0/LRLink:0");
    // Index 4 belongs to another pair than index 2, so its link must not affect this dialog.
    FakeModelData& otherLink = parameterOf(ZephraChInfo(ZephraChInfo::kMix, 4), "/GEQ:0/LRLink:0");
    ASSERT_EQ(open(channel(mix)), 0);
    // The dialog is opened once for all rows. The closings are merely recorded, so it still reacts
    // to the link after the relation has asked it to close. A new selection leaves it open, unlike
    // the library dialog.
    const struct {
        const char* name;
        FakeModelData* changed;
        size_t closings;
    } cases[] = { { "selection", &selected, 0 }, { "another mix's link", &otherLink, 0 }, { "relation", &relation, 1 },
        { "link", &link, 1 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        m_guiSystem.closings.clear();
        row.changed->notify(1);
        EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "", true), row.closings);
    }
}

} // namespace
