/*
 * Opens the library confirmation dialog in its store, recall, delete and size-refusal modes and
 * checks what the user sees and what the OK and Close buttons do. Presets are made through the
 * library services, and their handles travel to the dialog inside the property map given to open.
 * A press then shows its effect in three places: the preset files, the recorded warnings and the
 * recorded layer closings. These records build up during a test, so a check either compares with
 * an earlier count or clears the record first.
 */
#include "StorageDialogFixture.h"

#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraGUI/Common/view_ConfirmLibrary.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "lib/ZephraCoreServices/support/ConsoleThreads.h"

#include <string>

using DialogsTest::kRefused;
using MMSFUNC::ListItemHandle;
using ZEPHRA::LibraryItemCache;
using ZEPHRA::View_ConfirmLibrary;

namespace {

class ConfirmLibraryTest : public DialogsTest::StorageDialogTest<View_ConfirmLibrary> {
protected:
    // Makes a real preset in bank 0 and hands back its handle. The checks are EXPECTs because an
    // ASSERT cannot be used in a function that returns a value.
    static ListItemHandle create(const char* title)
    {
        ListItemHandle handle;
        EXPECT_EQ(ZEPHRA::createLibraryItem(0, LibraryItemCache::kChTypeCh, 1, title, "Comment", "Vocal", &handle), 0);
        EXPECT_TRUE(handle.isValid());
        return handle;
    }
    // Asks the library for the title as it is now, so a test can see whether the preset behind a
    // handle was touched. A failed read gives a null string, which matches none of the expected
    // titles.
    static QString titleOf(const ListItemHandle& handle)
    {
        KVariant title;
        if (ZEPHRA::ZephraLibraryListFacade().getLibraryList(0)->getInfo(handle, "Info/Title", nullptr, 0, title, 0)
            != 0)
            return QString();
        return QString::fromUtf8(title.getString());
    }
    // Counts presets by their files on disk, so a replacement shows as an unchanged count and a
    // deletion as one less.
    int presets() const { return files("*.tz8p"); }
};

TEST_F(ConfirmLibraryTest, OpensWithItsQuestionOrItsRefusal)
{
    // The rows can share one preset because the dialogs here are opened and inspected but never
    // answered.
    const QVariant handle = QVariant::fromValue(create("Lead"));
    // A store needs both a handle and a title that is not empty, and a delete needs a handle.
    // Modes are case sensitive: "recall" opens, "Recall" is refused. The question column separates
    // dialogs answered with OK from plain notices, which show the Close button labelled "OK"
    // instead.
    const struct {
        QVariantMap properties;
        bool opens;
        const char* message;
        const char* icon;
        bool question;
    } cases[] = {
        { parameters({ { "_Mode", "store" }, { "_Handle", handle }, { "_Title", "Lead" } }), true,
            "Item Already Exists. Replace it?", "warn", true },
        { parameters({ { "_Mode", "store" }, { "_Handle", handle }, { "_Title", "" } }), false, "", "", false },
        { parameters({ { "_Mode", "store" }, { "_Title", "Lead" } }), false, "", "", false },
        { parameters({ { "_Mode", "dontStoreAs" } }), true, "Store Failed.\nOvered Maximum Size 1000.", "error",
            false },
        { parameters({ { "_Mode", "dontPaste" } }), true, "Paste Failed.\nOvered Maximum Size 1000.", "error", false },
        { parameters({ { "_Mode", "recall" }, { "_Destination", "EQ" } }), true,
            "Recall EQ Parameters from the Library?", "warn", true },
        { parameters({ { "_Mode", "delete" }, { "_Handle", handle }, { "_Title", "Lead" } }), true, "Delete?\nLead",
            "warn", true },
        { parameters({ { "_Mode", "delete" }, { "_Title", "Lead" } }), false, "", "", false },
        { parameters({ { "_Mode", "Recall" } }), false, "", "", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.properties.value(QStringLiteral("_Mode")).toString().toStdString() + " " + row.message);
        // A refused opening has no message or icon to look at, so the row ends here.
        if (!row.opens) {
            EXPECT_EQ(open(row.properties), kRefused);
            continue;
        }
        ASSERT_EQ(open(row.properties), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_EQ(m_view->findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"))->text(),
            QStringLiteral(":/Common/Confirmation/cfm_icon_") + QString::fromLatin1(row.icon));
        EXPECT_EQ(button("OKButton")->isVisible(), row.question);
        EXPECT_EQ(button("CloseButton")->isVisible(), !row.question);
        if (!row.question) {
            EXPECT_EQ(button("CloseButton")->text(), QStringLiteral("OK"));
        }
    }
}

TEST_F(ConfirmLibraryTest, ARefusalOnlyCloses)
{
    ASSERT_EQ(open(parameters({ { "_Mode", "dontStoreAs" } })), 0);
    const int before = presets();
    press("CloseButton");
    EXPECT_EQ(presets(), before);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
    // Counts cannot be negative, so a sum of 0 shows that neither a stored nor a failed store was
    // reported.
    EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY") + m_warnings.count("WMID_CANNOT_STORE"), 0);
}

TEST_F(ConfirmLibraryTest, StoreReplacesThePresetAndDeleteRemovesIt)
{
    const ListItemHandle old = create("Lead");
    ASSERT_EQ(presets(), 1);
    // The handle names the preset to replace, while the title and the other properties describe
    // the new one.
    ASSERT_EQ(open(parameters({ { "_Mode", "store" }, { "_Handle", QVariant::fromValue(old) }, { "_Title", "Lead 2" },
                  { "_Comment", "Warm" }, { "_ChType", static_cast<int>(LibraryItemCache::kChTypeCh) },
                  { "_Channel", 1 }, { "_Category", 1 }, { "_Rating", 2 } })),
        0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY"), 1);
    EXPECT_EQ(presets(), 1) << "the old preset is replaced";
    // With one preset left, index 0 must be the replacement, so its handle is fetched again
    // instead of reusing the old one.
    const ListItemHandle stored = ZEPHRA::ZephraLibraryListFacade().getLibraryList(0)->getHandle(0);
    EXPECT_EQ(titleOf(stored), QStringLiteral("Lead 2"));
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);

    // The title "x" differs from the stored "Lead 2" on purpose: the handle decides what is
    // deleted, and the title is just text for the question.
    ASSERT_EQ(
        open(parameters({ { "_Mode", "delete" }, { "_Handle", QVariant::fromValue(stored) }, { "_Title", "x" } })), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DELETE"), 1);
    EXPECT_EQ(presets(), 0);
}

TEST_F(ConfirmLibraryTest, ARecallReportsWhatWentWhereUnlessItIsADantePatch)
{
    // Started before the first recall, so a thread with this name is already there when OK is
    // pressed.
    ConsoleThreadsTest::RecordingThread deviceControl;
    ASSERT_EQ(deviceControl.start("DeviceControl"), 0);
    const QString longTitle(60, QLatin1Char('W'));
    // The expected text comes from the same shortening helper, so no cut position is fixed here.
    // The check for the trailing dots proves that 60 letters were too long; without it the test
    // could pass with nothing shortened.
    const QString cut = UIWidgets::elideText(longTitle, 12, 410, QStringLiteral(".."));
    ASSERT_TRUE(cut.endsWith(QStringLiteral("..")));
    // The reports column is the number of "recalled" warnings a row adds: one for the channel
    // preset, none for the Dante patch.
    const struct {
        int bank;
        int chType;
        int libType;
        int reports;
    } cases[] = { { 0, LibraryItemCache::kChTypeCh, 0, 1 },
        { 2, LibraryItemCache::kChTypeDantePatch, LibraryItemCache::kLibTypeDantePatch, 0 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.libType);
        ListItemHandle handle;
        ASSERT_EQ(
            ZEPHRA::createLibraryItem(row.bank, row.chType, 0, longTitle.toUtf8().constData(), "Comment", "", &handle),
            0);
        const int before = m_warnings.count("WMID_RECALLED_LIBRARY");
        ASSERT_EQ(
            open(parameters({ { "_Mode", "recall" }, { "_Bank", row.bank }, { "_Handle", QVariant::fromValue(handle) },
                { "_Title", longTitle }, { "_ChType", row.chType }, { "_Channel", 0 }, { "_LibType", row.libType },
                { "_Destination", "EQ" }, { "_TargetSelCh", "CH2" } })),
            0);
        press("OKButton");
        // Rules out a failed recall, so the missing report of the Dante row means silence on
        // success.
        EXPECT_EQ(m_warnings.count("WMID_CANNOT_RECALL"), 0);
        EXPECT_EQ(m_warnings.count("WMID_RECALLED_LIBRARY") - before, row.reports);
    }
    // The Dante row added no report, so the last text still belongs to the first row.
    EXPECT_EQ(m_warnings.lastText("WMID_RECALLED_LIBRARY"),
        "EQ Parameters are Recalled from " + cut.toStdString() + " to CH2");
}

TEST_F(ConfirmLibraryTest, ANewSelectedChannelClosesItWithoutStoring)
{
    // The parameter is added before the dialog opens, so it exists when the dialog looks for it.
    FakeModelData& selected = m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    const ListItemHandle old = create("Lead");
    ASSERT_EQ(
        open(parameters({ { "_Mode", "store" }, { "_Handle", QVariant::fromValue(old) }, { "_Title", "New" } })), 0);
    // Cleared after opening, so the closing counted below can come only from the channel change.
    m_guiSystem.closings.clear();
    selected.notify(1);
    // This closing is recorded with an empty view name and true, whereas an answered dialog
    // records "View_Test" and false. The two forms let a test tell who ended the dialog.
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "", true), 1u);
    EXPECT_EQ(titleOf(old), QStringLiteral("Lead"));
}

} // namespace
