/*
 * Drives the password page over four fake accounts, a current-user index and a lock flag. A test
 * stores a digest, opens the page for an account and a mode, types a password and presses OK,
 * Enter or Cancel. The result shows in the warnings, in the openings and closings recorded by the
 * GUI system, and in the writes to the model. An account whose stored digest is empty passes
 * without typing. Stored values are set silently, so a test calls notify() when an open page has
 * to learn of a change.
 */
#include "TextEntryFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/util_PasswordDigest.h"
#include "ZephraGUI/Common/view_KeyboardAuthorization.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <memory>
#include <string>

using ZEPHRA::View_KeyboardAuthorization;

namespace {

constexpr uint32_t kEnterKey = 0x01000005;
constexpr int32_t kAccounts = 4;

KVariant textValue(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return KVariant(bytes.constData(), static_cast<uint32_t>(bytes.size()));
}

std::string account(int32_t index, const char* item)
{
    // account(2, "Password") gives "/Security/UserAccount:0/TZ8:0/Account:2/Password:0".
    return "/Security/UserAccount:0/TZ8:0/Account:" + std::to_string(index) + "/" + item + ":0";
}

class PasswordPageTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        TextEntryFixture::SetUp();
        // Accounts 0 to 3 get a name and an empty password. m_passwords is filled in index order,
        // and setPassword() needs the entry to be there already.
        for (int32_t index = 0; index < kAccounts; ++index) {
            m_model.addParameter(account(index, "UserName")).value = textValue(QStringLiteral("User%1").arg(index));
            m_passwords.push_back(&m_model.addParameter(account(index, "Password")));
            setPassword(index, QString());
        }
        m_currentUser = &m_model.addParameter("/StaticSetup/UserAccount:0/CurrentUserIndex:0");
        m_lock = &m_model.addParameter("/Volatile/ConsoleLock:0/Lock:0");
        m_page = std::make_unique<View_KeyboardAuthorization>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        m_page.reset();
        TextEntryFixture::TearDown();
    }
    // The stored form of the password; none for an empty one.
    void setPassword(int32_t index, const QString& password)
    {
        m_passwords[static_cast<size_t>(index)]->value = textValue(ZEPHRA::passwordDigest(password));
    }
    int32_t open(uint32_t accountIndex, uint32_t mode)
    {
        const int32_t result = m_page->open(
            QRect(0, 46, 800, 434), parameters({ { "_UserAccountIndex", accountIndex }, { "_Mode", mode } }));
        // The position is waited for because the page may still be elsewhere when open() returns.
        // The outcome is ignored, so a page that does not arrive shows up only in the checks that
        // follow.
        spinUntil([this] { return m_page->pos() == QPoint(0, 46); });
        return result;
    }
    // Keys go to the edit one by one, so its limits on characters and length apply. An empty
    // password just leaves an empty, focused box. If the focus does not come, the ASSERT leaves
    // this helper only and the calling test goes on.
    void type(const QString& password)
    {
        m_page->passwordEdit()->lineEdit()->setEditFocus();
        ASSERT_TRUE(spinUntil([this] { return m_page->passwordEdit()->lineEdit()->edit().hasFocus(); }));
        m_page->passwordEdit()->setText(QString());
        QTest::keyClicks(&m_page->passwordEdit()->lineEdit()->edit(), password);
    }
    void pressOk() { click(m_page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"))); }
    // OK without the button, which stays locked for a second after a press.
    void enter() { QTest::keyClick(&m_page->passwordEdit()->lineEdit()->edit(), Qt::Key_Return); }
    size_t opened(const char* view) const
    {
        size_t count = 0;
        for (const ClosingRecorder::Opening& opening : m_guiSystem.openings)
            count += opening.viewName == QLatin1String(view);
        return count;
    }
    size_t pageClosings() const { return m_guiSystem.closed("LayerIncoming", ""); }

    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_KeyboardAuthorization" };
    std::vector<FakeModelData*> m_passwords;
    FakeModelData* m_currentUser = nullptr;
    FakeModelData* m_lock = nullptr;
    std::unique_ptr<View_KeyboardAuthorization> m_page;
};

// Three wrong entries, abc, ABC123 and an empty one, add one warning each and keep the page open.
// The right one closes LayerService, opens the lock view, closes the page and empties the box; the
// current user is not written.
TEST_F(PasswordPageTest, TheRightPasswordLocksTheConsoleAndAWrongOneIsRefusedOnce)
{
    setPassword(2, QStringLiteral("Abc123"));
    ASSERT_EQ(open(2, View_KeyboardAuthorization::kConsoleLock), 0);
    EXPECT_TRUE(m_page->isPasswordRequired());
    EXPECT_EQ(m_page->passwordEdit()->lineEdit()->edit().echoMode(), QLineEdit::Password);

    // Typed on screen and entered with the on-screen Enter: one refusal.
    type(QString());
    // These keys type small letters, as the text checked below shows, so the entry is abc, a wrong
    // password.
    for (uint32_t key : { 'A', 'B', 'C' })
        click(m_page->keyboard()->key(key));
    click(m_page->keyboard()->key(kEnterKey));
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 1);
    EXPECT_EQ(m_page->passwordEdit()->text(), QStringLiteral("abc"));
    EXPECT_EQ(pageClosings(), 0u);
    EXPECT_EQ(opened("View_Lock"), 0u);

    // Case counts; an empty password is wrong too.
    for (const char* wrong : { "ABC123", "" }) {
        type(QString::fromLatin1(wrong));
        enter();
    }
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 3);
    EXPECT_EQ(pageClosings(), 0u);

    type(QStringLiteral("Abc123"));
    pressOk();
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 3);
    EXPECT_EQ(m_guiSystem.closed("LayerService", ""), 1u);
    EXPECT_EQ(opened("View_Lock"), 1u);
    EXPECT_EQ(pageClosings(), 1u);
    EXPECT_TRUE(m_page->passwordEdit()->text().isEmpty());
    EXPECT_TRUE(m_currentUser->writes.empty());
}

// The counts run on through both halves: opening account 3 adds nothing while its password x1
// stands, and removing that password makes the second pass.
TEST_F(PasswordPageTest, AnAccountWithoutPasswordPassesDuringTheOpening)
{
    ASSERT_EQ(open(1, View_KeyboardAuthorization::kConsoleLock), 0);
    EXPECT_FALSE(m_page->isPasswordRequired());
    EXPECT_EQ(opened("View_Lock"), 1u);
    EXPECT_EQ(pageClosings(), 1u);

    // A password removed while the page waits passes at once.
    setPassword(3, QStringLiteral("x1"));
    ASSERT_EQ(open(3, View_KeyboardAuthorization::kConsoleLock), 0);
    EXPECT_EQ(opened("View_Lock"), 1u);
    setPassword(3, QString());
    m_passwords[3]->notify(1);
    EXPECT_EQ(opened("View_Lock"), 2u);
    EXPECT_EQ(pageClosings(), 2u);
}

TEST_F(PasswordPageTest, OnlyLettersAndDigitsUpToEightCanBeTyped)
{
    setPassword(2, QStringLiteral("pw"));
    ASSERT_EQ(open(2, View_KeyboardAuthorization::kConsoleLock), 0);
    // The hyphen and the exclamation mark are dropped without using up length: abcd1234 makes
    // eight characters, and x would be the ninth.
    type(QStringLiteral("abcd-1234!x"));
    EXPECT_EQ(m_page->passwordEdit()->text(), QStringLiteral("abcd1234"));
    EXPECT_FALSE(m_page->keyboard()->key('-')->isEnabled());
    EXPECT_TRUE(m_page->keyboard()->key('7')->isEnabled());

    // Closing empties the box; the page itself is kept for the next opening.
    ASSERT_EQ(m_page->close(), 0);
    EXPECT_TRUE(m_page->passwordEdit()->text().isEmpty());
}

// Either password sets the lock back to 0, and the current user stays 2 even when the
// administrator's password was typed. With current user 1 the administrator's password is refused
// and the lock stays 1.
TEST_F(PasswordPageTest, ScreenUnlockTakesTheUsersOrTheAdministratorsPassword)
{
    setPassword(0, QStringLiteral("Admin1"));
    setPassword(2, QStringLiteral("user2"));
    m_currentUser->value = KVariant(static_cast<uint8_t>(2));
    for (const char* password : { "user2", "Admin1" }) {
        SCOPED_TRACE(password);
        m_lock->value = KVariant(static_cast<uint8_t>(1));
        ASSERT_EQ(open(2, View_KeyboardAuthorization::kScreenUnlock), 0);
        type(QString::fromLatin1(password));
        pressOk();
        EXPECT_EQ(m_lock->value.getInteger(), 0);
        EXPECT_EQ(m_currentUser->value.getInteger(), 2);
    }
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 0);

    // Below account 2 the administrator's password is not taken.
    m_currentUser->value = KVariant(static_cast<uint8_t>(1));
    setPassword(1, QStringLiteral("user1"));
    m_lock->value = KVariant(static_cast<uint8_t>(1));
    ASSERT_EQ(open(1, View_KeyboardAuthorization::kScreenUnlock), 0);
    type(QStringLiteral("Admin1"));
    pressOk();
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 1);
    EXPECT_EQ(m_lock->value.getInteger(), 1);
}

// Here the page is opened for account 0 itself while user 1 is current, so the right password
// clears the lock and also writes 0 as the current user, once.
TEST_F(PasswordPageTest, UnlockingAsTheAdministratorFromTheGuestLogsIn)
{
    setPassword(0, QStringLiteral("Admin1"));
    m_currentUser->value = KVariant(static_cast<uint8_t>(1));
    m_lock->value = KVariant(static_cast<uint8_t>(1));
    ASSERT_EQ(open(0, View_KeyboardAuthorization::kScreenUnlock), 0);
    type(QStringLiteral("Admin1"));
    pressOk();
    EXPECT_EQ(m_lock->value.getInteger(), 0);
    ASSERT_EQ(m_currentUser->writes.size(), 1u);
    EXPECT_EQ(m_currentUser->value.getInteger(), 0);
}

TEST_F(PasswordPageTest, CancelOpensWhatTheModeReturnsTo)
{
    setPassword(2, QStringLiteral("pw"));
    m_currentUser->value = KVariant(static_cast<uint8_t>(1));
    // A null view means that Cancel opens nothing in that mode.
    const struct {
        uint32_t mode;
        const char* view;
        const char* key;
        QVariant value;
    } cases[] = {
        { View_KeyboardAuthorization::kStartUpLogin, "View_SettingLogin", "_StartUpLogin", true },
        { View_KeyboardAuthorization::kScreenUnlock, "View_Lock", "_LockMode", QStringLiteral("ScreenLock") },
        { View_KeyboardAuthorization::kLogin, nullptr, nullptr, QVariant() },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        // Cleared before open(), so a view opened ahead of Cancel would be counted as well.
        m_guiSystem.openings.clear();
        ASSERT_EQ(open(2, row.mode), 0);
        type(QStringLiteral("abc"));
        click(m_page->findChild<UIWidgets::PAButton*>(QStringLiteral("CancelButton")));
        EXPECT_TRUE(m_page->passwordEdit()->text().isEmpty());
        if (row.view == nullptr) {
            EXPECT_TRUE(m_guiSystem.openings.empty());
            continue;
        }
        ASSERT_EQ(m_guiSystem.openings.size(), 1u);
        EXPECT_EQ(m_guiSystem.openings.front().viewName, QString::fromLatin1(row.view));
        EXPECT_EQ(m_guiSystem.openings.front().properties.value(QString::fromLatin1(row.key)), row.value);
    }
}

// The page is opened for account 1, then the current user changes to 3 and the page turns to that
// account. The password "one" is then refused although it belonged to the account first opened,
// and "three" is taken.
TEST_F(PasswordPageTest, TheStartUpLoginFollowsTheCurrentUser)
{
    setPassword(1, QStringLiteral("one"));
    setPassword(3, QStringLiteral("three"));
    m_currentUser->value = KVariant(static_cast<uint8_t>(1));
    ASSERT_EQ(open(1, View_KeyboardAuthorization::kStartUpLogin), 0);
    m_currentUser->value = KVariant(static_cast<uint8_t>(3));
    m_currentUser->notify(1);
    EXPECT_EQ(m_page->accountIndex(), 3u);
    type(QStringLiteral("one"));
    enter();
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 1);
    type(QStringLiteral("three"));
    enter();
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 1);
    EXPECT_EQ(m_currentUser->value.getInteger(), 3);
    EXPECT_EQ(pageClosings(), 1u);
}

// Compares pictures of the message label, so the test need not know its words.
TEST_F(PasswordPageTest, TheUnlockMessageShowsOnlyForAnAccountAboveTheFirstTwo)
{
    // An account without a password can pass during the opening, which would leave no waiting page
    // to look at.
    for (int32_t index : { 1, 2 })
        setPassword(index, QStringLiteral("pw"));
    const auto message = [this](uint32_t accountIndex, uint32_t mode) {
        EXPECT_EQ(open(accountIndex, mode), 0);
        auto* label = m_page->findChild<UIWidgets::PAWidget*>(QStringLiteral("LabelMessage"));
        // A lambda that returns a value cannot use ASSERT, so a missing label is reported here and
        // an empty picture returned.
        EXPECT_NE(label, nullptr);
        return label != nullptr ? label->grab().toImage() : QImage();
    };
    const QImage unlockAbove = message(2, View_KeyboardAuthorization::kScreenUnlock);
    const QImage unlockGuest = message(1, View_KeyboardAuthorization::kScreenUnlock);
    const QImage lockAbove = message(2, View_KeyboardAuthorization::kConsoleLock);
    EXPECT_NE(unlockAbove, unlockGuest);
    EXPECT_EQ(unlockGuest, lockAbove);
}

// Account 7 lies outside the four created, so it has no password parameter. That is not the same
// as an empty password, which passes: here the page waits and refuses even an empty entry.
TEST_F(PasswordPageTest, WithoutThePasswordParameterNothingPasses)
{
    ASSERT_EQ(open(7, View_KeyboardAuthorization::kConsoleLock), 0);
    EXPECT_EQ(pageClosings(), 0u);
    type(QString());
    pressOk();
    EXPECT_EQ(m_warnings.count("WMID_WRONG_PASSWORD"), 1);
    EXPECT_EQ(opened("View_Lock"), 0u);
}

} // namespace
