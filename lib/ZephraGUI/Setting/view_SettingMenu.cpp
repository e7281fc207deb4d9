/*
 * Builds the setup screen from one static button table and sends each press on to the view it
 * stands for. The table feeds the widget factory with layout records, and the tag of a button
 * later leads back to its row for the icon, caption font and target view. Construction must create
 * the children before it wires them, because wiring searches the existing child buttons. Slot 0 is
 * bound to the current user index; it drives the permission check on the Time button and picks the
 * account when the console is locked. In the editor application the console-only buttons are
 * greyed out on opening.
 */
#include "ZephraGUI/Setting/view_SettingMenu.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

namespace ZEPHRA {

namespace {
    constexpr int32_t kEditorApplication = 3;
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kDanteTag = 14;
    // Right numbers passed to the user level facade: 17 decides whether Time is enabled, 10
    // whether the phantom confirmation may open.
    constexpr int32_t kTimeRight = 17;
    constexpr int32_t kPhantomRight = 10;
    // wireButtons skips child buttons whose tag lies outside this inclusive range, so a new table
    // row needs a tag from 1 to 22 or its button will do nothing.
    constexpr int32_t kFirstTag = 1;
    constexpr int32_t kLastTag = 22;
    constexpr int32_t kLargeFont = 10;
    constexpr int32_t kSmallFont = 8;
    constexpr int32_t kPhantomFont = 13;
    constexpr int32_t kIconTop = 10;
    constexpr int32_t kLineSpacing = 18;
    constexpr double kDisabledOpacity = 0.2;
    constexpr int32_t kConsoleLockMode = 2;
    const char* const kCaptionColour = "#b4b4b4";
    // The indexed parameter: a binding of the bare node path would read no value.
    const char* const kCurrentUser = "/StaticSetup/UserAccount:0/CurrentUserIndex:0";
    // %1 takes the account index, so account 3 gives ".../Account:3/Password:0".
    const char* const kPassword = "/Security/UserAccount:0/TZ8:0/Account:%1/Password:0";

    // One row per button. A null view means that pressButton opens nothing for it, and a null icon
    // means that paintButton draws nothing. The name becomes the key for findChild, so it has to
    // agree with the names in kConsoleOnlyButtons and with the "Time" lookup.
    struct MenuButton {
        const char* name;
        int32_t tag;
        const char* text;
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        const char* icon;
        const char* view;
        int32_t font;
    };

    // Tags must be unique, since buttonOfTag returns the first match. The two rows without a view
    // have their own mouse handlers. The font of -1 on the phantom row is never used for painting,
    // because that row has no icon and is not connected to paintButton.
    const MenuButton kButtons[] = {
        { "SaveLoad", 1, "Save/Load", 56, 93, 106, 88, ":/Setting/Setup/icon_saveload", "View_SettingSaveLoad",
            kLargeFont },
        { "Preference", 2, "Preference", 163, 93, 106, 88, ":/Setting/Setup/icon_preference", "View_SettingPreference",
            kLargeFont },
        { "UserDefined", 3, "User Defined\nKeys", 56, 183, 106, 98, ":/Setting/Setup/icon_udkeys",
            "View_SettingUserDefined", kSmallFont },
        { "CustomFaderBank", 4, "Custom Fader\nBank", 163, 183, 106, 98, ":/Setting/Setup/icon_cfb",
            "View_SettingFaderBank", kSmallFont },
        { "Wordclock", 5, "Word Clock", 317, 93, 106, 88, ":/Setting/Setup/icon_wordclock", "View_SettingWordClock",
            kLargeFont },
        { "Bus", 6, "Bus Setup", 424, 93, 106, 88, ":/Setting/Setup/icon_mixerconfig", "View_SettingBus", kLargeFont },
        { "Patch", 8, "Patch", 531, 93, 106, 88, ":/Setting/Setup/icon_patch", "View_SettingPatch", kLargeFont },
        { "ChLink", 9, "Ch Link", 638, 93, 106, 88, ":/Setting/Setup/icon_chlink", "View_SettingChLink", kLargeFont },
        { "MIDI", 10, "MIDI", 317, 183, 106, 88, ":/Setting/Setup/icon_midi", "View_SettingMIDI", kLargeFont },
        { "Recall Safe", 12, "Recall Safe", 424, 183, 106, 88, ":/Setting/Setup/icon_recallsafe",
            "View_SettingRecallSafe", kLargeFont },
        { "Mute Group", 13, "Mute Group", 531, 183, 106, 88, ":/Setting/Setup/icon_mute_group",
            "View_SettingMuteGroupAssign", kLargeFont },
        { "Dante", kDanteTag, "Dante Setup", 638, 183, 106, 88, ":/Setting/Setup/icon_dantesetup",
            "View_SettingDanteSetup", kLargeFont },
        { "+48VMaster", View_SettingMenu::kPhantomMasterTag, "+48V Active", 325, 291, 150, 42, nullptr, nullptr, -1 },
        { "Brightness", 16, "Brightness", 130, 355, 80, 70, ":/Setting/Setup/icon_brightness", "View_SettingBrightness",
            kSmallFont },
        { "Network", 17, "Network", 218, 355, 80, 70, ":/Setting/Setup/icon_network", "View_SettingNetwork",
            kSmallFont },
        { "Time", 18, "Time", 306, 355, 80, 70, ":/Setting/Setup/icon_time", "View_SettingDateTime", kSmallFont },
        { "Log", 19, "Log", 415, 355, 80, 70, ":/Setting/Setup/icon_log", "View_SettingLog", kSmallFont },
        { "About", 21, "About", 503, 355, 80, 70, ":/Setting/Setup/icon_about", "View_SettingAbout", kSmallFont },
        { "ConsoleLock", View_SettingMenu::kConsoleLockTag, "Console Lock", 591, 355, 100, 70,
            ":/Setting/Login/icon_consolelock", nullptr, kSmallFont },
    };

    // What the console's own hardware and storage offer; the editor has none of it.
    const char* const kConsoleOnlyButtons[]
        = { "Brightness", "Preference", "SaveLoad", "Network", "Time", "About", "Dante", "MIDI", "ConsoleLock" };

    // A linear search that gives null for an unknown tag; callers test for that before they read
    // the row.
    const MenuButton* buttonOfTag(int32_t tag)
    {
        for (const MenuButton& button : kButtons) {
            if (button.tag == tag)
                return &button;
        }
        return nullptr;
    }

    // The state list is left empty because paintButton draws the icon and caption of these buttons
    // itself.
    UIWidgets::PAButtonProperty menuButtonBlock(const MenuButton& button)
    {
        return UIWidgets::PAButtonProperty { 2, false, button.text, 0x84, 0, {}, 0 };
    }

    // Unlike the menu buttons, this one carries two states, keyed by the values 0 and 1, each with
    // its own text colour and pair of background images: grey text for 0, white text on red for 1.
    UIWidgets::PAButtonProperty phantomBlock(const MenuButton& button)
    {
        return UIWidgets::PAButtonProperty { 0, true, button.text, 0x84, 2,
            { { KVariant(int32_t { 0 }), kPhantomFont, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                  ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" },
                { KVariant(int32_t { 1 }), kPhantomFont, "white", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                    ":/Common/Button/bt_red", ":/Common/Button/bt_red_handled" } },
            0 };
    }

    // Built once from the button table: one record per button, then the end record.
    const ZephraWidgetRecord* layoutTable()
    {
        // The records below keep pointers into this vector, so it has to be static and must not
        // grow or change once built; a reallocation would leave those pointers dangling.
        static const std::vector<UIWidgets::PAButtonProperty> blocks = [] {
            std::vector<UIWidgets::PAButtonProperty> made;
            for (const MenuButton& button : kButtons)
                made.push_back(
                    button.tag == View_SettingMenu::kPhantomMasterTag ? phantomBlock(button) : menuButtonBlock(button));
            return made;
        }();
        static const std::vector<ZephraWidgetRecord> table = [] {
            std::vector<ZephraWidgetRecord> made;
            size_t index = 0;
            for (const MenuButton& button : kButtons) {
                const char* parameter
                    = button.tag == View_SettingMenu::kPhantomMasterTag ? "/Setup/PhantomMaster:0/On:0" : nullptr;
                // The index advances once per row in the same order as the loop that filled the
                // blocks, so record n points at block n. Skipping a row in only one of the two
                // loops would shift every later button to the wrong properties.
                made.push_back({ ZephraWidgetFactory::TypeButton, button.name, button.tag, button.x, button.y,
                    button.width, button.height, parameter, nullptr, nullptr, 1, 0, 0, nullptr, nullptr,
                    &blocks[index++], nullptr });
            }
            // An empty record marks the end of the table, as only a bare pointer without a length
            // is returned.
            made.push_back(ZephraWidgetRecord {});
            return made;
        }();
        return table.data();
    }

    bool isEditor()
    {
        return ZephraProductInfo::getInstance().getApplicationType() == kEditorApplication;
    }
} // namespace

View_SettingMenu::View_SettingMenu(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingMenu"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Must follow the build, since it connects the child buttons that the factory has just made.
    wireButtons();
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_setup"));
    // Binds slot 0, which modelValueChanged and mouseConsoleLock both rely on.
    setParameterName(QString::fromLatin1(kCurrentUser), 0, false);
}

// Chooses the handlers by tag: phantom gets only a mouse handler, console lock a mouse and a paint
// handler, and all others the released signal plus the paint handler.
void View_SettingMenu::wireButtons()
{
    const bool danteShown
        = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType) == kDanteMixerType;
    // The null name matches children of any name, and the search stays with direct children, so
    // buttons nested deeper are not wired.
    for (UIWidgets::PAButton* button : findChildren<UIWidgets::PAButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int32_t tag = button->tag();
        if (tag < kFirstTag || tag > kLastTag)
            continue;
        if (tag == kPhantomMasterTag) {
            connect(button, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingMenu::mousePhantomMaster);
        } else if (tag == kConsoleLockTag) {
            connect(button, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingMenu::mouseConsoleLock);
            connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingMenu::paintButton);
        } else {
            connect(button, &UIWidgets::PAButton::released, this, &View_SettingMenu::pressButton);
            connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingMenu::paintButton);
        }
        // The button is wired first and then hidden, so it still exists and can be found by name
        // on mixers of another type.
        if (tag == kDanteTag && !danteShown)
            button->hide();
    }
}

// Returns an empty string both for an unknown tag and for a row without a view; pressButton takes
// either as nothing to open.
QString View_SettingMenu::viewOfTag(int32_t tag)
{
    const MenuButton* button = buttonOfTag(tag);
    return button != nullptr && button->view != nullptr ? QString::fromLatin1(button->view) : QString();
}

QString View_SettingMenu::iconOfTag(int32_t tag)
{
    const MenuButton* button = buttonOfTag(tag);
    return button != nullptr && button->icon != nullptr ? QString::fromLatin1(button->icon) : QString();
}

void View_SettingMenu::paintEvent(QPaintEvent* event)
{
    // The base class paints first and has returned before the painter is created, so the
    // background lands on top of its output and two painters are never active on this widget at
    // once.
    View_AbstractService::paintEvent(event);
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 50), QStringLiteral(":/Setting/Background/stt_bg_systemsetup"));
}

int32_t View_SettingMenu::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    // A change of the current user can grant or remove the right to set the time, so the button is
    // checked again at once.
    if (slot == 0)
        refreshTimeButton();
    return UIWidgets::kResultOk;
}

int32_t View_SettingMenu::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    // The base class opens first, and its result is returned unchanged whether or not buttons are
    // disabled afterwards.
    const int32_t result = View_AbstractSetting::eventOpen(rect, properties);
    if (isEditor())
        disableEditorButtons();
    return result;
}

void View_SettingMenu::disableEditorButtons()
{
    for (const char* name : kConsoleOnlyButtons) {
        // A name without a matching child is passed over. The buttons stay visible but faded,
        // because paintButton lowers the opacity of disabled ones.
        if (auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            button->setEnabled(false);
    }
}

int32_t View_SettingMenu::eventRefresh()
{
    refreshTimeButton();
    return UIWidgets::kResultOk;
}

void View_SettingMenu::refreshTimeButton()
{
    // In the editor the Time button was disabled on opening; without this return a user change or
    // a refresh could enable it again.
    if (isEditor())
        return;
    if (auto* time = findChild<UIWidgets::PAButton*>(QStringLiteral("Time"), Qt::FindDirectChildrenOnly))
        time->setEnabled(ZephraUserLevelFacade().isPermitted(kTimeRight, 0));
}

int32_t View_SettingMenu::title(QString& text) const
{
    text = QStringLiteral("SETUP");
    return UIWidgets::kResultOk;
}

// Takes the focus away instead of giving it to a button, and fails without touching it when this
// view is not on top.
int32_t View_SettingMenu::setDefaultFocus()
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    return UIWidgets::kResultOk;
}

void View_SettingMenu::paintButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    const MenuButton* entry = button != nullptr ? buttonOfTag(button->tag()) : nullptr;
    if (entry == nullptr || entry->icon == nullptr)
        return;
    QString icon = QString::fromLatin1(entry->icon);
    // The pressed picture shares the base name, so ":/Setting/Setup/icon_log" becomes
    // ":/Setting/Setup/icon_log_handled" while the button is held.
    if (button->isHandled())
        icon += QStringLiteral("_handled");
    QPainter painter(button);
    painter.setOpacity(button->isEnabled() ? 1.0 : kDisabledOpacity);
    const QSize iconSize = UIWidgets::imageSize(icon);
    // Centres the icon horizontally: an icon 40 wide on a button 106 wide starts at x = 33. The
    // caption box then begins right below it, at y = 50 if the icon is also 40 high.
    UIWidgets::paintImage(painter, QPoint((button->width() - iconSize.width()) / 2, kIconTop), icon);
    QRect captionBox = button->rect();
    captionBox.setTop(iconSize.height() + kIconTop);
    UIWidgets::paintText(painter, captionBox, button->text(), static_cast<uint32_t>(entry->font),
        QColor(kCaptionColour), Qt::AlignHCenter | Qt::AlignTop, kLineSpacing, nullptr, false);
}

void View_SettingMenu::pressButton(UIWidgets::PAButton* pButton)
{
    const QString view = pButton != nullptr ? viewOfTag(pButton->tag()) : QString();
    if (view.isEmpty())
        return;
    // Hands over this view's object name, which the constructor set, along with the target view.
    guiSystem().openView(view, { { QStringLiteral("_RightButton"), objectName() } }, true);
}

// Changes no phantom state itself; it only opens the confirmation view. The right is checked on
// each release, so it follows the user who is current at that moment, and a refusal shows a
// warning instead.
void View_SettingMenu::mousePhantomMaster(UIWidgets::PAWidget& widget, QMouseEvent& event, bool&)
{
    if (widget.tag() != kPhantomMasterTag || event.type() != QEvent::MouseButtonRelease)
        return;
    if (!ZephraUserLevelFacade().isPermitted(kPhantomRight, 0)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    guiSystem().openView(QStringLiteral("View_ConfirmPhantomMaster"), QVariantMap(), true);
}

// Acts on release only, so one click opens one view. An account with a password leads to the
// keyboard view in lock mode, any other to the plain lock view.
void View_SettingMenu::mouseConsoleLock(UIWidgets::PAWidget&, QMouseEvent& event, bool&)
{
    if (event.type() != QEvent::MouseButtonRelease)
        return;
    const int32_t account = parameterInt(0);
    // The password is only tested for emptiness; it never leaves this scope.
    bool hasPassword = false;
    {
        ModelFramework::TempModelData password;
        // A failed binding, a missing model, a value that is not a string and an empty string all
        // leave hasPassword false, and so lead to View_Lock.
        if (bindTempModelData(password, QString::fromLatin1(kPassword).arg(account)) == UIWidgets::kResultOk
            && password.get() != nullptr) {
            const KVariant value = password.getValue(0, nullptr, nullptr);
            const char* text = value.getType() == KVariant::TypeString ? value.getString() : nullptr;
            hasPassword = text != nullptr && *text != '\0';
        }
    }
    if (hasPassword) {
        guiSystem().openView(QStringLiteral("View_KeyboardAuthorization"),
            { { QStringLiteral("_UserAccountIndex"), static_cast<uint32_t>(account) },
                { QStringLiteral("_Mode"), kConsoleLockMode } },
            true);
        return;
    }
    guiSystem().openView(QStringLiteral("View_Lock"), QVariantMap(), true);
}

} // namespace ZEPHRA
