/*
 * Runs a channel's ON key, whose press and face depend on the channel switch, the sends-on-fader
 * target and whatever else mutes the channel. updateParameterAddress binds the model slots for the
 * current channel and target, and modelValueChanged then keeps the mute flags current. From flags
 * and switch, updateBlink decides whether the key counts as a user of the shared timer, whose
 * phase shownState reads while painting. A change to the flags, the switch or the temporary
 * release must be followed by updateBlink, or the timer's user count no longer matches the keys.
 */
#include "ZephraGUI/Common/widget_FaderOnButton.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraMixerType.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kToggleMode = 0;
    constexpr uint32_t kMaxTarget = 20;
    constexpr int32_t kMuteGroupCount = 6;
    // Equals the initial m_muteCheck, so both mute tests answer false until updateParameterAddress
    // has looked at the channel.
    constexpr int32_t kNoMuteCheck = 2;
    constexpr int32_t kCentred = 0x84;
    constexpr double kDisabledOpacity = 0.3;
    const char* const kTargetPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    const char* const kDcaOnPath = "/Mixing/DCA/Fader/On";

    // The assignment tables' word of a channel kind; null for kinds without mute checks.
    const char* kindWord(int32_t kind)
    {
        // Both input kinds share one table; assignIndex keeps their rows apart.
        switch (kind) {
        case ZephraChInfo::kInput:
        case ZephraChInfo::kInput2:
            return "InputChannel";
        case ZephraChInfo::kStereoInput:
            return "StInChannel";
        case ZephraChInfo::kFxReturn:
            return "FxRtnChannel";
        default:
            return nullptr;
        }
    }

    int32_t muteCheckOf(int32_t kind)
    {
        // A kind given a check here also needs a word in kindWord, because updateParameterAddress
        // builds its paths from that word without testing for null.
        switch (kind) {
        case ZephraChInfo::kInput:
        case ZephraChInfo::kInput2:
        case ZephraChInfo::kStereoInput:
            return 0;
        case ZephraChInfo::kFxReturn:
            return 1;
        default:
            return kNoMuteCheck;
        }
    }

    // The target a channel kind can follow; 0 for the others.
    uint32_t effectiveTarget(int32_t kind, uint32_t target)
    {
        // Input-side kinds follow targets 1 to 18, mixes and stereo only 17 and 18. For instance,
        // a mix with target 5 gets 0 and so stays on its own fader switch.
        switch (kind) {
        case ZephraChInfo::kInput:
        case ZephraChInfo::kStereoInput:
        case ZephraChInfo::kFxReturn:
            return target >= 1 && target <= 18 ? target : 0;
        case ZephraChInfo::kMix:
        case ZephraChInfo::kStereo:
            return target >= 17 && target <= 18 ? target : 0;
        default:
            return 0;
        }
    }

    bool isSet(const KVariant& value)
    {
        return value.getInteger() != 0;
    }
} // namespace

ZephraChOnBlinkTimer& ZephraChOnBlinkTimer::instance()
{
    // Never deleted, so a key destroyed late in shutdown can still sign off.
    static ZephraChOnBlinkTimer* timer = new ZephraChOnBlinkTimer();
    return *timer;
}

// Calls must pair with removeUser, one per blinking key; updateBlink and the destructor ensure
// this through m_blinking.
void ZephraChOnBlinkTimer::addUser()
{
    if (m_timerId == 0)
        m_timerId = startTimer(kIntervalMs, Qt::CoarseTimer);
    ++m_users;
}

void ZephraChOnBlinkTimer::removeUser()
{
    // A surplus call is ignored, so the count cannot go negative.
    if (m_timerId == 0 || m_users <= 0)
        return;
    if (--m_users == 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void ZephraChOnBlinkTimer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return;
    // Flipped before the signal, so that whoever reacts to it reads the new phase. Each phase
    // lasts one interval, making a full off-and-on cycle 1000 ms.
    m_phase = m_phase == 0 ? 1 : 0;
    emit blink();
}

// Binds only what does not depend on the channel. The switch and the mute slots stay unbound until
// updateParameterAddress or setChInfo is called.
Widget_FaderOnButton::Widget_FaderOnButton(QWidget* parent, const ZephraChInfo& channel,
    const std::vector<UIWidgets::FaceStyle>& styles, int32_t keyMode, int32_t pressDelay)
    : PAButton(parent, kToggleMode, QString(), pressDelay)
    , m_channel(channel)
    , m_styles(styles)
    , m_keyMode(keyMode)
{
    // The state value is the style's index, so state 0 shows the first style and state 1 the
    // second.
    for (size_t index = 0; index < m_styles.size(); ++index) {
        const UIWidgets::FaceStyle& style = m_styles[index];
        addState(KVariant(static_cast<int32_t>(index)), style.fontKey, style.textColour.name().toLatin1().constData(),
            style.image, style.imageWhenHandled, style.backgroundType, style.background, style.backgroundWhenHandled);
    }
    setObjectName(QStringLiteral("Widget_FaderOnButton"));
    setParameterName(QString::fromLatin1(kTargetPath), kTargetSlot, false);
    setParameterName(QString::fromLatin1(kDcaOnPath), kDcaOnSlot, false);
    const MMSFUNC::FieldCollectionForPZ fields;
    m_dcaOn.setPathInCollection(&fields, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr, "DCA/Fader/On");
    // All keys repaint on a tick, but shownState uses the phase only for those that should blink.
    // Qt drops the connection when the key is destroyed.
    connect(&ZephraChOnBlinkTimer::instance(), &ZephraChOnBlinkTimer::blink, this, qOverload<>(&QWidget::update));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Widget_FaderOnButton::~Widget_FaderOnButton()
{
    // A key that is gone must not keep the shared timer running.
    if (m_blinking != 0)
        ZephraChOnBlinkTimer::instance().removeUser();
}

int32_t Widget_FaderOnButton::setChInfo(const ZephraChInfo& channel)
{
    m_channel = channel;
    return updateParameterAddress();
}

QString Widget_FaderOnButton::switchPath(const ZephraChInfo& channel, int32_t keyMode, uint32_t target)
{
    // A monitor has a single fixed switch, whatever the mode and target.
    if (channel.getKind() == ZephraChInfo::kMonitor)
        return QStringLiteral("/Setup/Monitor:0/Out:0/On:0");
    // Outside the editor strip the target is ignored and the path leads to the channel's own
    // fader.
    const uint32_t chosen
        = keyMode == EditorStrip ? effectiveTarget(channel.getKind(), std::min(target, kMaxTarget)) : 0;
    QString suffix;
    if (chosen >= 1 && chosen <= 8)
        suffix = QStringLiteral("/ToMix:%1/On:0").arg(chosen - 1);
    else if (chosen >= 9 && chosen <= 14)
        suffix = QStringLiteral("/ToStMix:%1/On:0").arg(2 * chosen - 18);
    else if (chosen >= 15 && chosen <= 16)
        suffix = QStringLiteral("/ToFX:%1/On:0").arg(chosen - 15);
    else if (chosen >= 17 && chosen <= 20)
        suffix = QStringLiteral("/ToMatrix:%1/On:0").arg(chosen - 17);
    else
        suffix = QStringLiteral("/Fader:0/On:0");
    return QStringLiteral("/Mixing/") + QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot))
        + suffix;
}

int32_t Widget_FaderOnButton::updateParameterAddress()
{
    // Cleared first because a kind without mute checks skips recomputeMuteFlags below and would
    // otherwise keep the previous channel's flags.
    m_muteFlags = 0;
    // A negative value wraps to a huge one and is clamped to 20, which effectiveTarget turns into
    // 0.
    const auto target = static_cast<uint32_t>(parameterInt(kTargetSlot));
    // In the other modes m_target stays 0, so the later tests for a chosen target fail there.
    if (m_keyMode == EditorStrip) {
        m_targetDisabled = 0;
        m_target = static_cast<int32_t>(std::min(target, kMaxTarget));
        bool enabled = true;
        // Targets 15 and 16 are the FX sends. If the current mixer is not of this console's type,
        // an FX return's key is disabled for them.
        if (!isThisConsoleMixerType(readCurrentMixerType()) && (m_target == 15 || m_target == 16)
            && m_channel.getKind() == ZephraChInfo::kFxReturn) {
            enabled = false;
            m_targetDisabled = 1;
        }
        // A disabled key neither follows nor writes its parameter.
        setUseModelState(enabled);
        setEnabled(enabled);
    }
    setParameterName(switchPath(m_channel, m_keyMode, target), kSwitchSlot, false);

    m_muteCheck = muteCheckOf(m_channel.getKind());
    // For other kinds the mute slots may stay bound to an earlier channel; m_muteCheck makes both
    // tests ignore them.
    if (m_muteCheck != kNoMuteCheck) {
        const MMSFUNC::FieldCollectionForPZ fields;
        const QString word = QString::fromLatin1(kindWord(m_channel.getKind()));
        const QString channelText = QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddressWithoutRoot));
        m_dcaAssign.setPathInCollection(&fields, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr,
            (word + QStringLiteral("/DCAGroup/Assign")).toLatin1().constData());
        m_muteAssign.setPathInCollection(&fields, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr,
            (word + QStringLiteral("/MuteGroup/Assign")).toLatin1().constData());
        // These two slots name a whole table and serve to report changes. The cell itself is read
        // through the matching address, with indices set at each test.
        setParameterName(QStringLiteral("/Mixing/") + word + QStringLiteral("/DCAGroup/Assign"), kDcaAssignSlot, false);
        setParameterName(QStringLiteral("/Mixing/") + word + QStringLiteral("/MuteGroup/Assign"), kMuteAssignSlot, false);
        m_muteMaster.setPathInCollection(&fields, MMSFUNC::FieldCollectionForPZ::kSetupRow, nullptr, "MuteMaster/On");
        setParameterName(QStringLiteral("/Setup/MuteMaster/On"), kMuteMasterSlot, false);
        // Mute-safe and temporary release are bound per channel, so parameterBool reads them
        // directly.
        setParameterName(QStringLiteral("/Setup/MuteSafe:0/") + channelText + QStringLiteral("/On:0"), kMuteSafeSlot,
            false);
        setParameterName(QStringLiteral("/Volatile/MuteTemporaryOff:0/") + channelText + QStringLiteral("/On:0"),
            kTemporaryOffSlot, false);
        // Must come after the bindings above, since the tests read through them.
        recomputeMuteFlags();
    }
    updateBlink();
    update();
    return UIWidgets::kResultOk;
}

void Widget_FaderOnButton::recomputeMuteFlags()
{
    m_muteFlags = 0;
    if (isMutedByDca())
        m_muteFlags |= kMutedByDca;
    if (isMutedByMuteGroup())
        m_muteFlags |= kMutedByMuteGroup;
}

int32_t Widget_FaderOnButton::assignIndex() const
{
    // The second input kind's rows follow those of the first. If getInputChCount() returned 40,
    // its channel 3 would use row 43.
    return m_channel.getNumber() + (m_channel.getKind() == ZephraChInfo::kInput2 ? ZephraChInfo::getInputChCount() : 0);
}

bool Widget_FaderOnButton::isMutedByDca()
{
    if (m_muteCheck == kNoMuteCheck)
        return false;
    const int32_t index = assignIndex();
    // One assigned DCA that is off is enough to mute the channel.
    for (int32_t dca = 0; dca < ZephraChInfo::getDCAChCount(); ++dca) {
        if (m_dcaAssign.setIndices(index, dca, 0, 0, 0) != 0 || m_dcaOn.setIndices(dca, 0, 0, 0, 0) != 0)
            continue;
        // Despite their names, these two receive read statuses, not values. A DCA whose read gives
        // a non-zero status is passed over and does not mute.
        int32_t assigned = 0;
        int32_t on = 0;
        const KVariant assignment = m_dcaAssign.value(&assigned);
        const KVariant dcaOn = m_dcaOn.value(&on);
        if (assigned == 0 && on == 0 && isSet(assignment) && !isSet(dcaOn))
            return true;
    }
    return false;
}

bool Widget_FaderOnButton::isMutedByMuteGroup()
{
    // Mute-safe shields the channel from mute groups only; isMutedByDca does not look at it.
    if (parameterBool(kMuteSafeSlot) || m_muteCheck == kNoMuteCheck)
        return false;
    const int32_t index = assignIndex();
    for (int32_t group = 0; group < kMuteGroupCount; ++group) {
        if (m_muteMaster.setIndices(group, 0, 0, 0, 0) != 0 || m_muteAssign.setIndices(index, group, 0, 0, 0) != 0)
            continue;
        int32_t masterRead = 0;
        int32_t assignRead = 0;
        const KVariant master = m_muteMaster.value(&masterRead);
        const KVariant assignment = m_muteAssign.value(&assignRead);
        // The sense is opposite to a DCA: a mute group silences its channels while its master is
        // on.
        if (masterRead == 0 && assignRead == 0 && isSet(master) && isSet(assignment))
            return true;
    }
    return false;
}

bool Widget_FaderOnButton::shouldBlink() const
{
    // A channel switched off is silent anyway, so it shows a steady face.
    if (!parameterBool(kSwitchSlot))
        return false;
    // The temporary release lifts a mute group's mute but not a DCA's: with both flags set and the
    // release on, the key still blinks.
    return (m_muteFlags & kMutedByDca) != 0
        || ((m_muteFlags & kMutedByMuteGroup) != 0 && !parameterBool(kTemporaryOffSlot));
}

void Widget_FaderOnButton::updateBlink()
{
    const bool blink = shouldBlink();
    ZephraChOnBlinkTimer& timer = ZephraChOnBlinkTimer::instance();
    // Only a change from not counted to counted, or back, reaches the timer, so repeated calls
    // cannot count a key twice.
    if (blink && m_blinking == 0)
        timer.addUser();
    else if (!blink && m_blinking != 0)
        timer.removeUser();
    m_blinking = blink ? 1 : 0;
}

int32_t Widget_FaderOnButton::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = PAButton::modelValueChanged(slot, modelData);
    if (slot == kMuteMasterSlot || slot == kMuteSafeSlot || slot == kMuteAssignSlot) {
        // Replaces one bit and keeps the other. If both are set and the DCA comes on, the DCA
        // branch leaves 0x2.
        m_muteFlags = static_cast<uint8_t>((m_muteFlags & ~kMutedByMuteGroup) | (isMutedByMuteGroup() ? kMutedByMuteGroup : 0));
    } else if (slot == kDcaOnSlot || slot == kDcaAssignSlot) {
        m_muteFlags = static_cast<uint8_t>((m_muteFlags & ~kMutedByDca) | (isMutedByDca() ? kMutedByDca : 0));
    }
    // Runs for every slot, because the switch and the temporary release affect blinking without
    // touching the flags.
    updateBlink();
    return result;
}

int32_t Widget_FaderOnButton::setState(int32_t index, bool confirm)
{
    // With a target chosen the key works the send, so the channel's mutes do not matter. A
    // disabled key swallows the press and still returns OK.
    if (m_keyMode == EditorStrip && m_target != 0) {
        if (m_targetDisabled == 0) {
            PAButton::setState(index, confirm);
            updateBlink();
        }
        return UIWidgets::kResultOk;
    }
    // In this mode the press goes to the switch even while the channel is muted.
    if (m_keyMode == ChannelView) {
        PAButton::setState(index, confirm);
        updateBlink();
        return UIWidgets::kResultOk;
    }
    // Tested before the mute group: if both mute the channel, a press changes nothing, as the
    // release could not make it audible.
    if ((m_muteFlags & kMutedByDca) != 0) {
        // Silenced by its DCA: nothing to switch here.
    } else if ((m_muteFlags & kMutedByMuteGroup) != 0) {
        // The mute group wins over the channel switch: the key releases the channel temporarily.
        setParameterValue(KVariant(static_cast<int32_t>(parameterBool(kTemporaryOffSlot) ? 0 : 1)), kTemporaryOffSlot);
    } else {
        PAButton::setState(index, confirm);
    }
    updateBlink();
    return UIWidgets::kResultOk;
}

int32_t Widget_FaderOnButton::shownState() const
{
    // A disabled key shows the on face, which paintEvent then draws faded.
    if (m_keyMode == EditorStrip && m_target != 0)
        return m_targetDisabled != 0 ? 1 : state();
    if (shouldBlink())
        return ZephraChOnBlinkTimer::instance().phase();
    // Reached when the switch is off or the release is on. The face follows the release, not the
    // switch.
    if ((m_muteFlags & kMutedByMuteGroup) != 0)
        return parameterBool(kTemporaryOffSlot) ? 1 : 0;
    return parameterBool(kSwitchSlot) ? 1 : 0;
}

void Widget_FaderOnButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect viewport = rect();
    const int32_t kind = m_channel.getKind();
    // Both range tests rely on the numeric order of the channel kinds, so a kind inserted into
    // that order may change what is drawn.
    const bool inputSide = kind >= ZephraChInfo::kInput && kind <= ZephraChInfo::kDCA;
    const bool outputSide = kind >= ZephraChInfo::kMix && kind <= ZephraChInfo::kFxBus;
    if (!inputSide && !outputSide) {
        if (!m_styles.empty()) {
            UIWidgets::paintBackground(painter, viewport, m_styles.front().backgroundType,
                QString::fromLatin1(m_styles.front().background));
        }
        return;
    }
    const int32_t shown = shownState();
    if (!isEnabled()) {
        // Filled before the opacity drops, so the grey is solid and only the face above it fades.
        painter.fillRect(viewport, QColor(QStringLiteral("#444444")));
        painter.setOpacity(kDisabledOpacity);
    }
    // Rejects a negative state and one beyond the supplied styles; no face is drawn then.
    if (shown >= 0 && static_cast<size_t>(shown) < m_styles.size()) {
        UIWidgets::paintFace(painter, viewport, kCentred, QStringLiteral("ON"), m_styles[static_cast<size_t>(shown)],
            isPressed(), false, -1);
    }
}

} // namespace ZEPHRA
