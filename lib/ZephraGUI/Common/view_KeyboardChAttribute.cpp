/*
 * Edits the name, category, icon and color of the selected channel, on a page with a fixed top
 * strip and one panel at a time below it: icon list, color buttons or soft keyboard.
 * takeSelectedChannel() reads the selection from the model into m_channel and rebinds the
 * parameters, and evaluateParameterAddress() then puts that channel into the "#SEL_CH" addresses.
 * User input is written to the model slots, and modelValueChanged() carries model changes back to
 * the widgets. showPanel() switches the panels and keeps m_currentPanel and m_panelMode in step.
 * The constructor builds the widgets once, and each eventOpen() starts again on the icon panel.
 */
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute_p.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QPainter>

#include <cstring>

#include <algorithm>

namespace ZEPHRA {

namespace {
    using namespace ChAttribute;
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PAButtonStateProperty;
    using UIWidgets::PALabelProperty;
    using CF = ZephraWidgetFactory;

    // Serves as the view's object name and as the name closePage() passes to closeView().
    const QString kViewName = QStringLiteral("View_KeyboardChAttribute");
    const QString kLayerName = QStringLiteral("LayerIncoming");
    // Stands for the selected channel in the addresses below; evaluateParameterAddress() replaces
    // it with the channel's address name.
    const QString kChannelToken = QStringLiteral("#SEL_CH");

    struct SlotName {
        uint32_t slot;
        const char* name;
    };
    // Bound in this order.
    constexpr SlotName kSlotNames[]
        = { { kSelectedSlot, "/ConsoleSetup/Common:0/SelectedCH:0" }, { kCategorySlot, "#SEL_CH/Label:0/Category:0" },
              { kNameSlot, "#SEL_CH/Label:0/Name:0" }, { kColorSlot, "#SEL_CH/Label:0/Color:0" },
              { kIconSlot, "#SEL_CH/Label:0/Icon:0" }, { kBankSlot, "/ConsoleSetup/FaderBank:0/SelectedBank:0" },
              { kUserSlot, "/StaticSetup/UserAccount/CurrentUserIndex" } };

    constexpr int32_t kDecTag = 102;
    constexpr int32_t kIncTag = 103;
    // releasedModeButton() subtracts this tag to get the panel mode, so 104 gives mode 0 and 105
    // gives mode 1. Changing either tag changes which panel its button opens.
    constexpr int32_t kIconModeTag = 104;
    constexpr int32_t kColorModeTag = 105;
    // modelValueChanged() closes the page when the selected bank takes this value.
    constexpr int32_t kClosingBank = 6;
    constexpr int32_t kNameRightClass = 0;
    constexpr int32_t kNameFont = 13;
    const QRect kNameBoxRect(30, 85, 200, 48);
    // Identities of a numbered kind fit six bits: stepping past every one of them means no
    // channel but monitors is left.
    constexpr int32_t kMaxSteps = ZephraChInfo::kKindCount * 64;

    constexpr int32_t kMenuWidth = 200;
    constexpr int32_t kMenuFont = 13;
    constexpr int32_t kMenuTag = 210;
    // Taken off the nozzle's offset in createCategoryPopup().
    constexpr int32_t kNozzleAbove = 30;
    const QPoint kStepImageAt(22, 33);

    // A button its view paints.
    PAButtonProperty paintedButton(int32_t mode)
    {
        // Both states come without images or background, so what is seen is drawn by the
        // delegatePaintEvent handlers connected in buildTopPanel().
        return PAButtonProperty { mode, false, "", 0, 1,
            { PAButtonStateProperty {
                  zero(), 0, "white", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr },
                {} },
            0 };
    }

    // The records point to the property blocks and to the child list, so all of them are static
    // and outlive the call. No count is passed along: the empty record at the end of each list
    // marks where it stops.
    const ZephraWidgetRecord* topPanelTable()
    {
        static const PABaseProperty panel { zero(), UIWidgets::BackgroundNone, nullptr };
        static const PABaseProperty area { zero(), UIWidgets::BackgroundImage,
            ":/ChView/Attribute/chname_common_area_bg" };
        static const Widget_ChNamePlateProperty plate { 0, 0, 1, 0, 0, 0, ":/Common/ChNamePlate/cnp_normal", 0 };
        static const PAButtonProperty push = paintedButton(0);
        static const PAButtonProperty mode = paintedButton(0);
        static const ZephraWidgetRecord children[] = {
            record(CF::TypeBase, "attribute_base", 0, QRect(0, 2, 800, 178), true, false, &area),
            record(CF::ConsoleChNamePlate, "attribute_chnameplate", 101, QRect(355, 57, 88, 78), false, false, &plate),
            record(CF::TypeButton, "attribute_ch_dec", kDecTag, QRect(318, 105, 75, 75), true, false, &push),
            record(CF::TypeButton, "attribute_ch_inc", kIncTag, QRect(408, 105, 75, 75), true, false, &push),
            record(
                CF::TypeButton, "attribute_button_sel_icon", kIconModeTag, QRect(562, 50, 58, 62), true, true, &mode),
            record(
                CF::TypeButton, "attribute_button_sel_color", kColorModeTag, QRect(640, 96, 58, 62), true, true, &mode),
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord table[] = {
            record(CF::TypeBase, "BASE_TOP", 100, QRect(0, 0, 800, kTopHeight), false, false, &panel, children),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // One color button. The tag is the link to channelColorTable(): buildColorPanel() uses it to
    // find the button that gets a row's value, and paintColorViewEvent() uses it to find the
    // button that is on.
    struct ColorButton {
        const char* name;
        int32_t tag;
        QPoint at;
        const char* caption;
        const char* face;
        const char* focusedFace;
        const char* textColor;
    };
    // Listed in screen order, so the tags do not run in sequence. Five buttons stand at y 69 and
    // four at y 136. Neighbors are 138 pixels apart (78, 216, 354), which leaves gaps of 38
    // between faces 100 wide, and the lower row is shifted by half a step, 69 pixels (78 to 147).
    constexpr ColorButton kColorButtons[] = {
        { "attribute_button_color_1", 305, { 78, 69 }, "Purple", ":/ChView/Attribute/chcolor_bt_purple",
            ":/ChView/Attribute/chcolor_bt_purple_focused", "white" },
        { "attribute_button_color_2", 304, { 216, 69 }, "Magenta", ":/ChView/Attribute/chcolor_bt_pink",
            ":/ChView/Attribute/chcolor_bt_pink_focused", "white" },
        { "attribute_button_color_3", 306, { 354, 69 }, "Red", ":/ChView/Attribute/chcolor_bt_red",
            ":/ChView/Attribute/chcolor_bt_red_focused", "white" },
        { "attribute_button_color_4", 303, { 492, 69 }, "Orange", ":/ChView/Attribute/chcolor_bt_orange",
            ":/ChView/Attribute/chcolor_bt_orange_focused", "white" },
        { "attribute_button_color_5", 308, { 630, 69 }, "Yellow", ":/ChView/Attribute/chcolor_bt_yellow",
            ":/ChView/Attribute/chcolor_bt_yellow_focused", "black" },
        { "attribute_button_color_6", 301, { 147, 136 }, "Blue", ":/ChView/Attribute/chcolor_bt_blue",
            ":/ChView/Attribute/chcolor_bt_blue_focused", "white" },
        { "attribute_button_color_7", 307, { 285, 136 }, "Cyan", ":/ChView/Attribute/chcolor_bt_cyan",
            ":/ChView/Attribute/chcolor_bt_cyan_focused", "white" },
        { "attribute_button_color_8", 302, { 423, 136 }, "Green", ":/ChView/Attribute/chcolor_bt_green",
            ":/ChView/Attribute/chcolor_bt_green_focused", "white" },
        { "attribute_button_color_9", 309, { 561, 136 }, "", ":/ChView/Attribute/chcolor_bt_off",
            ":/ChView/Attribute/chcolor_bt_off_focused", "white" },
    };
    constexpr size_t kColorCount = std::size(kColorButtons);
    constexpr int32_t kColorFont = 12;

    const ZephraWidgetRecord* colorPanelTable()
    {
        static const PABaseProperty panel { zero(), UIWidgets::BackgroundNone, nullptr };
        // Filled once, on the first call, and static because the records below keep pointers into
        // this array.
        static const auto blocks = [] {
            std::array<PAButtonProperty, kColorCount> result {};
            for (size_t i = 0; i < kColorCount; ++i) {
                const ColorButton& button = kColorButtons[i];
                const PAButtonStateProperty face { KVariant(static_cast<int32_t>(-1)), kColorFont, button.textColor,
                    nullptr, nullptr, UIWidgets::BackgroundImage, button.face, button.focusedFace };
                // Both states get the same face, so being on does not change the button's own
                // look; paintColorViewEvent() marks it with a bar instead.
                result[i] = PAButtonProperty { 3, true, button.caption, Qt::AlignCenter, 2, { face, face }, 0 };
            }
            return result;
        }();
        static const auto children = [] {
            // One element more than there are buttons: the last stays empty and ends the list.
            std::array<ZephraWidgetRecord, kColorCount + 1> result {};
            for (size_t i = 0; i < kColorCount; ++i) {
                const ColorButton& button = kColorButtons[i];
                // All nine buttons share the channel's color address. They differ in the value
                // that buildColorPanel() gives to state 1.
                result[i] = record(CF::TypeButton, button.name, button.tag, QRect(button.at, QSize(100, 42)), true,
                    false, &blocks[i], nullptr, "#SEL_CH/Label:0/Color:0");
            }
            return result;
        }();
        static const ZephraWidgetRecord table[] = {
            record(
                CF::TypeBase, "BASE_COLOR", 300, QRect(0, kTopHeight, 800, 256), false, false, &panel, children.data()),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Draws one of two images by the button's handled flag.
    void paintByHandled(QPainter& painter, const UIWidgets::PAWidget& button, const char* whenHandled,
        const char* otherwise, const QPoint& at)
    {
        UIWidgets::paintImage(painter, at, QString::fromLatin1(button.isHandled() ? whenHandled : otherwise));
    }
} // namespace

View_KeyboardChAttribute::View_KeyboardChAttribute(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
{
    setObjectName(kViewName);
    setTitle(QStringLiteral(":/ChView/Attribute/stt_ttl_chname_title"));
    setButtonMode(kCloseOnly);
    // The addresses with "#SEL_CH" depend on m_channel, so takeSelectedChannel() has the
    // parameters bound again for each channel it accepts.
    for (const SlotName& slot : kSlotNames)
        (void)setParameterName(QString::fromLatin1(slot.name), slot.slot, true);
    buildTopPanel();
    buildIconPanel();
    buildColorPanel();
    buildKeyboard();
    // The panels cover the title strip and the corner buttons built by the base.
    if (auto* title = findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"), Qt::FindDirectChildrenOnly))
        title->raise();
    showButtons();
}

View_KeyboardChAttribute::~View_KeyboardChAttribute()
{
    // The popup is a child of this view. Deleting it here removes it from the child list before
    // the base destructor deletes the remaining children; with no popup the pointer is null and
    // nothing happens.
    delete m_categoryPopup.data();
}

void View_KeyboardChAttribute::buildTopPanel()
{
    ZephraWidgetFactory factory;
    if (factory.build(this, topPanelTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_topPanel = findChild<UIWidgets::PABase*>(QStringLiteral("BASE_TOP"));
    m_namePlate = findChild<Widget_ChNamePlate*>(QStringLiteral("attribute_chnameplate"));
    auto* dec = findChild<UIWidgets::PAButton*>(QStringLiteral("attribute_ch_dec"));
    auto* inc = findChild<UIWidgets::PAButton*>(QStringLiteral("attribute_ch_inc"));
    m_iconModeButton = findChild<UIWidgets::PAButton*>(QStringLiteral("attribute_button_sel_icon"));
    m_colorModeButton = findChild<UIWidgets::PAButton*>(QStringLiteral("attribute_button_sel_color"));
    // Without one of these widgets the method ends before the name box is created, which is why
    // later methods test m_nameBox for null. The name plate is not required here;
    // takeSelectedChannel() tests it where it is used.
    if (m_topPanel == nullptr || dec == nullptr || inc == nullptr || m_iconModeButton == nullptr
        || m_colorModeButton == nullptr) {
        K_DBGBRK();
        return;
    }
    // The table lays the strip out 800 wide; here it takes the view's real width and keeps its
    // height.
    m_topPanel->resize(width(), m_topPanel->height());
    // Both buttons share their slots, which tell them apart by tag.
    for (UIWidgets::PAButton* step : { dec, inc }) {
        connect(step, &UIWidgets::PAButton::released, this, &View_KeyboardChAttribute::releasedChIncDecButton);
        connect(
            step, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_KeyboardChAttribute::paintChInDecButtonEvent);
    }
    connect(m_iconModeButton, &UIWidgets::PAWidget::delegatePaintEvent, this,
        &View_KeyboardChAttribute::paintSelIconButton);
    connect(m_colorModeButton, &UIWidgets::PAWidget::delegatePaintEvent, this,
        &View_KeyboardChAttribute::paintSelColorButton);
    for (UIWidgets::PAButton* mode : { m_iconModeButton, m_colorModeButton })
        connect(mode, &UIWidgets::PAButton::released, this, &View_KeyboardChAttribute::releasedModeButton);

    // A child of the view, not of the top panel, so kNameBoxRect is in view coordinates.
    m_nameBox = new Widget_LineEdit(this, kNameBoxRect, kNameFont, true);
    m_nameBox->setObjectName(QStringLiteral("attribute_name"));
    m_nameBox->setMaxLength(kNameLength);
    // Names may be typed through the computer's input methods in the editor.
    if (ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor
        && m_nameBox->setInputMethodEnabled(true) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Focus on the name box opens the keyboard panel, so no separate mode button is needed for it.
    connect(m_nameBox, &Widget_LineEdit::focusIn, this, &View_KeyboardChAttribute::forcusInLineEdit);
    connect(m_nameBox, &Widget_LineEdit::textChanged, this, &View_KeyboardChAttribute::textChangedEvent);
}

void View_KeyboardChAttribute::buildColorPanel()
{
    ZephraWidgetFactory factory;
    if (factory.build(this, colorPanelTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_colorPanel = findChild<UIWidgets::PABase*>(QStringLiteral("BASE_COLOR"));
    if (m_colorPanel == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(
        m_colorPanel, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_KeyboardChAttribute::paintColorViewEvent);
    // Panels start hidden; showPanel() shows the one that is wanted.
    m_colorPanel->hide();
    // Gives each button the color text that belongs to its state 1. Rows and buttons are matched
    // by tag, not by position, and a row without a button is passed over. The length excludes the
    // terminating zero.
    for (const ChannelColorRow& row : channelColorTable()) {
        auto* button = qobject_cast<UIWidgets::PAButton*>(m_colorPanel->findChildByTag(row.tag, -1));
        if (button == nullptr)
            continue;
        button->setStateValue(1, KVariant(row.value, static_cast<uint32_t>(std::strlen(row.value))));
    }
}

void View_KeyboardChAttribute::buildKeyboard()
{
    m_keyboard = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kFullLayout);
    m_keyboard->move(0, kTopHeight);
    // Names are stored at every keystroke: nothing to confirm.
    if (m_keyboard->setKeyEnabled(Qt::Key_Enter, false) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_keyboard->hide();
    m_wiring.attachKeyboard(*m_keyboard, false);
}

// Gives null for an unknown mode and also for a panel that could not be built. showPanel() then
// returns at once and leaves the current panel in place.
QWidget* View_KeyboardChAttribute::panelOf(uint8_t mode) const
{
    switch (mode) {
    case kIconPanel:
        return m_iconPanel;
    case kColorPanel:
        return m_colorPanel;
    case kKeyboardPanel:
        return m_keyboard;
    default:
        return nullptr;
    }
}

// Swaps the lower panel: the old one is hidden, the new one is filled, sized and shown, and then
// the focus moves. With keepFocus false, setDefaultFocus() has the last word on the focus.
void View_KeyboardChAttribute::showPanel(uint8_t mode, bool keepFocus)
{
    QWidget* panel = panelOf(mode);
    if (panel == nullptr)
        return;
    if (m_currentPanel != nullptr)
        m_currentPanel->hide();
    m_currentPanel = panel;
    if (mode == kIconPanel) {
        if (m_iconTable != nullptr)
            m_iconTable->show();
        // Brings the icon panel up to date before it appears. The category is updated without
        // scrolling, so opening the panel does not move the list.
        updateSampleNames();
        updateCategory(false);
    }
    // The name box counts as being edited only while the keyboard is up.
    if (m_nameBox != nullptr)
        m_nameBox->editActive = mode == kKeyboardPanel;
    // The panel takes everything below the top strip; resizing is skipped when the size already
    // fits.
    const QSize size(width(), height() - kTopHeight);
    if (panel->size() != size)
        panel->resize(size);
    panel->show();
    // Must be set before the focus moves. Focus on the name box runs forcusInLineEdit(), which
    // calls showPanel() again unless the mode already reads kKeyboardPanel. setDefaultFocus() and
    // the painting of the mode buttons read it too.
    m_panelMode = mode;
    // In icon mode the list holds the focus, so that the wheel and the encoder scroll it.
    QWidget* iconFocus = m_iconTable != nullptr ? static_cast<QWidget*>(m_iconTable) : m_iconModeButton;
    QWidget* focus = mode == kIconPanel ? iconFocus
        : mode == kColorPanel           ? static_cast<QWidget*>(m_colorModeButton)
                                        : static_cast<QWidget*>(m_nameBox);
    if (focus != nullptr)
        focus->setFocus(Qt::OtherFocusReason);
    // Has an effect in icon mode only; in the other modes the call fails and the focus set above
    // stays.
    if (!keepFocus)
        setDefaultFocus();
    // The faces of the mode buttons depend on m_panelMode, so the strip is repainted after a
    // switch.
    if (m_topPanel != nullptr)
        m_topPanel->update();
}

// Only the icon panel has a default focus, its list. The other modes report failure and leave the
// focus where it is.
int32_t View_KeyboardChAttribute::setDefaultFocus()
{
    if (m_panelMode != kIconPanel)
        return UIWidgets::kResultFailed;
    return setFocusIfTop(m_iconTable);
}

int32_t View_KeyboardChAttribute::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    // The keyboard lives as long as the view, so a shift left on in an earlier opening is cleared
    // here.
    if (m_keyboard != nullptr)
        m_keyboard->setShift(false);
    showPanel(kIconPanel, true);
    return result;
}

// The channel is taken first, so that the name, icons and category read afterwards belong to it. A
// refused channel is ignored here and the previous one stays; closing the page for it is left to
// modelValueChanged().
int32_t View_KeyboardChAttribute::eventRefresh()
{
    const int32_t result = View_AbstractIncoming::eventRefresh();
    (void)takeSelectedChannel();
    updateNameText();
    // The name box is visible in every mode, but the icon panel's contents need work only while
    // shown, since showPanel() updates them on each switch to it.
    if (m_panelMode == kIconPanel) {
        updateSampleNames();
        updateCategory(false);
    }
    scrollToCurrentIcon();
    return result;
}

// Turns "#SEL_CH/Label:0/Name:0" into the channel's address name followed by "/Label:0/Name:0".
// Without the token or a valid channel it returns false and leaves the address untouched.
bool View_KeyboardChAttribute::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (!parameter.contains(kChannelToken) || !m_channel.isValid())
        return false;
    parameter.replace(kChannelToken, QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress)));
    return true;
}

// Fails when the slot has no data, the channel is invalid or it is a monitor channel. In these
// cases m_channel, the name plate and the bindings keep the previous channel.
int32_t View_KeyboardChAttribute::takeSelectedChannel()
{
    ModelFramework::IModelData* selected = modelData(kSelectedSlot);
    if (selected == nullptr)
        return UIWidgets::kResultFailed;
    const ZephraChInfo channel(static_cast<uint32_t>(selected->getValue(0, nullptr, nullptr).getInteger()));
    if (!channel.isValid() || channel.getKind() == ZephraChInfo::kMonitor)
        return UIWidgets::kResultFailed;
    if (m_namePlate != nullptr)
        m_namePlate->setChInfo(channel);
    // Must come before rebindParameters(), because evaluateParameterAddress() builds the new
    // addresses from m_channel.
    m_channel = channel;
    return rebindParameters(true);
}

void View_KeyboardChAttribute::closePage()
{
    (void)guiSystem().closeView(kLayerName, kViewName, true);
}

// The base handles the change first, and its result is returned whatever the slot's own handling
// does.
int32_t View_KeyboardChAttribute::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractIncoming::modelValueChanged(slot, modelData);
    switch (slot) {
    case kSelectedSlot:
        // The new selection cannot be edited here, so the page closes instead of going on showing
        // the previous channel.
        if (takeSelectedChannel() != UIWidgets::kResultOk) {
            closePage();
            break;
        }
        // An open popup lists the categories of the previous channel, and the table depends on the
        // channel, so it is dropped before the refresh.
        delete m_categoryPopup.data();
        (void)refresh();
        break;
    case kCategorySlot:
        // A changed category scrolls the icon list to its group, unlike a plain refresh, which
        // passes false.
        updateCategory(true);
        break;
    case kNameSlot:
        updateNameText();
        break;
    case kColorSlot:
        // Repainting moves the bar to the button that is now on.
        if (m_colorPanel != nullptr)
            m_colorPanel->update();
        break;
    case kIconSlot:
        updateSampleNames();
        break;
    case kBankSlot:
        if (parameterValue(kBankSlot).getInteger() == kClosingBank)
            closeView();
        break;
    default:
        break;
    }
    return result;
}

// Gives an empty string when the slot has no data or its value is not text, so callers can compare
// the result without checking first. Text is read as UTF-8.
QString View_KeyboardChAttribute::slotText(uint32_t slot) const
{
    if (modelData(slot) == nullptr)
        return QString();
    bool isText = false;
    const KVariant value = parameterValue(slot);
    const char* text = value.getString(&isText);
    return isText && text != nullptr ? QString::fromUtf8(text) : QString();
}

int32_t View_KeyboardChAttribute::writeText(const QString& text, uint32_t slot, bool utf8)
{
    // The size counts bytes, not characters: "é" is two bytes in UTF-8 and one in Latin-1.
    // Characters outside Latin-1 are lost when utf8 is false.
    const QByteArray bytes = utf8 ? text.toUtf8() : text.toLatin1();
    return setParameterValue(KVariant(bytes.constData(), static_cast<uint32_t>(bytes.size())), slot);
}

void View_KeyboardChAttribute::updateNameText()
{
    if (m_nameBox == nullptr)
        return;
    const QString name = slotText(kNameSlot);
    // Stops the echo of typing: a keystroke is stored, the model reports the name slot, and the
    // box already holds that text. Setting it again could also move the cursor.
    if (m_nameBox->text() == name)
        return;
    // setText() raises textChanged while the flag is set, which lets textChangedEvent() tell the
    // model's name from typed text. The flag has to be cleared right after, or typing would skip
    // the permission check.
    m_updatingName = true;
    m_nameBox->setText(name);
    m_updatingName = false;
}

void View_KeyboardChAttribute::textChangedEvent(const QString& text)
{
    if (m_updatingName) {
        // The model's own name: writing it back changes nothing.
        (void)writeText(text, kNameSlot, true);
        return;
    }
    // Checked at every change, not once at opening, so a change of user or channel takes effect at
    // the next keystroke. On refusal updateNameText() puts the stored name back; that change
    // arrives with m_updatingName set and so raises no second warning.
    if (!ZephraUserLevelFacade().isChPermitted(m_channel, kNameRightClass)) {
        showWarning("WMID_PERMISSION_DENIED");
        updateNameText();
        return;
    }
    (void)writeText(text, kNameSlot, true);
}

void View_KeyboardChAttribute::forcusInLineEdit(Widget_LineEdit*)
{
    // Ends the loop with showPanel(), which itself gives the name box the focus and so leads back
    // here.
    if (m_panelMode == kKeyboardPanel)
        return;
    showPanel(kKeyboardPanel, false);
    update();
}

void View_KeyboardChAttribute::releasedModeButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    const int32_t tag = pButton->tag();
    // The range of tags is checked before the subtraction below, so the cast to an unsigned byte
    // cannot wrap.
    if (tag != kIconModeTag && tag != kColorModeTag)
        return;
    const auto mode = static_cast<uint8_t>(tag - kIconModeTag);
    // Pressing the button of the panel already shown changes nothing.
    if (mode == m_panelMode)
        return;
    showPanel(mode, false);
    update();
}

void View_KeyboardChAttribute::releasedChIncDecButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr || (pButton->tag() != kDecTag && pButton->tag() != kIncTag))
        return;
    // Steps a copy. m_channel changes only when the model reports the new selection and
    // takeSelectedChannel() accepts it.
    ZephraChInfo channel = m_channel;
    if (!channel.isValid())
        return;
    const bool back = pButton->tag() == kDecTag;
    // Monitor channels are skipped; the steps are bounded so that a console of monitors only
    // cannot loop.
    int32_t steps = 0;
    do {
        // A negative result means there is no further channel in that direction, and the selection
        // stays as it was. A failed step is not counted. The bound allows kMaxSteps steps; one
        // more returns without writing.
        if ((back ? channel.decrement() : channel.increment()) < 0 || ++steps > kMaxSteps)
            return;
    } while (channel.getKind() == ZephraChInfo::kMonitor);
    (void)setParameterValue(KVariant(channel.toId()), kSelectedSlot);
}

// ---- Category -------------------------------------------------------------------------------

void View_KeyboardChAttribute::updateCategory(bool scroll)
{
    const TableView<ChannelCategoryRow> rows = channelCategoryTable(m_channel);
    const QString stored = slotText(kCategorySlot);
    const ChannelCategoryRow* found = std::find_if(
        rows.begin(), rows.end(), [&stored](const ChannelCategoryRow& row) { return stored == row.name; });
    // A stored category that is empty or not in this channel's table shows the first row, with
    // group code 0. The stored value itself is not changed. This needs a table with at least one
    // row.
    const ChannelCategoryRow& shown = found != rows.end() ? *found : rows.rows[0];
    const int32_t code = found != rows.end() ? found->code : 0;
    // Done before the button is tested, so the list scrolls even without a category button.
    if (scroll)
        scrollToGroup(code);
    if (m_categoryButton == nullptr)
        return;
    m_categoryButton->setText(QString::fromLatin1(shown.name));
    // Channels of kind kFxReturn show their category but cannot choose another.
    m_categoryButton->setEnabled(m_channel.getKind() != ZephraChInfo::kFxReturn);
}

// Builds the popup hidden, beside the category button, with the rows for the current channel.
// Returns null when the category slot has no data or a widget it is placed by does not exist.
Widget_PopupMenu* View_KeyboardChAttribute::createCategoryPopup()
{
    if (modelData(kCategorySlot) == nullptr || m_categoryButton == nullptr || m_iconPanel == nullptr)
        return nullptr;
    const TableView<ChannelCategoryRow> rows = channelCategoryTable(m_channel);
    const QString stored = slotText(kCategorySlot);
    QStringList items;
    int32_t selected = -1;
    for (const ChannelCategoryRow& row : rows) {
        // The size is read before the row is added, so it equals the row's index: a match in the
        // third row gives 2. The first match wins.
        if (selected < 0 && stored == row.name)
            selected = items.size();
        items << QString::fromLatin1(row.name);
    }
    const int32_t popupHeight = Widget_PopupMenu::popupHeight(static_cast<int32_t>(rows.count));
    // right() is the button's last pixel column, so adding 1 puts the popup directly beside it.
    // The panel's x turns the button's position into view coordinates.
    const int32_t x = m_iconPanel->x() + m_categoryButton->geometry().right() + 1;
    const int32_t y = height() / 2 - popupHeight / 2;
    // With no match the index is -1 and becomes 0, the same row that updateCategory() shows on the
    // button.
    auto* popup
        = new Widget_PopupMenu(this, QRect(x, y, kMenuWidth, popupHeight), items, std::max(selected, 0), kMenuFont);
    popup->setTag(kMenuTag);
    const int32_t buttonCentre = m_iconPanel->y() + m_categoryButton->geometry().center().y();
    // The popup is centered in the view, so its nozzle has to be moved to point at the button. In
    // a view 480 high with a popup of 200, y is 240 - 100 = 140; a button centered at 250 then
    // gives 250 - 140 - 30 = 80.
    popup->setNozzle(Widget_PopupMenu::NozzleLeft, buttonCentre - y - kNozzleAbove);
    popup->hide();
    return popup;
}

Widget_PopupMenu* View_KeyboardChAttribute::categoryPopup() const
{
    return m_categoryPopup.data();
}

void View_KeyboardChAttribute::releaseButtonPopupCategory(UIWidgets::PAButton*)
{
    // A new popup is built at each press, so that its rows and marked entry match the present
    // channel and stored category.
    delete m_categoryPopup.data();
    m_categoryPopup = createCategoryPopup();
    if (m_categoryPopup.isNull())
        return;
    // Connected before the popup is shown, so that no selection is missed.
    connect(
        m_categoryPopup.data(), &Widget_PopupMenu::selected, this, &View_KeyboardChAttribute::selectPopupMenuCategory);
    m_categoryPopup->popup(true);
}

void View_KeyboardChAttribute::selectPopupMenuCategory(int32_t selectedIndex)
{
    const TableView<ChannelCategoryRow> rows = channelCategoryTable(m_channel);
    // The index is checked against the current channel's table, because it is used to read a row
    // directly.
    if (selectedIndex < 0 || static_cast<size_t>(selectedIndex) >= rows.count)
        return;
    const char* name = rows.rows[selectedIndex].name;
    (void)setParameterValue(KVariant(name, static_cast<uint32_t>(std::strlen(name))), kCategorySlot);
}

// ---- Painting -------------------------------------------------------------------------------

void View_KeyboardChAttribute::paintChInDecButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    QPainter painter(&widget);
    // The plain face while held, the lit one otherwise.
    switch (widget.tag()) {
    case kDecTag:
        paintByHandled(
            painter, widget, ":/ChView/ChView_rew_bt_off", ":/ChView/ChView_rew_bt_off_handled", kStepImageAt);
        break;
    case kIncTag:
        paintByHandled(
            painter, widget, ":/ChView/ChView_fwd_bt_off", ":/ChView/ChView_fwd_bt_off_handled", kStepImageAt);
        break;
    default:
        // Any other widget is not drawn here, and the event is reported as not consumed.
        returnConsumed = false;
        break;
    }
}

// Draws the face shared by both mode buttons: panelShown picks the "on" or "off" image and the
// handled flag its "_handled" form. The nine-patch is fitted to the button's whole area.
void View_KeyboardChAttribute::paintModeButtonFace(
    QPainter& painter, const UIWidgets::PAWidget& button, bool panelShown) const
{
    const char* face = panelShown
        ? (button.isHandled() ? ":/ChView/Attribute/chname_icon_on_handled" : ":/ChView/Attribute/chname_icon_on")
        : (button.isHandled() ? ":/ChView/Attribute/chname_icon_off_handled" : ":/ChView/Attribute/chname_icon_off");
    (void)UIWidgets::paintBackground(painter, button.rect(), UIWidgets::BackgroundNinePatch, QString::fromLatin1(face));
}

void View_KeyboardChAttribute::paintSelColorButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    // The face goes first, because the color's icon is painted over it.
    paintModeButtonFace(painter, widget, m_panelMode == kColorPanel);
    const QString stored = slotText(kColorSlot);
    const TableView<ChannelColorRow> rows = channelColorTable();
    const ChannelColorRow* row = std::find_if(
        rows.begin(), rows.end(), [&stored](const ChannelColorRow& each) { return stored == each.value; });
    // A color that is not in the table leaves the plain face without an icon.
    if (row == rows.end() || modelData(kColorSlot) == nullptr)
        return;
    const QString icon = QString::fromLatin1(row->icon);
    // The focused image is found by name alone, so each icon in the color table needs a partner
    // ending in "_focused".
    UIWidgets::paintImage(painter, QPoint(0, 0), widget.isHandled() ? icon + QStringLiteral("_focused") : icon);
}

// Paints the black ground and the bar under the button that is on. The bar lies outside the
// button's area, so the panel has to draw it.
void View_KeyboardChAttribute::paintColorViewEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), Qt::black);
    for (const ColorButton& each : kColorButtons) {
        auto* button = qobject_cast<UIWidgets::PAButton*>(widget.findChildByTag(each.tag, -1));
        if (button == nullptr || !button->isOn())
            continue;
        // For a button at y 69 and 42 high, bottom() is 110, so the bar starts at 111, just below
        // the face.
        const QRect face = button->geometry();
        (void)UIWidgets::paintHorizontalThreePatchImage(painter,
            QRect(face.left(), face.bottom() + 1, face.width(), kBarHeight), QString::fromLatin1(kFocusBar), kBarEnd,
            kBarEnd);
        // At most one bar is drawn, for the first button in table order that is on.
        break;
    }
}

void View_KeyboardChAttribute::paintBtnCategoryPopupMeunuEvent(UIWidgets::PAWidget&, QPaintEvent&, bool& returnConsumed)
{
    // Nothing is drawn here; reporting the event as not consumed leaves the button to its ordinary
    // painting.
    returnConsumed = false;
}

} // namespace ZEPHRA
