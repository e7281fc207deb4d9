/*
 * Shows the word clock's source, the locked sampling rate and, on a Dante console, the clock role,
 * and lets the user ask for another source. Model values arrive through modelValueChanged, which
 * updates only the part concerned, while eventRefresh updates all of them. A press on a source
 * button is first tested against the network conditions and then opens a confirmation view; the
 * source itself is not written here. updateLockFs runs the pulse while there is no lock, and
 * paintLockFs turns its value into the fading of the text.
 */
#include "ZephraGUI/Setting/view_SettingWordClock.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_FocusPulse.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QMouseEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;
    using UIWidgets::PAWidgetFactory;

    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kCentred = 0x84;
    constexpr int32_t kLabelFont = 12;
    constexpr int32_t kButtonFont = 13;
    constexpr int32_t kStatusFont = 10;
    constexpr int32_t kNinePatchMargin = 25;
    constexpr int32_t kSyncUnknown = 4;
    const char* const kTextBox = ":/Common/TextBox/textbox_static";

    // The values are positions in kParameters, because the constructor numbers the slots while
    // walking through that array. A new slot needs its entry at the same place.
    enum Slot : uint32_t {
        SourceSlot = 0,
        LockFsSlot = 1,
        ClockStatusSlot = 2,
        DeviceLockSlot = 3,
        Aes67Slot = 4,
        DomainSlot = 5,
        ErrorSlot = 6,
        SyncSlot = 7,
    };

    // In slot order. The synchronisation state is bound without a trailing "/" (the same parameter).
    const char* const kParameters[] = {
        "/Setup/WordClock:0/Source:0",
        "/Status/WordClock:0/LockFs:0",
        "/Status/Dante:0/Config:0/ClockStatus:0",
        "/Status/Dante:0/Config:0/DeviceLockStatus:0",
        "/Status/Dante:0/Config:0/AES67Mode:0",
        "/Status/Dante:0/DDM:0/ConnectionState:0",
        "/Status/Dante:0/Error:0",
        "/Status/Dante:0/DanteInformation:0/Sync:0",
    };

    // The order is used as arithmetic: internal sources come first, Dante sources start at 2, and
    // within each pair 96 kHz precedes 48 kHz. sourceOfTag and updateSourceButtons both depend on
    // it.
    const char* const kSources[] = { "INT96000", "INT48000", "DANTE96000", "DANTE48000" };

    // The network conditions that forbid a change, in the order they are tested.
    struct Refusal {
        uint32_t slot;
        int32_t value;
        const char* warning;
    };
    const Refusal kRefusals[] = {
        { ErrorSlot, 1, "WMID_DANTE_STATUS_ERROR" },
        { DeviceLockSlot, 1, "WMID_DANTE_DEVICE_LOCKED" },
        { DomainSlot, 3, "WMID_DANTE_QUICKCONFIG_DISABLED" },
        { Aes67Slot, 1, "WMID_DANTE_CHANGE96K_AES67MODE" },
    };

    bool isDanteConsole()
    {
        return ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType) == kDanteMixerType;
    }

    // Describes a button with two faces: state 0 is the source not in use, state 1 the one in use.
    // Each face has a picture for normal and for handled display.
    PAButtonProperty sourceButton(
        const char* caption, const char* off, const char* offHandled, const char* on, const char* onHandled)
    {
        return PAButtonProperty { 2, false, caption, kCentred, 2,
            { { KVariant(int32_t { 0 }), kButtonFont, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch, off,
                  offHandled },
                { KVariant(int32_t { 1 }), kButtonFont, "#181818", nullptr, nullptr, UIWidgets::BackgroundNinePatch, on,
                    onHandled } },
            0 };
    }

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t tag, int32_t x, int32_t y, int32_t width,
        int32_t height, bool clickable, const void* block)
    {
        return ZephraWidgetRecord { type, name, tag, x, y, width, height, nullptr, nullptr, nullptr,
            static_cast<uint8_t>(clickable ? 1 : 0), 0, 0, nullptr, nullptr, block, nullptr };
    }

    // The property blocks are static because the records hold their addresses, and the table is
    // returned for use after this call.
    const ZephraWidgetRecord* layoutTable()
    {
        static const PALabelProperty clockStatus { false, kLabelFont, "#bebebe", kCentred, "Clock Status", KVariant(),
            UIWidgets::BackgroundColour, "#242424" };
        static const PALabelProperty lockFs { false, kLabelFont, "#bebebe", kCentred, "", KVariant(),
            UIWidgets::BackgroundNinePatch, kTextBox };
        static const PALabelProperty status { false, kStatusFont, "#bebebe", kCentred, "", KVariant(),
            UIWidgets::BackgroundNinePatch, kTextBox };
        static const PAButtonProperty button96k = sourceButton("96kHz", ":/Common/Button/bt_l_off",
            ":/Common/Button/bt_l_off_handled", ":/Common/Button/bt_l_on", ":/Common/Button/bt_l_on_handled");
        static const PAButtonProperty button48k = sourceButton("48kHz", ":/Common/Button/bt_r_off",
            ":/Common/Button/bt_r_off_handled", ":/Common/Button/bt_r_on", ":/Common/Button/bt_r_on_handled");
        // The two buttons meet without a gap, 250 + 149 = 399, so their left and right pictures
        // look like one switch. The empty record at the end closes the table.
        static const ZephraWidgetRecord table[] = {
            record(PAWidgetFactory::TypeLabel, "ClockStatus", 0, 305, 68, 190, 37, false, &clockStatus),
            record(PAWidgetFactory::TypeLabel, "LockFs", View_SettingWordClock::kLockFsTag, 320, 100, 160, 48, false,
                &lockFs),
            record(PAWidgetFactory::TypeButton, "96kHz", View_SettingWordClock::k96kTag, 250, 175, 149, 42, true,
                &button96k),
            record(PAWidgetFactory::TypeButton, "48kHz", View_SettingWordClock::k48kTag, 399, 175, 149, 42, true,
                &button48k),
            record(PAWidgetFactory::TypeLabel, "DanteStatus", View_SettingWordClock::kStatusTag, 320, 244, 160, 48,
                false, &status),
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

View_SettingWordClock::View_SettingWordClock(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingWordClock"));
    uint32_t slot = 0;
    // Binds the parameters to slots 0 to 7 in array order.
    for (const char* parameter : kParameters)
        setParameterName(QString::fromLatin1(parameter), slot++, false);
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_wordclock"));

    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // A widget that is not found leaves a null pointer here, which is why the later methods test
    // these members before use.
    m_96k = qobject_cast<UIWidgets::PAButton*>(findChildByTag(k96kTag, -1));
    m_48k = qobject_cast<UIWidgets::PAButton*>(findChildByTag(k48kTag, -1));
    m_lockFs = qobject_cast<UIWidgets::PALabel*>(findChildByTag(kLockFsTag, -1));
    m_status = qobject_cast<UIWidgets::PALabel*>(findChildByTag(kStatusTag, -1));
    for (UIWidgets::PAButton* button : { m_96k, m_48k }) {
        if (button != nullptr)
            connect(button, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingWordClock::onMouseEvent);
    }
    if (m_status != nullptr && !isDanteConsole())
        m_status->hide();
    if (m_lockFs != nullptr)
        connect(m_lockFs, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingWordClock::paintLockFs);
    setUpFocusPulse(m_pulse, this);
}

// Turns a button into the source text for this console. The 48 kHz button gives index 2 + 1 = 3,
// "DANTE48000", on a Dante console and 0 + 1 = 1, "INT48000", on others. Any other tag gives an
// empty string.
QString View_SettingWordClock::sourceOfTag(int32_t tag)
{
    if (tag != k96kTag && tag != k48kTag)
        return QString();
    const int32_t index = (isDanteConsole() ? 2 : 0) + (tag == k48kTag ? 1 : 0);
    return QString::fromLatin1(kSources[index]);
}

// Ends early if the base class fails. Otherwise all three parts are updated even if one of them
// fails, and the joined result still carries that failure.
int32_t View_SettingWordClock::eventRefresh()
{
    int32_t result = View_AbstractSetting::eventRefresh();
    if (result != UIWidgets::kResultOk)
        return result;
    result |= updateSourceButtons();
    result |= updateLockFs();
    result |= updateDanteStatus();
    return result;
}

int32_t View_SettingWordClock::eventClose()
{
    if (m_pulse.state() == QTimeLine::Running)
        m_pulse.stop();
    return View_AbstractSetting::eventClose();
}

// The slots for error, device lock, AES67 and domain show nothing on the page. They are read when
// a button is pressed, so their changes need no update here.
int32_t View_SettingWordClock::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    switch (slot) {
    case SourceSlot:
        return updateSourceButtons();
    case LockFsSlot:
        return updateLockFs();
    case ClockStatusSlot:
    case SyncSlot:
        return updateDanteStatus();
    default:
        return UIWidgets::kResultOk;
    }
}

int32_t View_SettingWordClock::title(QString& text) const
{
    text = QStringLiteral("WORD CLOCK");
    return UIWidgets::kResultOk;
}

// Lights one button and clears the other. Only the two 96 kHz texts light the left one; any other
// text lights 48 kHz. A value that is not a string leaves both as they were and reports failure.
int32_t View_SettingWordClock::updateSourceButtons()
{
    const KVariant source = parameterValue(SourceSlot);
    const char* text = source.getType() == KVariant::TypeString ? source.getString() : nullptr;
    if (text == nullptr || m_96k == nullptr || m_48k == nullptr)
        return UIWidgets::kResultFailed;
    const QString value = QString::fromLatin1(text);
    const bool is96k = value == QLatin1String(kSources[0]) || value == QLatin1String(kSources[2]);
    m_96k->setState(is96k ? 1 : 0, false);
    m_48k->setState(is96k ? 0 : 1, false);
    return UIWidgets::kResultOk;
}

// Zero means no lock: the label says "Unlock" and the pulse runs. Any other value is a rate in
// hertz, shown in whole kilohertz, so 96000 / 1000 gives "96kHz", and the pulse stops.
int32_t View_SettingWordClock::updateLockFs()
{
    if (m_lockFs == nullptr || modelData(LockFsSlot) == nullptr)
        return UIWidgets::kResultFailed;
    const uint32_t lockFs = static_cast<uint32_t>(parameterInt(LockFsSlot));
    if (lockFs != 0) {
        m_pulse.stop();
        m_lockFs->setText(QStringLiteral("%1kHz").arg(lockFs / 1000));
    } else {
        // The value can be reported as zero several times in a row, and QTimeLine warns when it is
        // started while running.
        if (m_pulse.state() != QTimeLine::Running)
            m_pulse.start();
        m_lockFs->setText(QStringLiteral("Unlock"));
    }
    m_lockFs->update();
    return UIWidgets::kResultOk;
}

// An unknown synchronisation state outranks the clock status: Sync 4 with ClockStatus 1 shows
// "----", not "DANTE Follower". Otherwise a nonzero status means follower and zero means leader.
int32_t View_SettingWordClock::updateDanteStatus()
{
    if (m_status == nullptr)
        return UIWidgets::kResultFailed;
    if (!isDanteConsole()) {
        m_status->hide();
        return UIWidgets::kResultOk;
    }
    if (parameterInt(SyncSlot) == kSyncUnknown)
        m_status->setText(QStringLiteral("----"));
    else if (parameterInt(ClockStatusSlot) != 0)
        m_status->setText(QStringLiteral("DANTE Follower"));
    else
        m_status->setText(QStringLiteral("DANTE Leader"));
    m_status->update();
    return UIWidgets::kResultOk;
}

// Returns the warning of the first condition that holds, or null if a change is allowed. With both
// a Dante error and a device lock, the error is reported, as it stands first in kRefusals.
const char* View_SettingWordClock::refusal() const
{
    for (const Refusal& refusal : kRefusals) {
        if (parameterInt(refusal.slot) == refusal.value)
            return refusal.warning;
    }
    return nullptr;
}

// Handles presses on the two source buttons. The network conditions are tested before the button's
// state, so even a press on the lit button brings up the warning.
void View_SettingWordClock::onMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (event.type() != QEvent::MouseButtonPress || button == nullptr)
        return;
    if (const char* warning = refusal()) {
        showWarning(warning);
        returnConsumed = true;
        return;
    }
    // Only the unlit button asks for a change, since the lit one already stands for the current
    // source. The buttons switch later, when the model reports a new source.
    if (button->state() == 0) {
        guiSystem().openView(QStringLiteral("View_ConfirmWordClock"),
            { { QStringLiteral("_WordClock"), sourceOfTag(button->tag()) },
                { QStringLiteral("_Message"), QStringLiteral("Change WORD CLOCK Source?") } },
            true);
    }
}

// With a lock the event is left unconsumed for the label's own painting. Without one, box and text
// are drawn here, because only the text is to fade.
void View_SettingWordClock::paintLockFs(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* label = qobject_cast<UIWidgets::PALabel*>(&widget);
    if (label == nullptr || parameterInt(LockFsSlot) != 0) {
        returnConsumed = false;
        return;
    }
    returnConsumed = true;
    QPainter painter(label);
    UIWidgets::paintNinePatchImage(painter, label->rect(), QString::fromLatin1(kTextBox), kNinePatchMargin,
        kNinePatchMargin, kNinePatchMargin, kNinePatchMargin);
    // Set after the box has been drawn, so the box stays solid while the text moves between
    // opacity 1.0 at pulse value 0 and 0.3 at 1.
    painter.setOpacity((1.0 - m_pulse.currentValue()) * 0.7 + 0.3);
    UIWidgets::paintText(painter, label->rect(), label->text(), static_cast<uint32_t>(label->fontKey()),
        label->textColor(), label->alignment(), -1, nullptr, false);
}

} // namespace ZEPHRA
