/*
 * Opens the date and time, log and about screens through the GUI controller and checks what they
 * paint, read and write. openHolder() fetches a registered holder and opens its view; the tests
 * then cast the holder's instance and drive it by direct calls or simulated clicks. Results are
 * read from model parameters, from the file that the log export wrote, or from the two system
 * information stores of m_bridge. The list of missing pictures lives in a singleton, so tests that
 * check it clear it before they open a view.
 */
#include "DialogScript.h"
#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Setting/view_SettingAbout.h"
#include "ZephraGUI/Setting/view_SettingDateTime.h"
#include "ZephraGUI/Setting/view_SettingLog.h"
#include "dbgc/dbgc_DataLogger.h"
#include "klib/DataLogger.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "klib/KVariant.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The TIME, LOG and ABOUT screens of the setup menu over the running model.
class SetupInfoViewsTest : public EditorTest::ModelRunningFixture {
protected:
    int32_t read(const char* path) { return m_gui.getParameterValue(QString::fromLatin1(path)).getInteger(); }
    // The registered holder of the view, opened; null when either fails.
    UIWidgets::ViewHolder* openHolder(const char* viewName, const QVariantMap& properties = {})
    {
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(viewName));
        EXPECT_NE(holder, nullptr) << viewName;
        // The null test comes first, so an unregistered name is reported and not opened. A failed
        // opening has no message here; the callers' ASSERT on the null result stops the test.
        const bool opened = holder != nullptr && m_gui.doOpenView(QString::fromLatin1(viewName), properties) == 0;
        return opened ? holder : nullptr;
    }
    void expectNoMissingPicture()
    {
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
};

TEST_F(SetupInfoViewsTest, TimeOpensAsTheRealPopInAndItsOkReachesTheModel)
{
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = openHolder("View_SettingDateTime");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerIncoming"));
    auto* time = qobject_cast<ZEPHRA::View_SettingDateTime*>(holder->instance());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerIncoming")).currentView(), QStringLiteral("View_SettingDateTime"));
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*time)));
    expectNoMissingPicture();

    time->selectedDateFormat(2);
    time->selectedTimeFormat(1);
    time->selectedTimeZone(80);
    // Formats 2 and 1 and zone 80 go in. After OK the model holds the formats as the same numbers,
    // but the zone shows as the name of its city, London.
    EXPECT_EQ(time->executeOk(), 0);
    EXPECT_EQ(read("/StaticSetup/DateTime:0/DateFormat:0"), 2);
    EXPECT_EQ(read("/StaticSetup/DateTime:0/TimeFormat:0"), 1);
    const KVariant city = m_gui.getParameterValue(QStringLiteral("/StaticSetup/DateTime:0/CityName:0"));
    ASSERT_NE(city.getString(), nullptr);
    EXPECT_STREQ(city.getString(), "London");
}

TEST_F(SetupInfoViewsTest, LogOpensOverTheRunningLogAndSavesWhereTheDialogSays)
{
    // The debug console's store, as the running editor's console thread attaches it.
    DBGC::DataLoggerStore store;
    ASSERT_EQ(store.initialize(0, 300, 1000), 0);
    DBGC::DataLogger::getInstance().attachStore(&store);
    // The logger is a singleton and the store is local. Declared after the store, this guard is
    // destroyed before it and detaches it, also when an ASSERT leaves the test early.
    struct Detach {
        ~Detach() { DBGC::DataLogger::getInstance().detachStore(); }
    } detach;
    // Gives the list at least one row. The comma in the text shows in the exported line that the
    // message is written without quotes.
    ASSERT_EQ(DBGC::DataLogger::getInstance().log(0, 2, "SetupInfoViewsTest", 1, "an event, to export"), 0);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("editor.log"));
    // The scripted save dialog answers the first click on the save button with this path.
    EditorTest::DialogScript::savePaths.push_back(chosen);

    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder
        = openHolder("View_SettingLog", { { QStringLiteral("_RightButton"), QStringLiteral("View_SettingMenu") } });
    ASSERT_NE(holder, nullptr);
    auto* log = qobject_cast<ZEPHRA::View_SettingLog*>(holder->instance());
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerService")).currentView(), QStringLiteral("View_SettingLog"));
    ASSERT_GT(log->list().rowCount(), 0);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*log)));
    expectNoMissingPicture();

    ASSERT_TRUE(log->saveButton()->isEnabled());
    QTest::mouseClick(log->saveButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A recorded dialog is one string in which '|' separates the title, the start path and the
    // filter. The count is asserted before the entry is indexed.
    ASSERT_EQ(EditorTest::DialogScript::fileDialogs.size(), 1);
    EXPECT_TRUE(EditorTest::DialogScript::fileDialogs[0].startsWith(QStringLiteral("Save Log File|")));
    EXPECT_TRUE(EditorTest::DialogScript::fileDialogs[0].endsWith(QStringLiteral("|Log File (*.log);;All Files (*)")));
    QFile file(chosen);
    // Opened without the Text flag, because QFile would then turn "\r\n" into "\n" and the checks
    // of the line ends would fail.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains(",an event, to export\r\n")) << written.toStdString();
    EXPECT_TRUE(written.endsWith("\r\n"));

    // The next dialog starts in the folder of this export.
    QTest::mouseClick(log->saveButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(EditorTest::DialogScript::fileDialogs.size(), 2);
    EXPECT_TRUE(EditorTest::DialogScript::fileDialogs[1].contains(QLatin1Char('|') + folder.path() + QLatin1Char('/')))
        << EditorTest::DialogScript::fileDialogs[1].toStdString();
}

TEST_F(SetupInfoViewsTest, AboutOpensOnEitherPageAndPaintsItsPictures)
{
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = openHolder("View_SettingAbout");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerService"));
    auto* about = qobject_cast<ZEPHRA::View_SettingAbout*>(holder->instance());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->shownPage(), about->versionPage());
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*about)));

    // Opening the view again while it is shown applies the new property to the same instance, so
    // the pointer taken above stays valid and shows the other page.
    ASSERT_EQ(m_gui.doOpenView(QStringLiteral("View_SettingAbout"), { { QStringLiteral("_TabPage"), 1u } }), 0);
    EXPECT_EQ(about->shownPage(), about->licencePage());
    EXPECT_EQ(read("/ConsoleStatus/GUI:0/View_SettingAbout:0/Tab:0/Page:0"), 1);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*about)));
    // The list was cleared once, before the first opening, so this covers the pictures of both
    // pages.
    expectNoMissingPicture();
}

TEST_F(SetupInfoViewsTest, TenPressesOnTheMainVersionSwitchTheDebugStateThatLogFollows)
{
    static const SystemInfoDeclaration debugState[] = {
        { "DebugState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "2", "0" },
    };
    // The bridge keeps two copies, and both need the item: the presses change the shared one,
    // while the log view goes by the bridge's own.
    ASSERT_EQ(m_bridge.getOwnSystemInfo().addItems(debugState, 1), 0);
    ASSERT_EQ(m_bridge.getSharedSystemInfo().addItems(debugState, 1), 0);
    UIWidgets::ViewHolder* holder = openHolder("View_SettingAbout");
    ASSERT_NE(holder, nullptr);
    auto* about = qobject_cast<ZEPHRA::View_SettingAbout*>(holder->instance());
    ASSERT_NE(about, nullptr);
    QWidget* main = about->findChild<QWidget*>(QStringLiteral("about_version_system"));
    ASSERT_NE(main, nullptr);
    // The committed change lands in the shared information the thread tree broadcasts from.
    const auto state = [this] {
        KVariant value;
        m_bridge.getSharedSystemInfo().getValue(value, "DebugState", 0);
        return value.toInt();
    };
    // Stopping at nine pins the threshold: a switch that came too early would show as 1 in the
    // check that follows.
    for (int press = 0; press < 9; ++press)
        QTest::mouseClick(main, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(state(), 0);
    QTest::mouseClick(main, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(state(), 1);

    // Once the bridge's own copy holds it, LOG reads the debug log.
    EXPECT_EQ(ZEPHRA::View_SettingLog::logBuffer(), 0);
    // The shared copy already holds 1, but the log view still answered 0; applying the change to
    // the own copy is what turns it to 1.
    TMS::SystemInfoLocalData changes;
    changes.set("DebugState", 0, KVariant(int32_t { 1 }));
    ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
    EXPECT_EQ(ZEPHRA::View_SettingLog::logBuffer(), 1);

    // A refresh brings the component rows, and in state 2 the fan section.
    const auto shown = [about](const char* name) {
        const QWidget* widget = about->findChild<QWidget*>(QString::fromLatin1(name));
        // isVisible() is true only when the parents are shown as well, so a row on a hidden page
        // does not count.
        return widget != nullptr && widget->isVisible();
    };
    ASSERT_EQ(about->refresh(), 0);
    EXPECT_TRUE(shown("about_version_boot"));
    EXPECT_TRUE(shown("about_version_label_recplay"));
    // Rows lie 20 px apart in 30-px boxes: the descender of "System" (y 285-315) still shows over "Sub" (from 305).
    const QImage page = EditorTest::render(*about);
    bool descender = false;
    // Scans y 305 to 310 and x 300 to 359, the top of the strip where the two boxes overlap. One
    // pixel brighter than 100 is enough; an opaque dark background behind "Sub" would cover the
    // descender and leave none.
    for (int y = 305; y < 311; ++y) {
        for (int x = 300; x < 360; ++x)
            descender = descender || qGray(page.pixel(x, y)) > 100;
    }
    EXPECT_TRUE(descender);
    EXPECT_FALSE(about->switchOnField()->isVisible());
    // State 1 left the field hidden. The same change set is reused with 2, and the view shows the
    // field after the refresh.
    changes.set("DebugState", 0, KVariant(int32_t { 2 }));
    ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
    ASSERT_EQ(about->refresh(), 0);
    EXPECT_TRUE(about->switchOnField()->isVisible());
}

} // namespace
