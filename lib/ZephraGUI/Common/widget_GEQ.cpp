/*
 * Runs the graphic equaliser of one mix or stereo channel: band faders in a scroll area, a curve
 * overview, meters, and the link and recall safe controls. The constructor builds the children
 * from a layout table, collects faders and labels per band and then binds model parameters to
 * numbered slots, with path aliases resolved from m_channel. Changes come back through
 * modelValueChanged, which refreshes the parts that depend on the slot. setChannel replaces
 * m_channel first and then rebinds and refreshes. Showing and hiding start and stop the overview's
 * timer and govern the fader assignment.
 */
#include "ZephraGUI/Common/widget_GEQ.h"

#include "ZephraGUI/Common/widget_GEQLayout.h"
#include "ZephraGUI/Common/widget_GEQ_p.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraView.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "surface/surface_PanelLEDState.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

#include <vector>

namespace ZEPHRA {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;

using namespace GEQWidgetDetail;

namespace {
    constexpr int32_t kMeterPoint = 14;
    constexpr int32_t kMixMeterGroup = 3;
    constexpr int32_t kStereoMeterGroup = 6;
    // A mask, not a bit position: the targets 8 and 12 contain it, the target 4 does not.
    constexpr int32_t kSafeTargetBit = 8;
    constexpr int32_t kGraphicEQModule = 4;
    constexpr int32_t kOtherMixerFamilyWithoutAssign = 4;
    // The overview's grid, evaluated every fourth point.
    constexpr uint32_t kGridPoints = 541;
    // 541 points make 540 intervals, a multiple of 4, so steps from the first point land exactly
    // on the last.
    constexpr uint32_t kGridStep = 4;
    // Origins of band-gain writes that move the focus: a strip's bank letter, or the encoder's '$'.
    constexpr uint8_t kFirstBankOrigin = 'a';
    // '$' sorts below 'a', so it can never fall into the range of bank letters.
    constexpr uint8_t kCentreOrigin = '$';
} // namespace

Widget_GEQ::Widget_GEQ(QWidget* parent, uint32_t word, ZephraChInfo channel, ICallBack* callback)
    : PAWidget(parent)
    , m_word(word)
    , m_channel(channel)
    , m_callback(callback)
    , m_curve(GEQLayout::kBandCount)
{
    setObjectName(QStringLiteral("Widget_GEQ"));
    resize(kWidth, kHeight);
    (void)m_linkControl.initialize(&m_fields);
    m_bankTable = &GEQTables::bankTable(readCurrentMixerType());
    connect(&m_shiftKey, &GEQShiftKey::held, this, &Widget_GEQ::panelShiftHolded);
    // Without the scroll area or the overview the constructor stops here with no slot bound;
    // writeSlot then refuses the later writes, including the destructor's.
    if (!build())
        return;
    // Must follow build(): it ends by colouring the recall safe label, which connectChildren has
    // looked up by then.
    nameSlots();
    // The meters have to be found before updateChannelControls runs, because updateMeters does
    // nothing while one of the three is null.
    m_meterMono = findChild<Widget_Meter*>(QStringLiteral("MeterMono"));
    m_meterStL = findChild<Widget_Meter*>(QStringLiteral("MeterStL"));
    m_meterStR = findChild<Widget_Meter*>(QStringLiteral("MeterStR"));
    // The tabs, link switch and meters show the channel from the start, not only after a change.
    (void)updateChannelControls(false);
    (void)updateAvailableBands();
    styleAllFaders();
}

Widget_GEQ::~Widget_GEQ()
{
    // Ends a pending shift key hold first, then takes back the knob assignment and the LED state,
    // which live outside this widget and would outlast it.
    m_shiftKey.cancel();
    (void)writeSlot(SlotKnobAssign, unsignedValue(0));
    (void)Surface::setPanelLEDState(kShiftLED, 0, 0);
}

bool Widget_GEQ::build()
{
    ZephraWidgetFactory factory;
    // A failed build is only reported and the work goes on with the children that exist. Just the
    // scroll area and the overview are indispensable; other children are checked for null where
    // they are used.
    if (factory.build(this, GEQLayout::table()) != kResultOk)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[W] Widget_GEQ: the layout is incomplete");
    m_faderScroll = findChild<UIWidgets::PAScrollArea*>(QStringLiteral("FaderScroll"));
    if (m_faderScroll == nullptr) {
        K_DBGBRK();
        return false;
    }
    m_faderScroll->setFlickEnabled(true);

    m_faderAssign = findChild<UIWidgets::PAButton*>(QStringLiteral("FaderAssign"));
    if (m_faderAssign != nullptr) {
        // Where the button has no function it is hidden and left unconnected.
        if (isEditor() || readCurrentMixerType() == kOtherMixerFamilyWithoutAssign)
            m_faderAssign->hide();
        else
            connect(m_faderAssign, &UIWidgets::PAButton::released, this, &Widget_GEQ::releaseButtonFaderAssign);
    }

    m_overview = findChild<UIWidgets::PAWidget*>(QStringLiteral("GraphOverview"));
    if (m_overview == nullptr) {
        K_DBGBRK();
        return false;
    }
    m_calculator = std::make_unique<EQCurveCalculator>(
        EQCurveCalculator::GraphicEQ {}, static_cast<int32_t>(kSampleRate), GEQLayout::kBandCount);
    (void)m_curve.initGrid(kGridPoints, kGridStep);
    m_overviewCache = std::make_unique<QPixmap>(m_overview->size());
    for (const char* image : { ":/GEQ/GEQ_bg_graph", ":/GEQ/GEQ_bg_graph_RTA" })
        (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);

    auto* faderBase = findChild<UIWidgets::PAWidget*>(QStringLiteral("FaderBase"));
    const int32_t contentWidth = faderBase != nullptr ? faderBase->width() : GEQLayout::kContentWidth;
    // The marker covers the same share of the overview as the visible part covers of the content.
    // A 500-pixel view of 2000 pixels in a 400-pixel overview gives 500 * 400 / 2000 = 100;
    // dividing first would round to 0.
    m_highlight = QRect(0, 0, m_faderScroll->width() * m_overview->width() / contentWidth, m_overview->height());
    if (faderBase != nullptr)
        collectBands(*faderBase);
    addMasks();
    connectChildren();
    return true;
}

// The tag of a fader or label is its band number, so the two of one band meet in the same entry of
// m_bands. Children of other kinds add no entry, which matters because the number of entries later
// serves as a limit for band numbers.
void Widget_GEQ::collectBands(UIWidgets::PAWidget& faderBase)
{
    for (UIWidgets::PAWidget* child : faderBase.findChildren<UIWidgets::PAWidget*>()) {
        const auto band = static_cast<uint32_t>(child->tag());
        if (auto* fader = qobject_cast<Widget_Slider*>(child)) {
            m_bands[band].fader = fader;
            connect(fader, &Widget_Slider::focuced, this, &Widget_GEQ::faderFocuced);
            connect(fader, &Widget_Slider::paintSliderFocusKnob, this, &Widget_GEQ::paintSliderKnobEvent);
            connect(fader, &PAWidget::delegatePanelEncoderEvent, this, &Widget_GEQ::encoderEventSlider);
            connect(fader, &PAWidget::delegatePanelButtonEvent, this, &Widget_GEQ::panelButtonEventSlider);
            GEQBandFader::prepare(*fader);
        } else if (auto* label = qobject_cast<UIWidgets::PALabel*>(child)) {
            m_bands[band].label = label;
        }
    }
}

void Widget_GEQ::addMasks()
{
    struct Mask {
        QRect rect;
        const char* image;
    };
    // Qt stacks a new child above its earlier siblings, so the masks must be made after the layout
    // to lie over the edges of the fader area.
    for (const Mask& each : { Mask { QRect(0, 150, 70, 281), ":/GEQ/GEQ_bg_mask_left" },
             Mask { QRect(575, 160, 34, 281), ":/GEQ/GEQ_bg_mask_right" } }) {
        // Owned by this widget as its Qt parent, which deletes it; no pointer is kept.
        auto* mask = new UIWidgets::PABase(this);
        mask->setGeometry(each.rect);
        (void)mask->setBackground(signedValue(0), UIWidgets::BackgroundNinePatch, each.image);
        mask->setClickable(false);
        mask->setDebuggable(false);
        mask->setOpaquePaintEvent(false);
    }
}

void Widget_GEQ::connectChildren()
{
    connect(m_overview, &PAWidget::delegatePaintEvent, this, &Widget_GEQ::paintGraphOverview);
    connect(m_overview, &PAWidget::delegateMouseEvent, this, &Widget_GEQ::mouseGraphOverview);
    connect(m_faderScroll, &UIWidgets::PAScrollArea::offsetChanged, this, &Widget_GEQ::faderScrolled);
    m_linkOn = findChild<UIWidgets::PAButton*>(QStringLiteral("LinkOn"));
    m_linkL = findChild<UIWidgets::PAButton*>(QStringLiteral("LinkL"));
    m_linkR = findChild<UIWidgets::PAButton*>(QStringLiteral("LinkR"));
    m_labelRecallSafe = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelRecallSafe"));
    // Pairs each button with its handler. A button that the layout did not produce is null and is
    // passed over, so the remaining ones still work.
    const struct {
        UIWidgets::PAButton* button;
        void (Widget_GEQ::*slot)(UIWidgets::PAButton*);
    } releases[] = {
        { m_linkOn, &Widget_GEQ::releaseButtonLinkOn },
        { m_linkL, &Widget_GEQ::releaseButtonLinkL },
        { m_linkR, &Widget_GEQ::releaseButtonLinkR },
        { findChild<UIWidgets::PAButton*>(QStringLiteral("RecallSafe")), &Widget_GEQ::releaseButtonRecallSafe },
    };
    for (const auto& each : releases) {
        if (each.button != nullptr)
            connect(each.button, &UIWidgets::PAButton::released, this, each.slot);
    }
    if (auto* recallSafe = findChild<UIWidgets::PAButton*>(QStringLiteral("RecallSafe")))
        connect(recallSafe, &PAWidget::delegatePaintEvent, this, &Widget_GEQ::paintRecallSafeButton);
}

// Binds the slots through which modelValueChanged is told of changes. The band gain path carries
// no indexes, so one binding covers the gains of all bands, and onBandGainChanged reads the band
// from the change itself.
void Widget_GEQ::nameSlots()
{
    (void)setParameterName(QStringLiteral("#GAIN_BAND_SEL_CH/GEQ/Band/Gain"), SlotAnyBandGain, false);
    faderScrolled();
    const struct {
        uint32_t slot;
        const char* name;
    } names[] = {
        { SlotSelectedChannel, "/ConsoleSetup/Common:0/SelectedCH:0" },
        { SlotRelation, "#SEL_CH/Signal:0/Relation:0" },
        { SlotLRLink, "#SEL_CH/GEQ:0/LRLink:0" },
        { SlotGEQOn, "#SEL_CH/GEQ:0/On:0" },
        { SlotSafeOn, "/Setup/RecallSafe:0/PZ:0/#SEL_RSAFE_FXTYPE/SafeOn:0" },
        { SlotSafeTarget, "/Setup/RecallSafe:0/PZ:0/#SEL_RSAFE_FXTYPE/Target:0" },
        { SlotFaderAssign, "/ConsoleSetup/Common:0/GEQOnFader:0/On:0" },
        { SlotFaderAssignTarget, "/ConsoleStatus/Common:0/GEQOnFader:0/TargetGEQ:0" },
        { SlotKnobAssign, "/ConsoleStatus/GUI:0/GEQ:0/KnobAssign:0" },
        { SlotBandSelect, "/ConsoleStatus/GUI:0/GEQ:0/BandSelect:0" },
        { SlotScreenFaderAssign, "/ConsoleStatus/GUI:0/GEQ:0/GEQOnFader:0/On:0" },
    };
    // A name that finds nothing stays unbound; the widget then leaves that part alone.
    for (const auto& each : names)
        (void)setParameterName(QString::fromLatin1(each.name), each.slot, false);
    (void)updateRecallSafeLabel();
}

bool Widget_GEQ::isEditor() const
{
    return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
}

Widget_Slider* Widget_GEQ::fader(uint32_t band) const
{
    // find instead of the index operator, which would add an empty entry for an unknown band and
    // so raise the limit checked for SlotBandSelect.
    const auto found = m_bands.find(band);
    return found != m_bands.end() ? found->second.fader : nullptr;
}

UIWidgets::PALabel* Widget_GEQ::valueLabel(uint32_t band) const
{
    const auto found = m_bands.find(band);
    return found != m_bands.end() ? found->second.label : nullptr;
}

// Null when the focus is on something other than a band fader, or nowhere.
Widget_Slider* Widget_GEQ::focusedFader() const
{
    for (const auto& each : m_bands) {
        if (each.second.fader != nullptr && each.second.fader->hasFocus())
            return each.second.fader;
    }
    return nullptr;
}

// Unlike the path of SlotAnyBandGain this one names a single band: band 12 ends in
// "/GEQ:0/Band:12/Gain:0".
QString Widget_GEQ::bandGainPath(uint32_t band) const
{
    return QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress))
        + QStringLiteral("/GEQ:0/Band:%1/Gain:0").arg(band);
}

// A slot whose name found nothing has no model data; the write then fails here, so callers need
// not know which slots are bound.
int32_t Widget_GEQ::writeSlot(uint32_t slot, const KVariant& value)
{
    if (modelData(slot) == nullptr)
        return kResultFailed;
    return setParameterValue(value, slot);
}

bool Widget_GEQ::focusBand(uint32_t band)
{
    // False tells the caller that the band has no fader and the focus has not moved.
    Widget_Slider* target = fader(band);
    if (target == nullptr)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- Channel -------------------------------------------------------------------------------

int32_t Widget_GEQ::setChannel(const ZephraChInfo& channel)
{
    // Has to be replaced before the rebinding, since evaluateParameterAddress resolves the aliases
    // from m_channel; the other order would bind the slots to the old channel again.
    m_channel = channel;
    (void)rebindParameters(true);
    (void)writeStartBand();
    (void)updateAvailableBands();
    styleAllFaders();
    // Rebinding tells no change, so what shows the channel is refreshed here.
    (void)updateChannelControls(true);
    (void)updateRecallSafeLabel();
    invalidateOverview();
    // Outside the Editor the analyser is pointed at the new channel as well. The binding is needed
    // for this one write only, so it is a local object and not a slot.
    if (!isEditor()) {
        ModelFramework::TempModelData target;
        if (bindTempModelData(target, QStringLiteral("/Volatile/Meter:0/RTA:0/Target:0")) == kResultOk
            && target.get() != nullptr)
            (void)target.setValue(unsignedValue(m_channel.toId()), 0);
    }
    return kResultOk;
}

bool Widget_GEQ::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    return resolveChannelAliases(m_channel, parameter);
}

// Replaces the aliases in place and tells whether there were any. For mix number 3,
// "/#SEL_RSAFE_FXTYPE/SafeOn:0" becomes "/Mix:3/SafeOn:0". A path without one of the three tokens,
// such as one with #SEL_CH, stays unchanged and gives false, as does a channel of another kind.
bool Widget_GEQ::resolveChannelAliases(const ZephraChInfo& channel, QString& parameter)
{
    const int32_t kind = channel.getKind();
    if (kind != ZephraChInfo::kMix && kind != ZephraChInfo::kStereo)
        return false;
    const QString typed = QStringLiteral("%1:%2")
                              .arg(kind == ZephraChInfo::kMix ? QStringLiteral("Mix") : QStringLiteral("Stereo"))
                              .arg(channel.getNumber());
    bool resolved = false;
    // QString::replace does not tell whether it found the token, hence the separate test that sets
    // the result.
    const auto replace = [&parameter, &resolved](const QString& token, const QString& text) {
        if (!parameter.contains(token))
            return;
        parameter.replace(token, text);
        resolved = true;
    };
    QString allChannels = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress));
    // Strips each index, so "Mix:3" becomes "Mix" and the path stands for all channels of the
    // kind.
    allChannels.remove(QRegularExpression(QStringLiteral(":\\d+")));
    replace(QStringLiteral("#GAIN_BAND_SEL_CH"), allChannels);
    replace(QStringLiteral("#SEL_RSAFE_FXTYPE"), typed);
    replace(QStringLiteral("#GEQ"), typed);
    return resolved;
}

bool Widget_GEQ::isPaired() const
{
    return parameterInt(SlotRelation) != 0;
}

int32_t Widget_GEQ::updateChannelControls(bool repaint)
{
    // A stereo channel always has two sides, while a mix has them only when it is paired;
    // otherwise the three link buttons are hidden.
    const bool stereo = m_channel.getKind() == ZephraChInfo::kStereo;
    const bool shown = stereo || isPaired();
    const int32_t number = m_channel.getNumber();
    for (UIWidgets::PAButton* button : { m_linkL, m_linkOn, m_linkR }) {
        if (button != nullptr)
            button->setVisible(shown);
    }
    if (m_linkL != nullptr && m_linkR != nullptr) {
        // Numbers count from 0 and captions from 1. The integer division finds the pair: mix 4 and
        // mix 5 both give 5 / 2 * 2 = 4, hence MIX5 and MIX6.
        m_linkL->setText(stereo ? QStringLiteral("L") : QStringLiteral("MIX%0").arg(number / 2 * 2 + 1));
        m_linkR->setText(stereo ? QStringLiteral("R") : QStringLiteral("MIX%0").arg(number / 2 * 2 + 2));
    }
    (void)updateLinkButton(repaint);
    const bool odd = (number & 1) != 0;
    // isHidden reports only the button's own hiding. isVisible would also be false while the
    // parent is not shown yet, and the constructor's call would then leave the states unset. An
    // odd number is the right side, so number 5 lights R.
    if (m_linkR != nullptr && !m_linkR->isHidden()) {
        (void)m_linkR->setState(odd ? 1 : 0, false);
        if (repaint)
            m_linkR->update();
    }
    if (m_linkL != nullptr && !m_linkL->isHidden()) {
        (void)m_linkL->setState(odd ? 0 : 1, false);
        if (repaint)
            m_linkL->update();
    }
    updateMeters();
    return kResultOk;
}

void Widget_GEQ::updateMeters()
{
    const int32_t kind = m_channel.getKind();
    // Works on all three meters or none, so that the mono meter and the stereo pair can never show
    // together.
    if ((kind != ZephraChInfo::kMix && kind != ZephraChInfo::kStereo) || m_meterMono == nullptr
        || m_meterStL == nullptr || m_meterStR == nullptr)
        return;
    const int32_t group = kind == ZephraChInfo::kMix ? kMixMeterGroup : kStereoMeterGroup;
    const int32_t block = ZephraMeterPool::getMeterIndex(group, kMeterPoint);
    const int32_t number = m_channel.getNumber();
    // Clearing or setting the lowest bit gives both sides from either one: number 4 and number 5
    // both lead to 4 on the left and 5 on the right.
    if (kind == ZephraChInfo::kStereo || isPaired()) {
        m_meterMono->hide();
        (void)m_meterStL->setMeterPoint(group, kMeterPoint, block, number & ~1);
        (void)m_meterStR->setMeterPoint(group, kMeterPoint, block, number | 1);
        m_meterStL->show();
        m_meterStR->show();
    } else {
        (void)m_meterMono->setMeterPoint(group, kMeterPoint, block, number);
        m_meterMono->show();
        m_meterStL->hide();
        m_meterStR->hide();
    }
}

int32_t Widget_GEQ::updateLinkButton(bool repaint)
{
    if (m_linkOn == nullptr)
        return kResultFailed;
    // Relies on updateChannelControls having set the visibility before; a hidden button keeps its
    // old state until it is shown again and refreshed.
    if (!m_linkOn->isHidden()) {
        (void)m_linkOn->setState(m_linkControl.isLinkSwitchOn(m_channel, ZephraMMSLinkControl::kModuleGEQ) ? 1 : 0,
            false);
        if (repaint)
            m_linkOn->update();
    }
    return kResultOk;
}

void Widget_GEQ::releaseButtonLinkOn(UIWidgets::PAButton*)
{
    // Switching off happens at once. Switching on only opens a confirmation view with the
    // channel's id, so the link is still off when this handler returns.
    if (m_linkControl.isLinkSwitchOn(m_channel, ZephraMMSLinkControl::kModuleGEQ)) {
        // The link control checks the rights and tells a refusal itself.
        (void)m_linkControl.turnLinkSwitchOff(m_channel, ZephraMMSLinkControl::kModuleGEQ);
        return;
    }
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    if (guiSystem == nullptr)
        return;
    const QVariantMap properties { { QStringLiteral("_ChInfoData"), QVariant::fromValue(m_channel.toId()) } };
    (void)guiSystem->openView(QStringLiteral("View_ConfirmGEQLinkOn"), properties, true);
}

void Widget_GEQ::releaseButtonLinkL(UIWidgets::PAButton*)
{
    (void)selectPairSide(true);
}

void Widget_GEQ::releaseButtonLinkR(UIWidgets::PAButton*)
{
    (void)selectPairSide(false);
}

int32_t Widget_GEQ::selectPairSide(bool left)
{
    const int32_t number = m_channel.getNumber();
    const bool odd = (number & 1) != 0;
    // Nothing to do when the wanted side is already selected. Even numbers are left, odd ones
    // right: for number 5, R ends here and L goes on to number 4.
    if (left != odd)
        return kResultOk;
    if (modelData(SlotSelectedChannel) == nullptr)
        return kResultFailed;
    // A copy, so a refused number leaves m_channel as it was. The handler writes only the selected
    // channel to the model and does not switch this widget itself.
    ZephraChInfo partner = m_channel;
    if (partner.setNumber(left ? number - 1 : number + 1) < 0)
        return kResultFailed;
    return setParameterValue(unsignedValue(partner.toId()), SlotSelectedChannel);
}

// ---- Recall safe and available bands ----------------------------------------------------------

int32_t Widget_GEQ::updateRecallSafeLabel()
{
    if (m_labelRecallSafe == nullptr)
        return kResultFailed;
    const bool safe = parameterInt(SlotSafeOn) != 0;
    const int32_t target = parameterInt(SlotSafeTarget);
    // A target of 0 counts as including the equaliser, as does any value with the mask bit set.
    // The label turns green only if recall safe is on as well.
    const bool targeted = target == 0 || (target & kSafeTargetBit) != 0;
    (void)m_labelRecallSafe->setTextColor(QColor(safe && targeted ? "#82C212" : "#DADADA"));
    m_labelRecallSafe->update();
    return kResultOk;
}

void Widget_GEQ::releaseButtonRecallSafe(UIWidgets::PAButton*)
{
    emit requestViewOpen(QStringLiteral("View_SettingRecallSafe"));
}

void Widget_GEQ::paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    // Reports the event as not consumed for a widget of another kind; for a button the flag keeps
    // the value the caller gave it.
    if (button == nullptr) {
        returnConsumed = false;
        return;
    }
    QPainter painter(button);
    (void)UIWidgets::paintImage(painter, QPoint(13, 11),
        button->isHandled() ? QStringLiteral(":/Common/Button/bt_jump_off_handled")
                            : QStringLiteral(":/Common/Button/bt_jump_off"));
}

int32_t Widget_GEQ::updateAvailableBands()
{
    auto* count = findChild<UIWidgets::PALabel*>(QStringLiteral("AvailableBands"));
    if (count == nullptr || findChild<UIWidgets::PAWidget*>(QStringLiteral("FaderBase")) == nullptr)
        return kResultFailed;
    int32_t available = 0;
    // On failure the shown count and the enabled states stay as they were.
    if (m_linkControl.countAdjustedGEQBands(m_channel, available) < 0)
        return kResultFailed;
    (void)count->setText(QStringLiteral("%0").arg(available));
    count->update();
    // With a count of 0, a band at gain 0 is disabled while one with a non-zero gain stays
    // enabled, so it can still be brought back to 0. The label of a band follows its fader.
    for (const auto& each : m_bands) {
        // With no band left only the bands already in use stay adjustable.
        const bool enabled = available > 0
            || (each.second.fader != nullptr && each.second.fader->parameterValue(0).getInteger() != 0);
        if (each.second.fader != nullptr)
            each.second.fader->setEnabled(enabled);
        if (each.second.label != nullptr)
            each.second.label->setEnabled(enabled);
    }
    return kResultOk;
}

// ---- Model changes, showing and hiding ----------------------------------------------------------

int32_t Widget_GEQ::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    (void)PAWidget::modelValueChanged(slot, modelData);
    // Slots without a case of their own, such as SlotGEQOn and SlotSelectedChannel, take the
    // default branch, which redraws the curve and restyles the faders.
    switch (slot) {
    case SlotRelation:
        (void)updateChannelControls(true);
        invalidateOverview();
        break;
    case SlotLRLink:
        (void)updateLinkButton(true);
        invalidateOverview();
        break;
    case SlotSafeOn:
    case SlotSafeTarget:
        (void)updateRecallSafeLabel();
        break;
    case SlotAnyBandGain:
        onBandGainChanged(modelData);
        break;
    case SlotFaderAssign:
        (void)updateFaderAssignTarget();
        break;
    case SlotKnobAssign:
        m_knobAssign = static_cast<uint32_t>(parameterInt(SlotKnobAssign));
        break;
    case SlotBandSelect: {
        const int32_t band = parameterInt(SlotBandSelect);
        // The sign is tested before the conversion to unsigned. An unknown band gives null and is
        // ignored.
        Widget_Slider* selected = band >= 0 && static_cast<uint32_t>(band) < m_bands.size()
            ? fader(static_cast<uint32_t>(band))
            : nullptr;
        // isVisible keeps a hidden page from taking the focus. A fader that already has it is left
        // alone, so a selection that merely repeats the current focus changes nothing.
        if (selected != nullptr && selected->isVisible() && !selected->hasFocus()) {
            selected->setFocus(Qt::OtherFocusReason);
            (void)keepFocusedFaderInBank();
        }
        break;
    }
    default:
        invalidateOverview();
        styleAllFaders();
        break;
    }
    return kResultOk;
}

void Widget_GEQ::onBandGainChanged(ModelFramework::IModelData* modelData)
{
    if (modelData == nullptr)
        return;
    std::vector<uint32_t> indexes;
    (void)modelData->getIndexes(indexes);
    // The binding covers all bands, so the band must come from the indexes of the changed value.
    // For "Mix:5/GEQ:0/Band:12/Gain:0" they are 5, 0, 12, 0, and the third is the band; a shorter
    // list has none.
    if (indexes.size() < 3)
        return;
    const uint32_t band = indexes[2];
    uint8_t origin = 0;
    // The gain itself is not needed here; the value is read for its origin, which tells who wrote
    // it.
    int32_t error = 0;
    (void)modelData->getValue(0, &origin, &error);
    invalidateOverview();
    (void)updateAvailableBands();
    // With the focus elsewhere, the changed band becomes the selected one. While a child of this
    // widget has the focus, a change from outside must not pull the selection away.
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !isAncestorOf(focus))
        (void)writeSlot(SlotBandSelect, signedValue(static_cast<int32_t>(band)));
    // Without a table the count is 0 and no letter matches. With three banks the origins 'a' to
    // 'c' move the focus to the changed band, and '$' centres the fader that has it.
    const uint32_t banks = m_bankTable != nullptr ? m_bankTable->bankCount : 0;
    if (origin >= kFirstBankOrigin && origin < kFirstBankOrigin + banks) {
        if (focusBand(band))
            (void)keepFocusedFaderInBank();
    } else if (origin == kCentreOrigin) {
        (void)centreFocusedFader();
    }
    (void)updateShiftLED(false);
}

void Widget_GEQ::showEvent(QShowEvent* event)
{
    PAWidget::showEvent(event);
    m_overviewDirty = true;
    m_active = true;
    // Qt can send a further show event without a hide in between, so a running timer is kept
    // instead of starting a second one whose id would be lost.
    if (!isEditor() && m_rtaTimer == 0)
        m_rtaTimer = startTimer(kRTARepaintMs, Qt::CoarseTimer);
    ZephraView* current = nullptr;
    if (auto* guiSystem = dynamic_cast<ZephraGUISystem*>(findGUISystem()))
        current = guiSystem->currentView();
    QString moduleView;
    QVariantMap properties;
    (void)ZephraGUIUtil::viewOfModule(moduleView, properties, kGraphicEQModule);
    // The fader assignment is taken up only if the current view is the equaliser's own, or if
    // there is none. Embedded in another view, the widget leaves the assignment as it is.
    if (current == nullptr || (current->viewInfo() != nullptr && current->viewInfo()->viewName() == moduleView)) {
        (void)writeFaderAssignOn(parameterBool(SlotScreenFaderAssign));
        m_knobAssign = static_cast<uint32_t>(parameterInt(SlotKnobAssign));
    }
}

void Widget_GEQ::hideEvent(QHideEvent* event)
{
    (void)writeFaderAssignOn(false);
    (void)writeFaderAssignTarget(0);
    // 0 stands for no timer, so resetting the id lets the next showEvent start a new one.
    if (m_rtaTimer != 0) {
        killTimer(m_rtaTimer);
        m_rtaTimer = 0;
    }
    PAWidget::hideEvent(event);
}

void Widget_GEQ::timerEvent(QTimerEvent* event)
{
    // The timer only repaints the overview; events of other timers go on to the base class. Timer
    // ids in Qt are never 0, so nothing matches while the timer is stopped.
    if (event->timerId() == m_rtaTimer && m_overview != nullptr) {
        m_overview->update();
        return;
    }
    PAWidget::timerEvent(event);
}

} // namespace ZEPHRA
