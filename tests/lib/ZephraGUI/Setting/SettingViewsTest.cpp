/*
 * Drives the frame shared by the setup screens and the setup menu with simulated clicks, and
 * checks what they ask of the GUI system and write to a fake model. The fixture adds the
 * parameters for the service tab, the current user and phantom power, and keeps pointers to them
 * so that a test can change a value and report it. A click is judged by the openings it leaves in
 * the recorder, so tests that click repeatedly clear that list or count by view name. State that
 * decides which buttons work, such as the mixer or application type, is set or checked before the
 * menu is opened.
 */
#include "ServiceViewFixture.h"
#include "lib/ZephraCoreServices/support/ConsoleModel.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Setting/view_AbstractUserSetting.h"
#include "ZephraGUI/Setting/view_SettingMenu.h"
#include "klib/ConsoleCapture.h"

#include <QImage>
#include <QStringList>

#include <algorithm>

#include <memory>

using ZEPHRA::View_AbstractSetting;
using ZEPHRA::View_SettingMenu;

namespace {

const char* const kServicesTab = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
const char* const kCurrentUser = "/StaticSetup/UserAccount:0/CurrentUserIndex:0";
const char* const kPhantom = "/Setup/PhantomMaster:0/On:0";
const QRect kServiceRect(0, 46, 800, 434);

// Brings setTitle() into public reach and inherits the constructors, so that the frame can be
// tested without a real setup screen around it.
class TitledSetting : public ZEPHRA::View_AbstractUserSetting {
public:
    using View_AbstractSetting::setTitle;
    using View_AbstractUserSetting::View_AbstractUserSetting;
};

class SettingViewsTest : public ServiceTest::ServiceViewFixture {
protected:
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        // The addresses are kept for the whole test, although a test may add further parameters
        // later; the model has to leave existing entries where they are.
        m_tab = &m_model.addParameter(kServicesTab);
        m_user = &m_model.addParameter(kCurrentUser);
        m_phantom = &m_model.addParameter(kPhantom);
    }
    // Returns the view still closed, so a test can look at it before open(). The fixture owns the
    // ViewInfo and replaces it on the next call, so an earlier view has to be destroyed first.
    template <class View> std::unique_ptr<View> make(const char* name)
    {
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", name);
        return std::make_unique<View>(m_info.get(), &m_screen.screen());
    }
    std::unique_ptr<View_SettingMenu> openMenu()
    {
        auto menu = make<View_SettingMenu>("View_SettingMenu");
        EXPECT_EQ(menu->open(kServiceRect, QVariantMap()), 0);
        return menu;
    }
    // Gives null when no child has that name. click() checks for this, but the tests that call
    // isEnabled() or geometry() on the result need a name that exists.
    static UIWidgets::PAButton* button(QWidget& view, const char* name)
    {
        return view.findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    }
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    FakeModelData* m_tab = nullptr;
    FakeModelData* m_user = nullptr;
    FakeModelData* m_phantom = nullptr;
};

TEST_F(SettingViewsTest, TheFrameShowsTheSystemTabAndItsTitle)
{
    auto view = make<TitledSetting>("View_Titled");
    auto* title = view->findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry(), QRect(0, 12, 800, 38));
    EXPECT_EQ(title->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(view->serviceTab(), View_AbstractSetting::kSystemTab);
    EXPECT_EQ(View_AbstractSetting::nozzleX(view->serviceTab()), 706);

    ASSERT_EQ(view->open(kServiceRect, QVariantMap()), 0);
    // Opening marks the system tab in the model by writing 6, and closing takes the mark back to 0
    // further down.
    EXPECT_EQ(m_tab->value.toInt(), 6);
    EXPECT_TRUE(title->isVisible());
    // An empty title hides the label instead of leaving a blank strip.
    view->setTitle(QString());
    EXPECT_FALSE(title->isVisible());
    // The qualified name picks the close() of View itself and bypasses any override or any close()
    // that a derived class declares.
    EXPECT_EQ(view->UIWidgets::View::close(), 0);
    EXPECT_EQ(m_tab->value.toInt(), 0);
}

TEST_F(SettingViewsTest, TheReturnButtonWalksBackScreenByScreenOrOnlyCloses)
{
    // The way back is a list whose last entry is the nearest screen. From menu and patch, the
    // button opens the patch screen and hands on a list with only the menu, so the next return
    // leads there.
    auto view = make<TitledSetting>("View_Titled");
    ASSERT_EQ(view->open(kServiceRect,
                  parameters({ { "_RightButton",
                      QStringList { QStringLiteral("View_SettingMenu"), QStringLiteral("View_SettingPatch") } } })),
        0);
    click(view->closeButton());
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    EXPECT_EQ(m_guiSystem.openings[0].viewName, QStringLiteral("View_SettingPatch"));
    EXPECT_EQ(m_guiSystem.openings[0].properties.value(QStringLiteral("_RightButton")).toStringList(),
        QStringList { QStringLiteral("View_SettingMenu") });

    m_guiSystem.openings.clear();
    view->UIWidgets::View::close();
    ASSERT_EQ(view->open(kServiceRect, QVariantMap()), 0);
    // The closings are compared as a difference, so those recorded in the first half of the test
    // do not matter.
    const size_t closed = m_guiSystem.count("LayerService", "", true);
    click(view->closeButton());
    EXPECT_TRUE(m_guiSystem.openings.empty());
    EXPECT_EQ(m_guiSystem.count("LayerService", "", true), closed + 1);
}

TEST_F(SettingViewsTest, EveryMenuButtonOpensItsScreenWithTheWayBack)
{
    // Pairs the object name of a button, which may contain a space, with the view it must open.
    const struct {
        const char* button;
        const char* view;
    } rows[] = {
        { "SaveLoad", "View_SettingSaveLoad" },
        { "Preference", "View_SettingPreference" },
        { "UserDefined", "View_SettingUserDefined" },
        { "CustomFaderBank", "View_SettingFaderBank" },
        { "Wordclock", "View_SettingWordClock" },
        { "Bus", "View_SettingBus" },
        { "Patch", "View_SettingPatch" },
        { "ChLink", "View_SettingChLink" },
        { "MIDI", "View_SettingMIDI" },
        { "Recall Safe", "View_SettingRecallSafe" },
        { "Mute Group", "View_SettingMuteGroupAssign" },
        { "Dante", "View_SettingDanteSetup" },
        { "Brightness", "View_SettingBrightness" },
        { "Network", "View_SettingNetwork" },
        { "Time", "View_SettingDateTime" },
        { "Log", "View_SettingLog" },
        { "About", "View_SettingAbout" },
    };
    // The console itself: no button is held back.
    ConsoleThreadsTest::loadApplicationType("none");
    // Opened after the application type is loaded, because the type decides which buttons the menu
    // disables.
    auto menu = openMenu();
    // Counts only direct children, so a button nested inside another widget would not be included.
    EXPECT_EQ(menu->findChildren<UIWidgets::PAButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 20);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        // Cleared for each row, so that entry 0 is the opening caused by this click and not by an
        // earlier one.
        m_guiSystem.openings.clear();
        click(button(*menu, row.button));
        ASSERT_EQ(m_guiSystem.openings.size(), 1u);
        EXPECT_EQ(m_guiSystem.openings[0].viewName, QLatin1String(row.view));
        // The whole map is compared, so an additional property would fail too. The way back is a
        // plain string here; Qt turns it into a list of one entry when it is read with
        // toStringList().
        EXPECT_EQ(
            m_guiSystem.openings[0].properties, parameters({ { "_RightButton", QStringLiteral("View_SettingMenu") } }));
        EXPECT_TRUE(m_guiSystem.openings[0].post);
    }
    const struct {
        const char* name;
        QRect geometry;
    } places[] = { { "SaveLoad", QRect(56, 93, 106, 88) }, { "UserDefined", QRect(56, 183, 106, 98) },
        { "+48VMaster", QRect(325, 291, 150, 42) }, { "ConsoleLock", QRect(591, 355, 100, 70) } };
    for (const auto& place : places)
        EXPECT_EQ(button(*menu, place.name)->geometry(), place.geometry) << place.name;
    QString title;
    EXPECT_EQ(menu->title(title), 0);
    EXPECT_EQ(title, QStringLiteral("SETUP"));
    EXPECT_EQ(View_SettingMenu::iconOfTag(22), QStringLiteral(":/Setting/Login/icon_consolelock"));
    // A tag without an icon gives an empty path rather than a default picture.
    EXPECT_TRUE(View_SettingMenu::iconOfTag(15).isEmpty());
}

TEST_F(SettingViewsTest, DanteIsShownOnlyOnTheMixerTypeWithDante)
{
    for (int32_t type : { 5, 6 }) {
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(type), 0);
        // Each pass builds a new menu after the type is set. The menu of the previous pass is
        // already destroyed when make() replaces the ViewInfo it was built with.
        auto menu = openMenu();
        EXPECT_EQ(button(*menu, "Dante")->isVisible(), type == 6) << type;
    }
}

TEST_F(SettingViewsTest, TheEditorKeepsTheConsoleOnlyButtonsDisabled)
{
    // The two lists below hold only for this application type, so the test stops here if another
    // one is in force.
    ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().getApplicationType(), 3);
    auto menu = openMenu();
    const char* const disabled[]
        = { "Brightness", "Preference", "SaveLoad", "Network", "Time", "About", "Dante", "MIDI", "ConsoleLock" };
    const char* const usable[] = { "UserDefined", "CustomFaderBank", "Wordclock", "Bus", "Patch", "ChLink",
        "Recall Safe", "Mute Group", "Log", "+48VMaster" };
    // A change of user and a refresh enable nothing again.
    m_user->value = KVariant(int32_t { 1 });
    // The value is changed first and reported afterwards, so whoever listens already finds the new
    // user in the model.
    m_user->notify(1);
    EXPECT_EQ(menu->refresh(), 0);
    for (const char* name : disabled)
        EXPECT_FALSE(button(*menu, name)->isEnabled()) << name;
    for (const char* name : usable)
        EXPECT_TRUE(button(*menu, name)->isEnabled()) << name;
    // Emptied just before the click, so that an opening found afterwards can only come from the
    // disabled button.
    m_guiSystem.openings.clear();
    click(button(*menu, "Time"));
    EXPECT_TRUE(m_guiSystem.openings.empty());
    // A disabled button is painted at a fifth of its strength.
    UIWidgets::PAButton* log = button(*menu, "Log");
    // Gives the brightest grey value the button paints. The image starts black and the window
    // background is left out of the render flags, so areas the button does not paint count as 0.
    const auto brightest = [log] {
        QImage image(log->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        log->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int most = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                most = std::max(most, qGray(image.pixel(x, y)));
        }
        return most;
    };
    const int lit = brightest();
    log->setEnabled(false);
    const int dimmed = brightest();
    // Both values come from the same button, so only the dimming differs. With a lit value of 200,
    // a fifth is 40 and 200 > 80 holds; without dimming 200 > 400 fails, and a button that paints
    // nothing fails with 0 > 0.
    EXPECT_GT(lit, 2 * dimmed) << lit << " " << dimmed;
    // Painted over the shipped artwork.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // Grabbing the menu paints it with its children, so the pictures they use are looked up now.
    // The list of missing paths was emptied before, so it tells only about this painting.
    EXPECT_FALSE(menu->grab().isNull());
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

TEST_F(SettingViewsTest, PhantomPowerChangesOnlyThroughItsConfirmation)
{
    auto menu = openMenu();
    m_phantom->value = KVariant(int32_t { 0 });
    click(button(*menu, "+48VMaster"));
    // The click may only ask for the confirmation view. The parameter must stay unwritten, since
    // the menu itself does not switch the power.
    ASSERT_EQ(openingsOf("View_ConfirmPhantomMaster").size(), 1u);
    EXPECT_TRUE(openingsOf("View_ConfirmPhantomMaster")[0].properties.isEmpty());
    EXPECT_TRUE(m_phantom->writes.empty());
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 0);
}

TEST_F(SettingViewsTest, TheConsoleLockAsksForTheAccountsPasswordOnlyWhenItHasOne)
{
    const std::string secret = "k9-unlock-me";
    // The account number in the path has to match the current user set on the next line, because
    // the menu finds the password by that number.
    FakeModelData& password = m_model.addParameter("/Security/UserAccount:0/TZ8:0/Account:2/Password:0");
    m_user->value = KVariant(int32_t { 2 });
    auto menu = openMenu();
    // Runs from here to the end of the test, so it covers the clicks made while a password is
    // stored, and the output can be searched for it.
    DBGC::ConsoleCapture log;

    password.value = KVariant("", 33);
    click(button(*menu, "ConsoleLock"));
    ASSERT_EQ(openingsOf("View_Lock").size(), 1u);
    EXPECT_TRUE(openingsOf("View_KeyboardAuthorization").empty());

    password.value = KVariant(secret.c_str(), 33);
    click(button(*menu, "ConsoleLock"));
    const auto asked = openingsOf("View_KeyboardAuthorization");
    ASSERT_EQ(asked.size(), 1u);
    // The stored type is checked as well as the value, since toUInt() would also convert a signed
    // number without complaint.
    EXPECT_EQ(asked[0].properties.value(QStringLiteral("_UserAccountIndex")).userType(), QMetaType::UInt);
    EXPECT_EQ(asked[0].properties.value(QStringLiteral("_UserAccountIndex")).toUInt(), 2u);
    EXPECT_EQ(asked[0].properties.value(QStringLiteral("_Mode")).toInt(), 2);
    EXPECT_EQ(asked[0].properties.size(), 2);
    // Still the one opening from the first click: asking for the password must not lock the
    // console at the same time.
    EXPECT_EQ(openingsOf("View_Lock").size(), 1u);
    EXPECT_EQ(log.text().find(secret), std::string::npos);
    EXPECT_TRUE(password.writes.empty());

    // An account without a password parameter locks at once.
    m_user->value = KVariant(int32_t { 7 });
    click(button(*menu, "ConsoleLock"));
    // No password parameter was added for account 7, so the count goes from 1 to 2 without a
    // question.
    EXPECT_EQ(openingsOf("View_Lock").size(), 2u);
}

} // namespace
