#pragma once

#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QRegExpValidator>
#include <QString>

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PAWidget;
}

namespace ZEPHRA {

class Widget_LineEdit;
class Widget_SoftKeyboard;

// "View_KeyboardAuthorization": asks for the password of one user account ("_UserAccountIndex")
// before the console is locked, unlocked or logged in to it ("_Mode"). Only the digest of what
// was typed is compared with the account's stored digest; the typed text is emptied whenever the
// page is done with it. An account without a password passes during the opening. One instance
// serves every opening.
class View_KeyboardAuthorization : public View_AbstractIncoming {
    Q_OBJECT
public:
    enum Mode : uint32_t { kStartUpLogin = 0, kLogin = 1, kConsoleLock = 2, kScreenUnlock = 3 };
    static constexpr int kPasswordLength = 8;

    View_KeyboardAuthorization(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClose() override;
    int32_t setDefaultFocus() override;
    // A wrong password keeps the page and what was typed: "WMID_WRONG_PASSWORD", 0x80000000.
    int32_t executeOk() override;
    int32_t executeCancel() override;

    // False when the account has no password (the mode's action then ran); also false when the
    // password cannot be read.
    bool checkPasswordRequired();
    bool verifyPassword(const QString& typed);

    Widget_LineEdit* passwordEdit() const { return m_password; }
    Widget_SoftKeyboard* keyboard() const { return m_keyboard; }
    uint32_t accountIndex() const { return m_account; }
    uint32_t mode() const { return m_mode; }
    bool isPasswordRequired() const { return m_passwordRequired; }

public slots:
    void paintEventUserName(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLabelMessage(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

private:
    // The current user's account index; -1 when unknown.
    int32_t currentUser() const;
    // In the start-up log-in the page asks for whoever is the current user.
    void followCurrentUser();
    void logIn();
    void unlockConsole();
    void clearPassword();

    Widget_LineEdit* m_password = nullptr;
    Widget_SoftKeyboard* m_keyboard = nullptr;
    QRegExpValidator m_validator;
    KeyboardPageWiring m_wiring { *this };
    uint32_t m_account = 0;
    uint32_t m_mode = kStartUpLogin;
    bool m_passwordRequired = true;
};

} // namespace ZEPHRA
