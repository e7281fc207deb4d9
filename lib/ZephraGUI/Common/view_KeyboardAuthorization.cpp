/*
 * Asks for an account's password on a soft keyboard and then does what the mode calls for: log the
 * account in, open the lock view or unlock the console. Opening takes account and mode from the
 * properties and binds the name and password slots of that account. If the stored password is
 * empty there is nothing to ask, and checkPasswordRequired runs executeOk by itself. Success,
 * cancel and close each empty the typed text.
 */
#include "ZephraGUI/Common/view_KeyboardAuthorization.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/util_PasswordDigest.h"
#include "ZephraGUI/Common/util_TempModelValue.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/MemoryUtils.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kUserNameSlot = 0;
    constexpr uint32_t kPasswordSlot = 1;
    constexpr uint32_t kCurrentUserSlot = 2;
    constexpr uint32_t kAdministrator = 0;
    constexpr int32_t kBoxFont = 13;
    constexpr int32_t kLeftCentred = 0x81;
    constexpr int32_t kCentredWrapped = 0x84 | Qt::TextWordWrap;
    constexpr int32_t kNinePatchMargin = 25;
    constexpr int32_t kNameInset = 20;
    const char* const kAdministratorPassword = "/Security/UserAccount:0/TZ8:0/Account:0/Password:0";
    const char* const kConsoleLockPath = "/Volatile/ConsoleLock:0/Lock:0";

    // UserName has no property block and LabelMessage no text, because the paint handlers
    // connected in the constructor draw both.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PABaseProperty userIcon { KVariant(), UIWidgets::BackgroundImage,
            ":/Setting/UserAccount/icon_username" };
        static const UIWidgets::PABaseProperty passwordIcon { KVariant(), UIWidgets::BackgroundImage,
            ":/Setting/UserAccount/icon_password" };
        static const UIWidgets::PALabelProperty userLabel { false, 12, "#BEBEBE", kLeftCentred, "User Name", KVariant(),
            0, nullptr };
        static const UIWidgets::PALabelProperty passwordLabel { false, 12, "#BEBEBE", kLeftCentred, "Password",
            KVariant(), 0, nullptr };
        static const UIWidgets::PALabelProperty message { false, 6, "#656565", kCentredWrapped, nullptr, KVariant(), 0,
            nullptr };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "IConUserName", 0, 230, 76, 26, 28, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &userIcon, nullptr },
            { ZephraWidgetFactory::TypeLabel, "LabelUserName", 0, 260, 76, 90, 28, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &userLabel, nullptr },
            { ZephraWidgetFactory::TypeLabel, "UserName", 0, 350, 66, 210, 48, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, nullptr, nullptr },
            { ZephraWidgetFactory::TypeBase, "IconPassword", 0, 230, 130, 26, 28, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &passwordIcon, nullptr },
            { ZephraWidgetFactory::TypeLabel, "LabelPassword", 0, 260, 130, 90, 28, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &passwordLabel, nullptr },
            { ZephraWidgetFactory::TypeLabel, "LabelMessage", 0, 570, 120, 197, 48, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &message, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    QString textOf(ModelFramework::IModelData& data)
    {
        const KVariant value = data.getValue(0, nullptr, nullptr);
        return value.getString() != nullptr ? QString::fromUtf8(value.getString()) : QString();
    }

    // The two byte arrays are named so that the pointers taken from them stay valid during the
    // comparison.
    bool sameDigest(const QString& stored, const QString& typed)
    {
        const QByteArray first = stored.toUtf8();
        const QByteArray second = typed.toUtf8();
        return textEqualInConstantTime(first.constData(), second.constData());
    }
} // namespace

View_KeyboardAuthorization::View_KeyboardAuthorization(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
    , m_validator(QRegExp(QStringLiteral("[a-zA-Z0-9]{8}"), Qt::CaseSensitive))
{
    setObjectName(QStringLiteral("View_KeyboardAuthorization"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    for (const char* name : { "UserName", "LabelMessage" }) {
        auto* label = findChild<UIWidgets::PAWidget*>(QString::fromLatin1(name));
        // A missing label is reported but does not stop the loop, so the other one still gets its
        // handler.
        if (label == nullptr) {
            K_DBGBRK();
            continue;
        }
        connect(label, &UIWidgets::PAWidget::delegatePaintEvent, this,
            label->objectName() == QLatin1String("UserName") ? &View_KeyboardAuthorization::paintEventUserName
                                                             : &View_KeyboardAuthorization::paintLabelMessage);
    }

    m_password = new Widget_LineEdit(this, QRect(350, 120, 210, 48), kBoxFont, true);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->editMenuEnabled = false;
    m_password->setMaxLength(kPasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    // This pattern asks for exactly eight letters or digits, while the keyboard's pattern below
    // describes a single one. A change of the allowed characters has to be made in both.
    m_password->setValidator(&m_validator);
    m_wiring.attachLineEdit(*m_password);

    m_keyboard = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kFullLayout);
    m_keyboard->move(0, height() - m_keyboard->height());
    m_keyboard->setValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]"), Qt::CaseSensitive));
    m_wiring.attachKeyboard(*m_keyboard, true);

    // #ACCOUNT is filled in from m_account at binding time, so this address and the next must be
    // bound again whenever m_account changes. The current user's address does not depend on it.
    setParameterName(QStringLiteral("/Security/UserAccount:0/TZ8:0/#ACCOUNT/UserName:0"), kUserNameSlot, false);
    setParameterName(QStringLiteral("/Security/UserAccount:0/TZ8:0/#ACCOUNT/Password:0"), kPasswordSlot, false);
    setParameterName(QStringLiteral("/StaticSetup/UserAccount:0/CurrentUserIndex:0"), kCurrentUserSlot, false);
}

// With m_account 3, "#ACCOUNT/Password:0" becomes "Account:3/Password:0". Addresses without the
// token pass to the base unchanged.
bool View_KeyboardAuthorization::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    parameter.replace(QLatin1String("#ACCOUNT"), QStringLiteral("Account:%1").arg(m_account));
    return View_AbstractIncoming::evaluateParameterAddress(widget, parameter);
}

// Answers -1 while the slot is unbound. followCurrentUser ignores that, and verifyPassword treats
// it like the first two accounts.
int32_t View_KeyboardAuthorization::currentUser() const
{
    ModelFramework::IModelData* data = modelData(kCurrentUserSlot);
    return data != nullptr ? data->getValue(0, nullptr, nullptr).getInteger() : -1;
}

void View_KeyboardAuthorization::followCurrentUser()
{
    const int32_t current = currentUser();
    if (current < 0 || static_cast<uint32_t>(current) == m_account)
        return;
    // Must be set before the rebinding, which builds the addresses from it.
    m_account = static_cast<uint32_t>(current);
    rebindParameters(true);
}

int32_t View_KeyboardAuthorization::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    // Reset on each opening, because an earlier one without a password leaves it false.
    m_passwordRequired = true;
    bool converted = false;
    const uint32_t account = properties.value(QStringLiteral("_UserAccountIndex")).toUInt(&converted);
    if (converted)
        m_account = account;
    // A missing mode or account keeps the value of the opening before, whereas a mode that is no
    // number falls back to kStartUpLogin.
    const auto mode = properties.find(QStringLiteral("_Mode"));
    if (mode != properties.end()) {
        m_mode = mode->toUInt(&converted);
        if (!converted)
            m_mode = kStartUpLogin;
    }
    rebindParameters(true);
    // checkPasswordRequired may already have run executeOk and closed this view, so title, field
    // and keyboard are prepared only when the question is really asked.
    if (modelData(kPasswordSlot) == nullptr || !checkPasswordRequired())
        return result;
    setTitle(m_mode == kConsoleLock ? QStringLiteral(":/Setting/Background/stt_ttl_consoleLock")
                                    : QStringLiteral(":/Setting/Background/stt_ttl_login"));
    clearPassword();
    m_keyboard->setShift(false);
    return result;
}

// True means the user still has to type. An unbound slot and an empty password both answer false,
// but only the empty password goes on to executeOk; an unbound slot triggers nothing.
bool View_KeyboardAuthorization::checkPasswordRequired()
{
    ModelFramework::IModelData* password = modelData(kPasswordSlot);
    if (password == nullptr)
        return false;
    if (!textOf(*password).isEmpty())
        return true;
    if (m_mode == kStartUpLogin)
        followCurrentUser();
    m_passwordRequired = false;
    executeOk();
    return false;
}

// The password slot is checked here as well as at opening, so a stored password that becomes empty
// while the view is open completes it without input.
int32_t View_KeyboardAuthorization::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractIncoming::modelValueChanged(slot, modelData);
    if (slot == kPasswordSlot)
        checkPasswordRequired();
    else if (slot == kCurrentUserSlot && m_mode == kStartUpLogin)
        followCurrentUser();
    return result;
}

int32_t View_KeyboardAuthorization::setDefaultFocus()
{
    return setFocusIfTop(m_password);
}

// Compares digests, not the typed text; empty input is not digested and stays empty. Only
// kScreenUnlock with a current user of 2 or more goes on to the administrator's password. With
// current user 3, for example, either of the two passwords is accepted.
bool View_KeyboardAuthorization::verifyPassword(const QString& typed)
{
    const QString digest = typed.isEmpty() ? QString() : passwordDigest(typed);
    ModelFramework::IModelData* stored = modelData(kPasswordSlot);
    if (stored == nullptr)
        return false;
    const bool matches = sameDigest(textOf(*stored), digest);
    if (m_mode != kScreenUnlock || currentUser() <= 1)
        return matches;
    // Above the first two accounts the administrator may unlock too.
    ModelFramework::TempModelData administrator;
    // Stays empty when the administrator's address cannot be bound, which leaves only the
    // account's own password.
    QString administratorDigest;
    if (bindTempModelData(administrator, QString::fromLatin1(kAdministratorPassword)) == UIWidgets::kResultOk
        && administrator.get() != nullptr)
        administratorDigest = textOf(*administrator.get());
    // The check for an empty administrator digest matters: empty input has an empty digest too,
    // and the two would be compared as equals.
    return matches || (!administratorDigest.isEmpty() && sameDigest(administratorDigest, digest));
}

int32_t View_KeyboardAuthorization::executeOk()
{
    if (m_passwordRequired) {
        if (m_password == nullptr)
            return UIWidgets::kResultFailed;
        // A wrong password returns before anything is cleared or closed, so the view stays up for
        // another try.
        if (!verifyPassword(m_password->text())) {
            showWarning("WMID_WRONG_PASSWORD");
            return UIWidgets::kResultFailed;
        }
    }
    clearPassword();
    // The lock view is only noted in the switch and opened after LayerService has been closed, so
    // the order of the two calls below matters.
    QString next;
    switch (m_mode) {
    case kStartUpLogin:
    case kLogin:
        logIn();
        break;
    case kConsoleLock:
        next = QStringLiteral("View_Lock");
        break;
    case kScreenUnlock:
        unlockConsole();
        break;
    default:
        break;
    }
    guiSystem().closeView(QStringLiteral("LayerService"), QString(), true);
    if (!next.isEmpty())
        guiSystem().openView(next, QVariantMap(), true);
    return closeView();
}

void View_KeyboardAuthorization::logIn()
{
    // The index written is m_account itself. If the change comes back through modelValueChanged,
    // followCurrentUser finds the same account and does nothing.
    setParameterValue(KVariant(m_account), kCurrentUserSlot);
    ZephraUserLevelFacade().releaseConsoleLock();
}

void View_KeyboardAuthorization::unlockConsole()
{
    const QString lock = QString::fromLatin1(kConsoleLockPath);
    int32_t locked = 0;
    // Writes only when the lock reads exactly 1; after a failed read or with another value it is
    // left as it is.
    if (readTempModelInteger(*this, lock, locked) >= 0 && locked == 1)
        writeTempModelValue(*this, lock, KVariant(static_cast<int32_t>(0)));
    // Only one case changes the user here: current user 1 with the administrator's account 0
    // chosen. All others unlock and keep the current user.
    if (currentUser() == 1 && m_account == kAdministrator)
        logIn();
}

// Cancelling a start-up login leads back to the login settings, and cancelling an unlock leads
// back to the lock view; other modes just close. Current user 1 passes "ScreenLock" as the lock
// mode, any other user an invalid variant under the same key.
int32_t View_KeyboardAuthorization::executeCancel()
{
    clearPassword();
    if (m_mode == kStartUpLogin) {
        guiSystem().openView(QStringLiteral("View_SettingLogin"), { { QStringLiteral("_StartUpLogin"), true } }, true);
    } else if (m_mode == kScreenUnlock) {
        const QVariant lockMode = currentUser() == 1 ? QVariant(QStringLiteral("ScreenLock")) : QVariant();
        guiSystem().openView(QStringLiteral("View_Lock"), { { QStringLiteral("_LockMode"), lockMode } }, true);
    }
    return closeView();
}

int32_t View_KeyboardAuthorization::eventClose()
{
    // Covers closes that come through neither OK nor Cancel, so the typed password does not stay
    // in the field.
    clearPassword();
    return View_AbstractIncoming::eventClose();
}

void View_KeyboardAuthorization::clearPassword()
{
    if (m_password != nullptr)
        m_password->setText(QString());
}

void View_KeyboardAuthorization::paintEventUserName(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // Set before the early return, so the event counts as consumed even when the name slot is
    // unbound and no text is drawn.
    returnConsumed = true;
    QPainter painter(&widget);
    // Accounts 0 and 1 show their name without the text box behind it.
    if (m_account >= 2) {
        UIWidgets::paintNinePatchImage(painter, widget.rect(), QStringLiteral(":/Common/TextBox/textbox_static"),
            kNinePatchMargin, kNinePatchMargin, kNinePatchMargin, kNinePatchMargin);
    }
    ModelFramework::IModelData* name = modelData(kUserNameSlot);
    if (name == nullptr)
        return;
    painter.setFont(UIWidgets::ResourceCache::instance().font(kBoxFont));
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    painter.drawText(widget.rect().adjusted(kNameInset, 0, -kNameInset, 0), kLeftCentred, textOf(*name));
}

void View_KeyboardAuthorization::paintLabelMessage(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    auto* label = qobject_cast<UIWidgets::PALabel*>(&widget);
    // The hint appears only when unlocking account 2 or higher; otherwise the label stays blank.
    // Font, colour and alignment come from the label's block in layoutTable, and only the text is
    // set here.
    if (label == nullptr || m_mode != kScreenUnlock || m_account <= 1)
        return;
    QPainter painter(label);
    painter.setFont(UIWidgets::ResourceCache::instance().font(static_cast<uint32_t>(label->fontKey())));
    painter.setPen(label->textColor());
    painter.drawText(
        label->rect(), label->alignment(), QStringLiteral("Input user or administrator\npassword to unlock."));
}

} // namespace ZEPHRA
