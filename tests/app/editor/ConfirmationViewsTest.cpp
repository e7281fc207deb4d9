// The confirmations are their real dialogs, open with what they need and follow the progress
// sent to them; the diagnosis dialogs have no layer in the editor.
#include "RegistryFixture.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCore/ZephraChInfo.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "ZephraGUI/Common/view_ConfirmProgressBarSaveLoad.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraPlaceholderViewHolder.h"

#include <QImage>
#include <QPointer>

#include <thread>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraClientGUI;
using ZEPHRA::ZephraPlaceholderViewHolder;

namespace EditorTest {
namespace {

// Every row is opened twice: first with no properties, which has to fail unless the row is marked
// bare, then with its own properties, which has to succeed. The open dialog is then compared with
// the row. The rows share one controller and nothing closes a dialog between them, so an open has
// to cope with the layer still being in use.
TEST_F(RegistryTest, TheConfirmationsAreTheRealDialogsAndOpenWithWhatTheyNeed)
{
    const struct {
        const char* view;
        // Opens without parameters.
        bool bare;
        // Expected keepInstance() of the holder. Of these rows View_ConfirmWarning alone is kept.
        bool keep;
        QVariantMap properties;
        // Expected text after the second open. Channels count from zero in the properties and from
        // one in the text: _StartCh 8 with _ChNumber 4 gives CH9-12, that is 8 + 1 to 8 + 4, and
        // kMix 0 names MIX1 and its neighbour MIX2.
        const char* message;
    } cases[] = {
        { "View_ConfirmScene", false, false,
            { { QStringLiteral("_Mode"), QStringLiteral("recall") }, { QStringLiteral("_Number"), QStringLiteral("A01") } },
            "Recall Scene #A01?" },
        { "View_ConfirmLibrary", false, false, { { QStringLiteral("_Mode"), QStringLiteral("dontStoreAs") } },
            "Store Failed.\nOvered Maximum Size 1000." },
        { "View_ConfirmSaveLoad", false, false, { { QStringLiteral("_Mode"), QStringLiteral("loadOverflow") } },
            "Exceed Maximum Number\n" },
        { "View_ConfirmProgressBarSaveLoad", true, false, { { QStringLiteral("_Message"), QStringLiteral("Saving...") } },
            "Saving..." },
        { "View_ConfirmCompOneKnob", true, false,
            { { QStringLiteral("_ModelAdrs"), QStringLiteral("/Mixing/InputChannel:0/Comp:0/OneKnob:0") } },
            "Set to 1-knob COMP Mode?" },
        { "View_ConfirmEQOneKnob", true, false,
            { { QStringLiteral("_MmsAddress"), QStringLiteral("/Mixing/InputChannel:0/PEQ:0/OneKnob:0") },
                { QStringLiteral("_Value"), QStringLiteral("Intelligent") } },
            "Set to 1-knob Intelligent Mode?" },
        { "View_ConfirmReturnDefaultChSetting", true, false,
            { { QStringLiteral("_ViewName"), QStringLiteral("View_SelChEQ") },
                { QStringLiteral("_ChInfoData"), ZephraChInfo(ZephraChInfo::kInput, 0).toId() },
                { QStringLiteral("_CopyType"), 5u } },
            "Reset EQ to Default?" },
        { "View_ConfirmPhantomMaster", true, false, {}, "Are you sure you want to change +48V Phantom Active?" },
        { "View_ConfirmWarning", true, true,
            { { QStringLiteral("_Message"), QStringLiteral("Storage Not Found!") }, { QStringLiteral("_Level"), 2u } },
            "Storage Not Found!" },
        { "View_ConfirmGEQLinkOn", false, false,
            { { QStringLiteral("_ChInfoData"), ZephraChInfo(ZephraChInfo::kMix, 0).toId() } },
            "Link GEQ Parameters?\nParameters are copied MIX1  ->  MIX2" },
        { "View_ConfrimStartupHelp", true, false, {}, "Don't Show the Help at Startup." },
        { "View_ConfirmWordClock", true, false,
            { { QStringLiteral("_Message"), QStringLiteral("Change Word Clock Source?") },
                { QStringLiteral("_WordClock"), QStringLiteral("Internal 48kHz") } },
            "Change Word Clock Source?" },
        { "View_ConfirmCustomFaderBank", false, false,
            { { QStringLiteral("_ConfirmMode"), 2u }, { QStringLiteral("_BankNo"), 1u } }, "Clear Custom Fader Bank?" },
        { "View_ConfirmChangePatchSelect", false, false,
            { { QStringLiteral("_ConfirmMode"), QStringLiteral("ChangeAddr") },
                { QStringLiteral("_MMSAddress"), QStringLiteral("/Mixing/InputChannel:0/Patch:0/Select:0") },
                { QStringLiteral("_SetValue"), 1u }, { QStringLiteral("_Message"), QStringLiteral("Change to USB?") } },
            "Change to USB?" },
        { "View_ConfirmInput", true, false,
            { { QStringLiteral("_StartCh"), 0u }, { QStringLiteral("_ChNumber"), 8u }, { QStringLiteral("_Select"), 0u } },
            "Change Input Source?\nCH1-8 All INPUT" },
        { "View_ConfirmInputTrov", true, false,
            { { QStringLiteral("_StartCh"), 8u }, { QStringLiteral("_ChNumber"), 4u }, { QStringLiteral("_Select"), 1u } },
            "Change Input Source?\nCH9-12 All USB" },
        { "View_ConfirmInputFlip", true, false,
            { { QStringLiteral("_StartCh"), 0u }, { QStringLiteral("_ChNumber"), 8u }, { QStringLiteral("_Select"), 2u } },
            "Change Input Source?\nCH1-8 All DANTE" },
    };
    ZephraClientGUI gui;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        // The cache gathers missing paths over time, so the list is emptied first; otherwise a
        // path missed by one dialog would be blamed on the rows after it too.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerConfirmation"));
        EXPECT_EQ(holder->keepInstance(), row.keep);
        // A row that is not bare has to be refused here. A bare row leaves its dialog open, and
        // the next call must still bring the row's properties into it.
        EXPECT_EQ(gui.doOpenView(name(row.view), QVariantMap()), row.bare ? 0 : kFailed);
        ASSERT_EQ(gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(gui.layer(QStringLiteral("LayerConfirmation")).currentView(), name(row.view));
        auto* dialog = qobject_cast<ZEPHRA::View_AbstractConfirmation*>(holder->instance());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
        EXPECT_EQ(dialog->geometry(), gui.layer(QStringLiteral("LayerConfirmation")).rect());
        EXPECT_EQ(dialog->message(), name(row.message));
        // The drawing comes before the check of missing paths, so whatever the dialog asks of the
        // cache while painting is counted too.
        EXPECT_FALSE(hasSentinelBlock(render(*dialog)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
}

// The registration and the open are checked apart: the holder exists, is not of the placeholder
// kind and names LayerDiagUpper, and still the open has to fail.
TEST_F(RegistryTest, TheDiagnosisDialogsAreRealButHaveNoLayerInTheEditor)
{
    ZephraClientGUI gui;
    for (const char* view :
        { "View_ConfirmInitializeMemory", "View_ConfirmResetAllPortTrim", "View_ConfirmFaderCalibration" }) {
        SCOPED_TRACE(view);
        UIWidgets::ViewHolder* holder = gui.holder(name(view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(dynamic_cast<ZephraPlaceholderViewHolder*>(holder), nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerDiagUpper"));
        EXPECT_FALSE(holder->keepInstance());
        EXPECT_EQ(gui.doOpenView(name(view), QVariantMap()), kFailed);
    }
}

// Progress goes from a second thread through notifySaveLoadProgress() to the dialog. The QPointer
// turns null when the dialog is destroyed, and this is how the test sees it close, since the view
// is not kept. There are two runs: one that reaches its maximum and one that stops at 40 of 100.
TEST_F(RegistryTest, TheProgressDialogFollowsProgressSentFromAnotherThread)
{
    using ZEPHRA::View_ConfirmProgressBarSaveLoad;
    ZephraClientGUI gui;
    const QString view = QStringLiteral("View_ConfirmProgressBarSaveLoad");
    QPointer<View_ConfirmProgressBarSaveLoad> dialog;
    // Points the QPointer at the instance just opened. The second run needs this because the first
    // dialog has been destroyed by then.
    const auto open = [&] {
        ASSERT_EQ(gui.doOpenView(view, { { QStringLiteral("_Message"), QStringLiteral("Saving...") } }), 0);
        dialog = qobject_cast<View_ConfirmProgressBarSaveLoad*>(gui.holder(view)->instance());
        ASSERT_FALSE(dialog.isNull());
    };
    // As the "DeviceControl" thread reports a save.
    const auto send = [&gui](uint32_t current, uint32_t maximum, bool stopped) {
        std::thread deviceControl([&gui, current, maximum, stopped] {
            gui.notifySaveLoadProgress(1, current, maximum, QStringLiteral("Live1"), QString(), stopped ? 1 : 0, 0);
        });
        // The join also keeps the captured controller reference valid for the thread's whole life.
        // After it the report has been made, but the dialog may not have taken it yet, so the
        // position and the text are awaited with spinUntil().
        deviceControl.join();
    };
    open();
    // 512 of 1024 is one half, so the bar has to stand at half its travel, rounded down: a travel
    // of 301 would give 150.
    const int half = dialog->progressBar()->travelLength() / 2;
    send(512, 1024, false);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog->progressBar()->position() == half; }));
    send(0, 1024, false);
    // Again one half, now with numbers whose product with a travel of 86 or more no longer fits in
    // 32 bits (50000000 * 86 = 4300000000).
    send(50000000, 100000000, false);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog->progressBar()->position() == half; }));
    // Current equal to maximum together with the stop flag is the normal end: " Done." is added to
    // the message given at opening.
    send(1024, 1024, true);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog->message() == QStringLiteral("Saving... Done."); }));
    EXPECT_FALSE(dialog.isNull()) << "the end stays a second on screen";
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog.isNull(); }));

    // Ended early: gone at once, without the second of "Done." (not timed: a busy machine may
    // take longer than the second to deliver the progress).
    open();
    send(40, 100, true);
    // Either outcome ends the wait, so a wrong "Done." is seen by the check below instead of being
    // missed once that dialog has closed too.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return dialog.isNull() || dialog->message() != QStringLiteral("Saving...");
    }));
    // The streamed text is evaluated on failure alone, so the null dialog of the passing case is
    // not dereferenced.
    EXPECT_TRUE(dialog.isNull()) << dialog->message().toStdString();
}

} // namespace
} // namespace EditorTest
