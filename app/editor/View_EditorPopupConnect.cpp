/*
 * Lets the user pick a console from the discovered list or type an address, then starts the link
 * and waits for its outcome. eventOpened sets the input mode, which in list mode fills the table
 * and starts a timer that fills it again. connectToConsole checks the choice, locks the controls
 * through setConnecting and sends the Connect command; the result comes back through eventNotify,
 * which closes the popup or unlocks it and shows an error. m_directIP chooses the input,
 * m_connecting holds the lock, and m_directTarget keeps a typed address until the link is up.
 */
#include "editor/View_EditorPopupConnect.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraKSDPListener.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/util_PasswordDigest.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_LineEditIPAddress.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/ConsoleAddress.h"
#include "editor/EditorConnectInputs.h"
#include "editor/EditorConnectionLayout.h"
#include "editor/IEditorConnectionHost.h"
#include "editor/NetworkInterfaceChoices.h"
#include "editor/Widget_EditorProgressIndicator.h"
#include "editor/Widget_EditorPopupConnectCell.h"
#include "editor/ZephraEditorSetting.h"
#include "klib/Report.h"

#include <QRegExpValidator>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundColour;
    using UIWidgets::BackgroundImage;
    using UIWidgets::BackgroundNinePatch;
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    constexpr int32_t kPanelWidth = 586;
    constexpr int32_t kPanelHeight = 550;
    // Until the main window tells its size.
    const QSize kDefaultWindowSize(1280, 782);
    constexpr int32_t kInputFont = 13;
    // The validator's pattern in wireChildren repeats this 8, so both have to change together.
    constexpr int kPasswordLength = 8;
    constexpr const char* kDirectionParameter = "/StaticSetup/Editor:0/Synchronize:0/Direction:0";
    constexpr const char* kAdapterParameter = "/StaticSetup/Editor:0/Synchronize:0/EthernetAdapter:0";
    constexpr const char* kUnicastParameter = "/StaticSetup/Editor:0/LevelMeter:0/Unicast:0/On:0";
    constexpr const char* kLastDeviceMac = "Editor/Synchronize/LastDeviceMAC";
    // The slot numbers under which the constructor binds the parameters and modelValueChanged
    // tells them apart.
    constexpr uint32_t kDirectionSlot = 0;
    constexpr uint32_t kAdapterSlot = 1;

    KVariant integer(int32_t value)
    {
        return KVariant(value);
    }

    PAButtonProperty pushButton(const char* text, int32_t fontKey)
    {
        return pushButtonBlock(text, fontKey, "#dadada", BackgroundNinePatch, ":/Editor/Mute/mute_bt_off",
            ":/Editor/Mute/mute_bt_off_handled");
    }

    // Both direction buttons are bound to one parameter, and each has its own onValue: 0 for
    // console to PC, 1 for PC to console. A parameter of 1 thus lights the second. The off state's
    // -1 equals neither value. Pressed and released images are the same.
    PAButtonProperty radioButton(int32_t onValue, const char* offImage, const char* onImage)
    {
        return PAButtonProperty { kSelectButtonMode, true, nullptr, kAlignCentred, 2,
            { { integer(-1), 0, "white", nullptr, nullptr, BackgroundImage, offImage, offImage },
                { integer(onValue), 0, "white", nullptr, nullptr, BackgroundImage, onImage, onImage } },
            0 };
    }

    // "Direct IP" passes false for useModel, as its state is set from m_directIP; "Unicast" passes
    // true and is given a parameter path in the table.
    PAButtonProperty toggleButton(const char* text, bool useModel)
    {
        return PAButtonProperty { kToggleButtonMode, useModel, text, kAlignCentred, 2,
            { { integer(0), 6, "#dadada", nullptr, nullptr, BackgroundNinePatch, ":/Common/Button/bt_off",
                  ":/Common/Button/bt_off_handled" },
                { integer(1), 6, "#181818", nullptr, nullptr, BackgroundNinePatch, ":/Common/Button/bt_on",
                    ":/Common/Button/bt_on_handled" } },
            0 };
    }

    PALabelProperty label(int32_t fontKey, const char* colour, int32_t alignment, const char* text)
    {
        return PALabelProperty { false, fontKey, colour, alignment, text, KVariant(), 0, nullptr };
    }

    // Two tables: top holds the panel itself and rows its children, so row positions are relative
    // to the panel and move with it. The rows are given addresses within this object, which
    // popupLayout() therefore keeps as one static instance.
    struct PopupLayout {
        PABaseProperty startBase { KVariant(), BackgroundImage, ":/Editor/SelectMixer/select_mixer_btn_start_bg" };
        PAButtonProperty connect = pushButton("Connect", 7);
        PAButtonProperty cancel = pushButton("Cancel", 6);
        PAButtonProperty consoleToPC = radioButton(
            0, ":/Editor/SelectMixer/selectpz_radio_right_off", ":/Editor/SelectMixer/selectpz_radio_right_on");
        PAButtonProperty pcToConsole = radioButton(
            1, ":/Editor/SelectMixer/selectpz_radio_left_off", ":/Editor/SelectMixer/selectpz_radio_left_on");
        PABaseProperty listArea { KVariant(), BackgroundColour, "lightgray" };
        PABaseProperty title { KVariant(), BackgroundImage, ":/Editor/SelectMixer/selectpz_title" };
        PALabelProperty dataSync = label(8, "#bebebe", kAlignCentred, "Data Sync");
        PALabelProperty interfaceTitle = label(8, "#bebebe", kAlignCentred, "Network Interface");
        PABaseProperty pcIcon { KVariant(), BackgroundImage, ":/Editor/SelectMixer/icon_PC" };
        PALabelProperty password = label(6, "#bebebe", kAlignCentred, "Administrator Password");
        PALabelProperty pc = label(6, "#bebebe", kAlignCentred, "PC");
        PALabelProperty interfaceName = label(8, "white", kAlignLeftCentred, "");
        PAButtonProperty directIP = toggleButton("Direct IP", false);
        PALabelProperty option = label(4, "#bebebe", kAlignCentred, "Option");
        PAButtonProperty unicast = toggleButton("Unicast\nLevel Meter", true);
        // Eighteen widgets and two empty records that close the table; a new widget uses up one of
        // the two, and the last must stay empty.
        ZephraWidgetRecord rows[20];
        ZephraWidgetRecord top[2];

        PopupLayout()
            : rows { layoutRecord(ZephraWidgetFactory::TypeBase, "BaseConnectButton", 245, 490, 99, 36, false, &startBase),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Connect", 247, 490, 95, 36, true, &connect),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Cancel", 100, 490, 92, 36, true, &cancel),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Button_Console_PC", 243, 374, 101, 35, true, &consoleToPC,
                    nullptr, kDirectionParameter),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Button_PC_Console", 243, 427, 101, 35, true, &pcToConsole,
                    nullptr, kDirectionParameter),
                layoutRecord(ZephraWidgetFactory::TypeBase, "ConsoleListAreaBase", 80, 126, 420, 140, true, &listArea),
                layoutRecord(ZephraWidgetFactory::ConsoleScrollBar, "ConsoleScrollBar", 502, 126, 22, 140, true, nullptr),
                layoutRecord(ZephraWidgetFactory::TypeBase, "BaseTitle", 50, 30, 487, 25, false, &title, nullptr, nullptr,
                    true),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelDataSyc", 243, 347, 101, 21, false, &dataSync),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelNetworkIFTitle", 75, 85, 147, 26, false,
                    &interfaceTitle),
                layoutRecord(ZephraWidgetFactory::TypeBase, "MixerIcon", 113, 383, 120, 74, false, nullptr),
                layoutRecord(ZephraWidgetFactory::TypeBase, "PCIcon", 353, 383, 120, 50, false, &pcIcon),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelDataSyc", 132, 287, 185, 20, false, &password),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelPC", 353, 435, 120, 21, false, &pc),
                layoutRecord(ZephraWidgetFactory::ConsoleLabel, "LabelNetworkIFName", 230, 83, 150, 30, false,
                    &interfaceName),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Direct IP", 400, 81, 94, 34, true, &directIP),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelOption", 400, 465, 94, 20, false, &option),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Unicast", 400, 485, 94, 44, true, &unicast, nullptr,
                    kUnicastParameter),
                {}, {} }
            , top { layoutRecord(ZephraWidgetFactory::TypeBase, "PopupBase", 0, 0, kPanelWidth, kPanelHeight, false,
                        nullptr, rows),
                {} }
        {
        }
    };

    const PopupLayout& popupLayout()
    {
        static const PopupLayout layout;
        return layout;
    }

    int32_t askDiscoveryListener(std::vector<KSDPDeviceInfo>& devices)
    {
        return ZephraKSDPListener::getInstance().getServiceList(&devices, ZephraKSDPListener::kServiceType);
    }

    // Returns a reference to the stored source, so setConsoleListSource can replace it for later
    // refreshes. The discovery listener is the default.
    View_EditorPopupConnect::ConsoleListSource& consoleListSource()
    {
        static View_EditorPopupConnect::ConsoleListSource source = askDiscoveryListener;
        return source;
    }

    // The wildcards let one call read or write the whole group of values, here the six bytes of a
    // hardware address.
    MMSFUNC::MMSAddress lastDeviceMacAddress(const MMSFUNC::FieldCollectionForPZ& fields)
    {
        MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, nullptr, kLastDeviceMac);
        address.setAllWildcards();
        return address;
    }

    // Types 5 and 6 share an icon, and an unlisted type gets "icon_None" so that the path still
    // forms.
    const char* mixerIconName(int32_t mixerType)
    {
        switch (mixerType) {
        case 1:
            return "icon_PZ6";
        case 2:
            return "icon_PZ4";
        case 3:
            return "icon_PZ2";
        case 4:
            return "icon_PZRack";
        case 5:
        case 6:
            return "icon_TZ8";
        default:
            return "icon_None";
        }
    }

    int32_t currentMixerType()
    {
        return ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    }
} // namespace

// Gives back the earlier source, so a caller can put it back later. An empty function restores the
// discovery listener instead of leaving a source that can't be called.
View_EditorPopupConnect::ConsoleListSource View_EditorPopupConnect::setConsoleListSource(ConsoleListSource source)
{
    ConsoleListSource previous = consoleListSource();
    consoleListSource() = source ? std::move(source) : ConsoleListSource(askDiscoveryListener);
    return previous;
}

View_EditorPopupConnect::View_EditorPopupConnect(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorAbstractPopup(viewInfo, parent)
{
    setGeometry(QRect(QPoint(0, 0), kDefaultWindowSize));
    setObjectName(QStringLiteral("View_EditorPopupConnect"));
    setParameterName(QString::fromLatin1(kDirectionParameter), kDirectionSlot, false);
    setParameterName(QString::fromLatin1(kAdapterParameter), kAdapterSlot, false);
    ZephraWidgetFactory factory;
    if (factory.build(this, popupLayout().top) < 0)
        K_DBGBRK();
    wireChildren();
}

View_EditorPopupConnect::~View_EditorPopupConnect()
{
    stopTimer(m_listTimer);
    stopTimer(m_busyTimer);
}

// Stores the child widgets and connects their signals. The other methods test these pointers for
// null, since an early return here leaves the later ones unset.
void View_EditorPopupConnect::wireChildren()
{
    // In order; a missing child stops the wiring there.
    m_popupBase = findChild<UIWidgets::PAWidget*>(QStringLiteral("PopupBase"));
    if (m_popupBase == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_popupBase, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_EditorPopupConnect::paintBase);
    auto* cancelButton = m_popupBase->findChild<UIWidgets::PAButton*>(QStringLiteral("Cancel"));
    m_connect = m_popupBase->findChild<UIWidgets::PAButton*>(QStringLiteral("Connect"));
    if (cancelButton == nullptr || m_connect == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(cancelButton, &UIWidgets::PAButton::released, this, &View_EditorPopupConnect::releaseButton);
    connect(m_connect, &UIWidgets::PAButton::released, this, &View_EditorPopupConnect::releaseButton);
    m_listArea = m_popupBase->findChild<UIWidgets::PAWidget*>(QStringLiteral("ConsoleListAreaBase"));
    if (m_listArea == nullptr) {
        K_DBGBRK();
        return;
    }
    // Made by hand, not from the table of records, and placed inside the list area, so hiding that
    // area hides the rows too.
    m_table = new UIWidgets::PATable(m_listArea, UIWidgets::PAScrollArea::kVertical, 0, this);
    m_table->setGeometry(m_listArea->rect());
    m_table->setFocusPolicy(Qt::StrongFocus);
    m_table->setSnapUnit(kCellHeight);
    connect(m_table, &UIWidgets::PATable::changeSelected, this, &View_EditorPopupConnect::changeSelectedEvent);
    connect(m_table, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_EditorPopupConnect::paintBaseList);
    auto* scrollBar = m_popupBase->findChild<Widget_ScrollBar*>(QStringLiteral("ConsoleScrollBar"));
    if (scrollBar == nullptr) {
        K_DBGBRK();
        return;
    }
    m_scrollBar = scrollBar;
    scrollBar->setBuddy(m_table);
    auto* mixerIcon = m_popupBase->findChild<UIWidgets::PAWidget*>(QStringLiteral("MixerIcon"));
    if (mixerIcon == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(mixerIcon, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_EditorPopupConnect::paintMixerIcon);
    m_consoleToPC = m_popupBase->findChild<UIWidgets::PAButton*>(QStringLiteral("Button_Console_PC"));
    m_pcToConsole = m_popupBase->findChild<UIWidgets::PAButton*>(QStringLiteral("Button_PC_Console"));
    if (m_consoleToPC == nullptr || m_pcToConsole == nullptr) {
        K_DBGBRK();
        return;
    }
    // Started by timerEvent when an attempt outlasts the busy delay, and stopped by
    // setConnecting(false).
    m_busy = new Widget_EditorProgressIndicator(m_popupBase);
    m_busy->move(480, 426);
    // Without a CLEAR button: its room is what the eighth character needs.
    m_password = new Widget_LineEdit(m_popupBase, QRect(320, 273, 180, 48), kInputFont, false);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setMaxLength(kPasswordLength);
    m_password->setEchoMode(QLineEdit::Password);
    // Takes letters and digits, eight in full. Fewer count as an unfinished entry, so the text can
    // still be typed one character at a time. The line edit is the parent and deletes the
    // validator.
    m_password->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]{8}")), m_password));
    m_password->editMenuEnabled = false;
    m_interfaceLabel = m_popupBase->findChild<UIWidgets::PAWidget*>(QStringLiteral("LabelNetworkIFName"));
    m_directIPButton = m_popupBase->findChild<UIWidgets::PAButton*>(QStringLiteral("Direct IP"));
    if (m_interfaceLabel == nullptr || m_directIPButton == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_directIPButton, &UIWidgets::PAButton::released, this, &View_EditorPopupConnect::releasedDirectIPButton);
    // Lies within the list's part of the panel; updateInputMode shows one of the two.
    m_address = new Widget_LineEditIPAddress(m_popupBase, QRect(250, 170, 250, 48), kInputFont, true);
    // Connected before the stored address is put in, so that text already passes through
    // updateConnectButton; m_connect and m_table exist by now.
    connect(m_address, &Widget_LineEditIPAddress::textChanged, this, &View_EditorPopupConnect::textIPAddressChanged);
    m_address->setText(ZephraEditorSetting::getInstance().lastDirectIPAddress);
    m_address->setSelection(0, 0);
}

void View_EditorPopupConnect::placePanel()
{
    if (m_popupBase != nullptr)
        m_popupBase->setGeometry(centredPanel(size(), QSize(kPanelWidth, kPanelHeight)));
}

int32_t View_EditorPopupConnect::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_EditorAbstractPopup::eventOpen(rect, properties);
    placePanel();
    updateNetworkInterfaceLabel();
    if (m_directIPButton != nullptr)
        m_directIPButton->setState(m_directIP ? 1 : 0, false);
    return result;
}

int32_t View_EditorPopupConnect::eventOpened()
{
    const int32_t result = View_EditorAbstractPopup::eventOpened();
    if (m_password != nullptr)
        m_password->setFocus(Qt::OtherFocusReason);
    updateInputMode();
    // Unlocks whatever an earlier attempt disabled, then sets Connect by the choice that
    // updateInputMode has just settled.
    setConnecting(false);
    return result;
}

int32_t View_EditorPopupConnect::eventRefresh()
{
    const int32_t result = View_EditorAbstractPopup::eventRefresh();
    updateConnectButton();
    return result;
}

int32_t View_EditorPopupConnect::eventClose()
{
    const int32_t result = View_EditorAbstractPopup::eventClose();
    stopTimer(m_listTimer);
    // Forgotten first: the focus went back behind the popup, not into its own password box.
    m_focusBeforeConnecting = nullptr;
    setConnecting(false);
    return result;
}

int32_t View_EditorPopupConnect::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_EditorAbstractPopup::eventNotify(properties);
    const auto state = properties.constFind(QStringLiteral("_EditorState"));
    if (state != properties.cend()) {
        // State 0 ends the attempt, 6 or more means the link is up, and 1 to 5 leave the controls
        // as they are.
        const uint32_t value = state->toUInt();
        if (value == 0) {
            // Forgotten on failure, so an address that gave no link isn't stored by a later one.
            m_directTarget.clear();
            setConnecting(false);
            showConnectionError(2);
        } else if (value >= 6) {
            // The address typed for this link is the one offered next time, also after a restart.
            if (!m_directTarget.isEmpty()
                && ZephraEditorSetting::getInstance().storeLastDirectIPAddress(m_directTarget) < 0)
                K_DBGBRK();
            // Emptied after storing, so a further notification of 6 or more doesn't store it
            // again.
            m_directTarget.clear();
            closePopupLayer();
        }
    }
    // Looked up apart from the state, so one notification can carry both; with state 0 the general
    // failure is raised first and the reason after it.
    const auto reason = properties.constFind(QStringLiteral("_DisconnectedReason"));
    if (reason != properties.cend()) {
        // Two known reasons have their own texts; others are tried with reasonText, and if that
        // too is empty, code 3 shows nothing. The text from reasonText goes out as plain text, so
        // markup within it isn't interpreted.
        const QString text = reason->toString();
        if (text == QStringLiteral("OtherEditorConnected"))
            showConnectionError(0);
        else if (text == QStringLiteral("WrongPassword"))
            showConnectionError(1);
        else if (const QString told = EditorConnectionNotices::reasonText(properties); !told.isEmpty())
            m_notices.showReason(this, told, Qt::PlainText);
        else
            showConnectionError(3);
    }
    return result;
}

int32_t View_EditorPopupConnect::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_EditorAbstractPopup::modelValueChanged(slot, modelData);
    if (slot == kDirectionSlot)
        refresh();
    else if (slot == kAdapterSlot)
        updateNetworkInterfaceLabel();
    return result;
}

UIWidgets::PATableCell* View_EditorPopupConnect::createCell(UIWidgets::PATable*, int32_t index, QWidget* parent)
{
    auto* cell = new (std::nothrow) Widget_EditorPopupConnectCell(parent, QSize(kCellWidth, kCellHeight));
    if (cell == nullptr)
        return nullptr;
    cell->setTag(index);
    // A row beyond the list stays without an entry. The sign is tested first, because a negative
    // index turned into size_t would become very large.
    if (index >= 0 && static_cast<size_t>(index) < m_consoles.size())
        cell->setEntry(m_consoles[static_cast<size_t>(index)]);
    connect(cell, &Widget_EditorPopupConnectCell::pressed, this, &View_EditorPopupConnect::cellPressed);
    return cell;
}

void View_EditorPopupConnect::updateCell(UIWidgets::PATable*, int32_t index, UIWidgets::PATableCell* cell)
{
    auto* row = qobject_cast<Widget_EditorPopupConnectCell*>(cell);
    if (row != nullptr && index >= 0 && static_cast<size_t>(index) < m_consoles.size())
        row->setEntry(m_consoles[static_cast<size_t>(index)]);
}

int32_t View_EditorPopupConnect::cellLength(UIWidgets::PATable*, int32_t)
{
    return kCellHeight;
}

bool View_EditorPopupConnect::chosenMac(uint8_t (&mac)[6]) const
{
    // The selected row's console as its cell shows it: the list may have changed under it.
    const auto* selected = m_table != nullptr
        ? qobject_cast<const Widget_EditorPopupConnectCell*>(m_table->cell(m_table->selectedIndex()))
        : nullptr;
    // With no usable selection the stored address of the last console stands in, so its row is
    // chosen again when the popup opens anew.
    if (selected != nullptr) {
        std::copy(std::begin(selected->entry().mac), std::end(selected->entry().mac), std::begin(mac));
        return true;
    }
    const MMSFUNC::FieldCollectionForPZ fields;
    std::vector<KVariant> values;
    // Fewer than six values can't make an address; mac is left untouched and false tells the
    // caller not to use it.
    if (lastDeviceMacAddress(fields).getValues(MMSFUNC::MMSAddress::kAccessValue, values) < 0 || values.size() < 6)
        return false;
    for (size_t i = 0; i < 6; ++i)
        mac[i] = static_cast<uint8_t>(values[i].toInt());
    return true;
}

// Rebuilds the list from the source and then restores selection and scroll position. A failure of
// the source returns a negative value with m_consoles already empty, so users of a row index check
// it against the list size.
int32_t View_EditorPopupConnect::refreshConsoleList()
{
    m_consoles.clear();
    std::vector<KSDPDeviceInfo> devices;
    if (consoleListSource()(devices) < 0) {
        K_DBGBRK();
        return static_cast<int32_t>(0x80000000u);
    }
    const char* mixerTypeName = ZephraProductInfo::getInstance().getMixerTypeName(ZephraProductInfo::kCurrentType);
    m_consoles.reserve(devices.size());
    for (const KSDPDeviceInfo& device : devices)
        m_consoles.push_back(makeConsoleEntry(device, mixerTypeName));
    // Stable, so consoles that compare equal keep the order the source gave and don't swap on that
    // account.
    std::stable_sort(m_consoles.begin(), m_consoles.end(), lessConsoleEntry);
    if (m_table == nullptr) {
        K_DBGBRK();
        return static_cast<int32_t>(0x80000000u);
    }
    // Offset and chosen address are read before the cells are rebuilt, as both could be lost by
    // then.
    const int32_t offset = m_table->offsetValue();
    uint8_t mac[6] = {};
    const bool haveMac = chosenMac(mac);
    m_table->setCellCount(static_cast<int32_t>(m_consoles.size()));
    // The table enables the cells it has just made; every cell takes its entry once more so
    // that rows of other models stay disabled.
    m_table->setCellCount(-1);

    int32_t firstSameModel = -1;
    int32_t match = -1;
    // Looks for the remembered address among consoles of the same model and notes the first such
    // console on the way. With rows other, A, B and B remembered, firstSameModel becomes 1 and
    // match 2, so row 2 is selected and the offset is 2 * kCellHeight.
    for (size_t index = 0; index < m_consoles.size(); ++index) {
        const ConsoleEntry& entry = m_consoles[index];
        if (entry.sameModel == 0)
            continue;
        if (firstSameModel < 0)
            firstSameModel = static_cast<int32_t>(index);
        if (haveMac && std::equal(std::begin(mac), std::end(mac), std::begin(entry.mac))) {
            match = static_cast<int32_t>(index);
            break;
        }
    }
    if (match >= 0) {
        m_table->slotSetSelected(match, false);
        m_table->setOffsetValue(match * kCellHeight);
        return 0;
    }
    // Without a match the first usable row is taken and the old offset kept, so the list doesn't
    // jump. With no usable row the selection is cleared, which keeps Connect disabled.
    if (firstSameModel >= 0)
        m_table->slotSetSelected(firstSameModel, false);
    else
        m_table->deselectAll();
    m_table->setOffsetValue(offset);
    return 0;
}

// Locks the controls for an attempt and unlocks them afterwards. Cancel isn't in the list, so it
// stays usable while waiting.
void View_EditorPopupConnect::setConnecting(bool on)
{
    m_connecting = on;
    if (on) {
        stopTimer(m_busyTimer);
        // The indicator starts after a delay, so an attempt that ends sooner doesn't show it.
        m_busyTimer = startTimer(kBusyDelayMs);
        // Remembered before the controls are disabled, since Qt takes the focus away from a widget
        // when it is disabled.
        m_focusBeforeConnecting = editorFocus();
        setFocus(Qt::OtherFocusReason);
    } else {
        stopTimer(m_busyTimer);
        if (m_busy != nullptr)
            m_busy->stop();
    }
    for (QWidget* control : std::initializer_list<QWidget*> { m_connect, m_consoleToPC, m_pcToConsole, m_password,
             m_table, m_directIPButton, m_address }) {
        if (control != nullptr)
            control->setEnabled(!on);
    }
    // Placed after the enabling loop, as a disabled widget can't take the focus.
    if (!on && m_focusBeforeConnecting != nullptr)
        m_focusBeforeConnecting->setFocus(Qt::OtherFocusReason);
    // The loop enabled Connect without looking at the choice; this corrects it.
    if (!on)
        updateConnectButton();
}

void View_EditorPopupConnect::updateConnectButton()
{
    if (m_connect == nullptr || m_connecting)
        return;
    const bool ready = m_directIP ? hasConsoleAddress() : (m_table != nullptr && m_table->selectedIndex() >= 0);
    m_connect->setEnabled(ready);
}

bool View_EditorPopupConnect::hasConsoleAddress() const
{
    // No attempt to an address where no console can be, 0.0.0.0 among them.
    return m_address != nullptr && m_address->isComplete()
        && isConsoleAddress(m_address->text().toLatin1().constData());
}

void View_EditorPopupConnect::updateNetworkInterfaceLabel()
{
    auto* label = qobject_cast<UIWidgets::PALabel*>(m_interfaceLabel);
    if (label == nullptr)
        return;
    // The link goes from the chosen adapter's address whether the console was listed or typed in:
    // the row names that adapter in both modes, from the list the Setup menu shows.
    QString name;
    if (IEditorConnectionHost* host = findEditorConnectionHost())
        name = chosenNetworkInterfaceName(*host);
    label->setText(name.isEmpty() ? QStringLiteral("----") : name);
}

void View_EditorPopupConnect::updateInputMode()
{
    if (m_listArea != nullptr)
        m_listArea->setVisible(!m_directIP);
    if (m_scrollBar != nullptr)
        m_scrollBar->setVisible(!m_directIP);
    if (m_address != nullptr)
        m_address->setVisible(m_directIP);
    if (m_directIP) {
        // No discovery list is shown in this mode, so the refresh timer stops.
        stopTimer(m_listTimer);
        if (m_address != nullptr)
            m_address->setFocus(Qt::OtherFocusReason);
    } else {
        if (m_table != nullptr)
            m_table->setFocus(Qt::OtherFocusReason);
        // Filled at once, because the timer's first tick comes only after kListRefreshMs. An
        // already running timer is stopped first, so switching twice doesn't leave two running.
        refreshConsoleList();
        stopTimer(m_listTimer);
        m_listTimer = startTimer(kListRefreshMs);
    }
    updateNetworkInterfaceLabel();
    updateConnectButton();
}

// Code 0 is the full mixer, 1 the wrong password and 2 the general failure. Other codes, such as 3
// from eventNotify, show nothing.
void View_EditorPopupConnect::showConnectionError(int32_t code)
{
    switch (code) {
    case 0:
        // Fixed texts only: the box reads them as rich text for the line break.
        m_notices.showReason(this,
            tr("Connection Refused.") + QStringLiteral("<br>")
                + tr("The selected mixer has already reached the maximum number of connected devices."),
            Qt::RichText);
        break;
    case 1:
        m_notices.showReason(this, tr("Wrong Password!"), Qt::PlainText);
        break;
    case 2:
        m_notices.showFailed(this);
        break;
    default:
        break;
    }
}

void View_EditorPopupConnect::releaseButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    // Both buttons share this slot and are told apart by object name, so those names must match
    // the layout table.
    if (pButton->objectName() == QStringLiteral("Connect"))
        connectToConsole();
    else if (pButton->objectName() == QStringLiteral("Cancel"))
        cancel();
}

// Checks the choice, remembers it, and sends the command. Each early return happens before the
// controls are locked, so a rejected choice leaves the popup usable.
void View_EditorPopupConnect::connectToConsole()
{
    QString direction = QStringLiteral("ServerToClient");
    if (modelData(kDirectionSlot) != nullptr) {
        // 0 keeps "ServerToClient" and 1 gives "ClientToServer"; another value ends the method
        // without an attempt. With no model data the default stands.
        const int32_t value = parameterInt(kDirectionSlot);
        if (value == 1)
            direction = QStringLiteral("ClientToServer");
        else if (value != 0)
            return;
    }
    if (m_password == nullptr)
        return;
    // Only the digest leaves the popup.
    const QString digest = passwordDigest(m_password->text());

    QString target;
    QString displayName;
    // Cleared here so that a console picked from the list isn't followed by an older typed address
    // being stored.
    m_directTarget.clear();
    if (m_directIP) {
        if (!hasConsoleAddress())
            return;
        target = m_address->text();
        displayName = target;
        m_directTarget = target;
    } else {
        const int32_t selected = m_table != nullptr ? m_table->selectedIndex() : -1;
        // The index may be stale when the list has been emptied by a failed refresh.
        if (selected < 0 || static_cast<size_t>(selected) >= m_consoles.size())
            return;
        const ConsoleEntry& entry = m_consoles[static_cast<size_t>(selected)];
        // A console flagged 1 is reported as full at once, without sending a command.
        if (entry.flags == 1) {
            showConnectionError(0);
            return;
        }
        target = QString::fromStdString(entry.address);
        displayName = QString::fromStdString(entry.displayName);
        const MMSFUNC::FieldCollectionForPZ fields;
        // Stored under the path that chosenMac reads, so the same console can be preselected next
        // time.
        std::vector<KVariant> mac;
        for (uint8_t byte : entry.mac)
            mac.emplace_back(static_cast<uint32_t>(byte));
        if (lastDeviceMacAddress(fields).setValues(mac, ZephraGUISystem::kGuiSubscriber) < 0)
            K_DBGBRK();
    }
    IEditorConnectionHost* host = findEditorConnectionHost();
    // Before the command, so the name is ready when the connection panel asks the host for it at
    // state 6.
    if (!displayName.isEmpty() && host != nullptr)
        host->setConnectedDeviceName(displayName);
    // The number goes along with the command as "Attempt"; without a host it is 0.
    const uint32_t attempt = host != nullptr ? host->beginConnectAttempt() : 0;
    m_notices.beginAttempt();
    // Locked before sending, so an answer that arrives during the call finds the lock set and can
    // release it.
    setConnecting(true);
    const int32_t sent = sendSyncCommand(QStringLiteral("Connect"),
        { { QStringLiteral("TargetIP"), target }, { QStringLiteral("Direction"), direction },
            { QStringLiteral("Password"), digest }, { QStringLiteral("Attempt"), QString::number(attempt) } });
    if (sent < 0)
        K_DBGBRK();
}

void View_EditorPopupConnect::cancel()
{
    // Dropped first, so a link that still comes up doesn't store an address the user gave up.
    m_directTarget.clear();
    if (m_connecting)
        requestDisconnect();
    closePopupLayer();
}

void View_EditorPopupConnect::cellPressed(uint32_t index)
{
    if (m_table == nullptr)
        return;
    auto* cell = qobject_cast<Widget_EditorPopupConnectCell*>(m_table->cell(static_cast<int32_t>(index)));
    // A press on another model's row, or on a row that no longer exists, leaves the selection as
    // it is.
    if (cell == nullptr || cell->entry().sameModel == 0)
        return;
    m_table->deselectAll();
    m_table->slotSetSelected(static_cast<int32_t>(index), false);
}

void View_EditorPopupConnect::changeSelectedEvent()
{
    updateConnectButton();
}

void View_EditorPopupConnect::textIPAddressChanged(const QString&)
{
    updateConnectButton();
}

void View_EditorPopupConnect::releasedDirectIPButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    // The mode follows the button's state instead of being flipped here, so the two can't drift
    // apart.
    m_directIP = pButton->isOn();
    // The Network Interface menu is locked while the address is typed in.
    ZephraEditorSetting::getInstance().directAddressMode = m_directIP;
    updateInputMode();
}

void View_EditorPopupConnect::paintBase(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    UIWidgets::paintNinePatchImage(
        painter, widget.rect(), QStringLiteral(":/Editor/SelectMixer/selectpz_bg"), 30, 30, 50, 50);
    // Painted straight on the panel, as the layout has no label for it; the list covers that spot
    // in the other mode.
    if (m_directIP)
        UIWidgets::paintText(painter, QRect(160, 182, 90, 24), QStringLiteral("IP Address"), 8,
            QColor(QStringLiteral("#bebebe")), Qt::AlignCenter, -1, nullptr, false);
}

void View_EditorPopupConnect::paintBaseList(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Editor/SelectMixer/selectpz_list_bg"));
}

void View_EditorPopupConnect::paintMixerIcon(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    const int32_t type = currentMixerType();
    UIWidgets::paintImage(
        painter, QPoint(0, 0), QStringLiteral(":/Editor/SelectMixer/") + QLatin1String(mixerIconName(type)));
    QRect textRect = widget.rect();
    // In a widget 74 pixels high this leaves the lowest 24, y 50 to 73, for the name under the
    // icon.
    textRect.setTop(50);
    UIWidgets::paintText(painter, textRect,
        QString::fromLatin1(ZephraProductInfo::getInstance().getMixerTypeName(ZephraProductInfo::kCurrentType)), 6,
        QColor(QStringLiteral("#bebebe")), Qt::AlignCenter, -1, nullptr, false);
}

void View_EditorPopupConnect::resizeEvent(QResizeEvent* event)
{
    View_EditorAbstractPopup::resizeEvent(event);
    placePanel();
}

void View_EditorPopupConnect::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_listTimer) {
        // The list isn't changed during an attempt, so the chosen row stays as it was.
        if (!m_connecting)
            refreshConsoleList();
    } else if (event->timerId() == m_busyTimer) {
        // One tick is enough; stopping it makes the repeating Qt timer a one-shot.
        stopTimer(m_busyTimer);
        if (m_busy != nullptr)
            m_busy->start();
    } else {
        View_EditorAbstractPopup::timerEvent(event);
    }
}

// Swaps the focus between address and password box. With two stops the direction makes no
// difference, so the argument is ignored.
bool View_EditorPopupConnect::focusNextPrevChild(bool)
{
    if (m_address == nullptr || m_password == nullptr)
        return false;
    if (m_address->hasFocusWithin()) {
        m_password->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (m_password->hasFocusWithin()) {
        // In list mode the address box is hidden; the key is still reported as used, so the focus
        // stays in the password box.
        if (m_address->isVisible())
            m_address->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// Takes the id by reference so one method serves both timers, and sets it to 0, the value Qt
// doesn't give to a running timer. A second call does nothing.
void View_EditorPopupConnect::stopTimer(int& timerId)
{
    if (timerId != 0)
        killTimer(timerId);
    timerId = 0;
}

} // namespace ZEPHRA
