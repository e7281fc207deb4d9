/*
 * Draws an editor strip's fader together with its level meters, keeping frequent meter repaints
 * cheap. The still parts sit in m_cache, which is filled again only when m_cacheDirty is set;
 * name, meter bars and knob go on top in that order. updateMeters binds the meters to the pool by
 * channel, stereo link and metering point, and updateMeterRegion asks for a repaint of just the
 * rows that changed. paintEvent recognises such a paint by m_meterArea and then reuses the knob
 * place in m_knobOffset, as long as m_knobKnown holds.
 */
#include "editor/Widget_EditorChStripSlider.h"

#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "editor/Widget_EditorChStripMeter.h"
#include "klib/KVariant.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {

    enum Slot : uint32_t {
        kLevelSlot = 0,
        kRelationSlot = 1,
        kNameSlot = 2,
        kTargetColourSlot = 3,
        kTargetSlot = 4,
        kMeterPointSlot = 5,
    };

    const char* const kBackground = ":/Editor/ChStrip/Slider/chstrip_slider_bg";
    const char* const kGroove = ":/Editor/ChStrip/Slider/chstrip_slider_base";
    const char* const kNominal = ":/Editor/ChStrip/Slider/chstrip_slider_nominal";
    const char* const kKnobPrefix = ":/Editor/ChStrip/Slider/Knobs/slider_knob_";
    // updateKnobColour builds its image path from the same prefix and a lower-cased colour name,
    // so a colour missing here would be used without being registered in the constructor.
    const char* const kKnobColours[]
        = { "blue", "gray", "green", "master", "orange", "pink", "purple", "red", "skyblue", "wht", "yellow" };

    constexpr int32_t kNoMeterGroup = 24;
    constexpr int32_t kMonitorGroup = 7;
    constexpr int32_t kUndefinedPoint = 22;
    constexpr int32_t kPressDelayMs = 300;
    constexpr int32_t kEditorFaderKind = 6;
    constexpr int kKnobWidth = 29;
    constexpr int kKnobHeight = 18;
    constexpr int kMeterTop = 16;
    constexpr int kMeterWidth = 3;
    // The meters leave 27 pixels of the fader's height.
    constexpr int kMeterHeightMargin = 27;
    // The place at 12 covers columns 12 to 14 and overlaps those at 10 and 14. That works because
    // updateMeters shows either the mono meter or the left and right pair, not both.
    constexpr int kMeterX[] = { 12, 10, 14 };
    // A zoomed view repaints a pixel or two round each place it was asked to.
    constexpr int kPassMargin = 2;
    constexpr int32_t kNameFont = 7;
    // The name reads upwards from just above the knob at its lowest (18 high), not under it.
    constexpr int kNameX = kKnobHeight + 1;
    // ... and ends where it always did, 8 pixels below the top.
    constexpr int kNameTopGap = 8;
    constexpr int kNameY = 28;
    constexpr int kNameHeight = 18;

    // Meter groups by channel kind 0..15.
    constexpr int32_t kMeterGroups[ZephraChInfo::kKindCount]
        = { 24, 24, 24, 0, 0, 1, 2, 24, 24, 3, 24, 7, 24, 6, 4, 5 };

    QString textOf(const KVariant& value)
    {
        return value.getType() == KVariant::TypeString ? QString::fromUtf8(value.getString()) : QString();
    }

    bool hasMeterSide(const ZephraChInfo& channel)
    {
        return channel.isInputSide() || channel.isOutputSide();
    }

    bool isValidKind(int32_t kind)
    {
        return kind >= 0 && kind < ZephraChInfo::kKindCount;
    }

} // namespace

int32_t Widget_EditorChStripSlider::meterGroupOf(int32_t kind)
{
    return isValidKind(kind) ? kMeterGroups[kind] : kNoMeterGroup;
}

// The monitor group has one fixed point whatever the setting says. For the rest, an unbound slot,
// a setting that maps to a negative point or a channel on neither side gives kUndefinedPoint.
int32_t Widget_EditorChStripSlider::meterPointOf(
    const ZephraChInfo& channel, int32_t group, bool pointBound, int32_t pointSetting)
{
    if (group == kMonitorGroup)
        return 19;
    const int32_t point = ZephraMeterPool::pointOfSetting(channel.isOutputSide(), pointSetting);
    if (!pointBound || point < 0 || !(channel.isInputSide() || channel.isOutputSide()))
        return kUndefinedPoint;
    return point;
}

Widget_EditorChStripSlider::Widget_EditorChStripSlider(QWidget* parent, const ZephraChInfo& channel, uint8_t masterFlag)
    : Widget_Slider(parent, 0, 1)
    , m_channel(channel)
    , m_linkControl(MMSFUNC::makeStereoLinkControl(m_fields))
    , m_masterFlag(masterFlag)
{
    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    for (const char* path : { kBackground, kGroove, kNominal })
        cache.registerPixmap(QLatin1String(path), true);
    for (const char* colour : kKnobColours)
        cache.registerPixmap(QLatin1String(kKnobPrefix) + QLatin1String(colour), true);
    setObjectName(QStringLiteral("Widget_EditorChStripSlider"));
    setOrientation(kVertical);
    setValueBar(UIWidgets::BackgroundImage, kGroove);
    setGroove(UIWidgets::BackgroundImage, kGroove);
    setHoldTime(kPressDelayMs);
    setFineControl(true);
    setOpaquePaintEvent(true);
    setBarMode(0);
    setKind(kEditorFaderKind);
    setKnobSize(kKnobWidth, kKnobHeight);
    setNominalMark(true);
    setKnobInside(true);

    setParameterName(QStringLiteral("#FADER/Level:0"), kLevelSlot, false);
    setParameterName(QStringLiteral("/Mixing/#CH_ELM/Signal:0/Relation:0"), kRelationSlot, false);
    setParameterName(QStringLiteral("/Mixing/#CH_ELM/Label:0/Name:0"), kNameSlot, false);
    setParameterName(QStringLiteral("/Mixing/#SEND_CH_ELM/Label:0/Color:0"), kTargetColourSlot, false);
    setParameterName(QStringLiteral("/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0"), kTargetSlot, false);
    // Such a channel gets neither meters nor a metering point parameter; the null test in
    // updateMeters covers this case.
    if (!hasMeterSide(m_channel))
        return;
    setParameterName(m_channel.isInputSide() ? QStringLiteral("/Setup/Meter:0/Input:0/Point:0")
                                             : QStringLiteral("/Setup/Meter:0/Output:0/Point:0"),
        kMeterPointSlot, false);
    for (int i = 0; i < 3; ++i) {
        auto* meter = new (std::nothrow) Widget_EditorChStripMeter(this, kNoMeterGroup, 19, 0);
        if (meter == nullptr)
            continue;
        // The group, point and height given here hold only until updateMeters binds a shown meter
        // and resizeEvent sizes it.
        meter->setGeometry(kMeterX[i], kMeterTop, kMeterWidth, 55);
        meter->setUpdateInterval(0);
        meter->hide();
        m_meters[static_cast<size_t>(i)] = meter;
    }
}

Widget_EditorChStripSlider::~Widget_EditorChStripSlider() = default;

Widget_EditorChStripMeter* Widget_EditorChStripSlider::meter(int index) const
{
    return index >= 0 && index < 3 ? m_meters[static_cast<size_t>(index)] : nullptr;
}

// The base class handles the change first and its result is returned. A new level only makes the
// next paint look up the knob's place again, a changed link or metering point rebinds the meters,
// and a changed target or target colour chooses the knob image again.
int32_t Widget_EditorChStripSlider::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_Slider::modelValueChanged(slot, modelData);
    if (slot == kLevelSlot)
        m_knobKnown = false;
    else if (slot == kRelationSlot || slot == kMeterPointSlot)
        updateMeters();
    else if (slot == kTargetColourSlot || slot == kTargetSlot)
        updateKnobColour();
    return result;
}

int32_t Widget_EditorChStripSlider::invalidateCache()
{
    // Set before updateMeters, which then leaves the repaint to the update() below.
    m_cacheDirty = true;
    m_knobKnown = false;
    updateMeters();
    updateKnobColour();
    update();
    return UIWidgets::kResultOk;
}

// Monitor channels pair up by number, an even one with the next odd one: 2 gives 3 and 3 gives 2.
// Other kinds ask the link control. The partner is meaningful only when the result is true.
bool Widget_EditorChStripSlider::linkedPartner(ZephraChInfo& partner)
{
    const int32_t number = m_channel.getNumber();
    if (m_channel.getKind() == ZephraChInfo::kMonitor) {
        partner = ZephraChInfo(ZephraChInfo::kMonitor, (number % 2) != 0 ? number - 1 : number + 1);
        return partner.isAvailable();
    }
    return m_linkControl && m_linkControl->getPartner(m_channel, partner) == 0 && partner.isValid();
}

int32_t Widget_EditorChStripSlider::updateMeters()
{
    const int32_t kind = m_channel.getKind();
    if (!isValidKind(kind))
        return UIWidgets::kResultFailed;
    if (m_meters[kMonoMeter] == nullptr)
        return UIWidgets::kResultOk;
    const int32_t group = meterGroupOf(kind);
    const bool pointBound = modelData(kMeterPointSlot) != nullptr;
    const int32_t point = meterPointOf(m_channel, group, pointBound, pointBound ? parameterInt(kMeterPointSlot) : 0);
    const bool linked = m_linkControl && m_linkControl->isLinked(m_channel);

    // All three start at the strip's own channel, so a linked channel whose partner can't be found
    // shows its own level on both sides. Otherwise the lower number goes left: channels 4 and 5,
    // once linked, both show 4 on the left and 5 on the right.
    int32_t positions[3] = { m_channel.getNumber(), m_channel.getNumber(), m_channel.getNumber() };
    ZephraChInfo partner;
    if (linked && linkedPartner(partner)) {
        positions[kLeftMeter] = std::min(positions[kMonoMeter], partner.getNumber());
        positions[kRightMeter] = std::max(positions[kMonoMeter], partner.getNumber());
    }
    // The pool numbers the second input range after the first.
    const int32_t offset = kind == ZephraChInfo::kInput2 ? ZephraChInfo::getInputChCount() : 0;
    const int32_t blockIndex = ZephraMeterPool::getMeterIndex(group, point);
    bool shownChanged = false;
    for (int i = 0; i < 3; ++i) {
        Widget_EditorChStripMeter* meter = m_meters[static_cast<size_t>(i)];
        if (meter == nullptr)
            continue;
        const bool shown = group != kNoMeterGroup && (i == kMonoMeter ? !linked : linked);
        shownChanged = shownChanged || shown != meter->isShown();
        meter->setShown(shown);
        if (shown)
            meter->setMeterPoint(group, point, blockIndex, positions[i] + offset);
    }
    updateMeterArea();
    // The meters' backgrounds are part of the cache, so showing or hiding one means drawing it
    // again. invalidateCache and resizeEvent mark the cache dirty themselves and ask for their own
    // repaint.
    if (shownChanged && !m_cacheDirty) {
        m_cacheDirty = true;
        update();
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_EditorChStripSlider::updateKnobColour()
{
    const int32_t target = modelData(kTargetSlot) != nullptr ? parameterInt(kTargetSlot) : 0;
    const int32_t kind = m_channel.getKind();
    const bool inputSide = kind >= ZephraChInfo::kInput && kind <= ZephraChInfo::kFxReturn;
    const bool matrixTarget = (kind == ZephraChInfo::kMix || kind == ZephraChInfo::kStereo) && (target == 17 || target == 18);
    QString colour;
    // Target 0 keeps the white knob. Otherwise the target's colour is used on strips with
    // m_masterFlag 1, on input side kinds, and on mix and stereo channels only for targets 17 and
    // 18.
    if (target != 0 && (m_masterFlag == 1 || inputSide || matrixTarget))
        colour = textOf(parameterValue(kTargetColourSlot));
    if (colour.isEmpty())
        colour = QStringLiteral("wht");
    const std::string image = std::string(kKnobPrefix) + colour.toLower().toStdString();
    // The path is kept in m_knobImages because the local string's buffer is gone once the method
    // returns. A colour used before finds its existing entry.
    const char* knob = m_knobImages.insert(image).first->c_str();
    setKnobStyle(0, "white", nullptr, nullptr, UIWidgets::BackgroundImage, knob, knob);
    update();
    return UIWidgets::kResultOk;
}

// A meter at x 12, 3 pixels wide, covers columns 10 to 16 here. paintEvent takes a paint for a
// meter pass only if it lies fully inside this area, so the area has to be rebuilt whenever a
// meter moves, changes size or is shown or hidden.
void Widget_EditorChStripSlider::updateMeterArea()
{
    m_meterArea = QRegion();
    for (Widget_EditorChStripMeter* meter : m_meters) {
        if (meter != nullptr && meter->isShown())
            m_meterArea += meter->geometry().adjusted(-kPassMargin, -kPassMargin, kPassMargin, kPassMargin);
    }
}

void Widget_EditorChStripSlider::updateMeterRegion()
{
    QRegion region;
    for (Widget_EditorChStripMeter* meter : m_meters) {
        if (meter == nullptr)
            continue;
        // takeChange also fixes the level that a partial paint will draw, so the rows to repaint
        // must come from this same call. A hidden meter gives an empty rectangle.
        const QRect change = meter->takeChange();
        if (!change.isEmpty())
            region += change.translated(meter->pos());
    }
    m_meterRegion = region;
    // The strips' meters and the window's other meters of this round are drawn in one frame.
    if (!region.isEmpty())
        update(region);
}

bool Widget_EditorChStripSlider::isFaded() const
{
    return !isEnabled() || modelData(kLevelSlot) == nullptr || !hasValidChannel();
}

bool Widget_EditorChStripSlider::hasValidChannel() const
{
    return m_channel.getKind() != ZephraChInfo::kNone && m_channel.isValid();
}

void Widget_EditorChStripSlider::paintBackground(QPainter& painter)
{
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundNinePatch, QLatin1String(kBackground));
    // A strip whose channel is gone still shows its fader, faded: groove, bar and knob.
    painter.save();
    // The fading is drawn into the cache, so a change of isFaded reaches the groove and bar only
    // once m_cacheDirty is set. The meter backgrounds come after restore() and aren't faded.
    if (isFaded())
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    paintGroove(painter, rect());
    paintValueBar(painter, rect());
    painter.restore();
    for (Widget_EditorChStripMeter* meter : m_meters) {
        if (meter != nullptr)
            meter->paintMeterBackground(painter, meter->geometry());
    }
}

QRect Widget_EditorChStripSlider::nameRect() const
{
    // The name runs upwards from above the knob's rest, turned a quarter.
    const int length = height() - kNameX - kNameTopGap;
    // These are upright widget coordinates, unlike the turned ones in paintName. At height 200 the
    // length is 200 - 19 - 8 = 173, which gives rows 8 to 180, clear of the 18 rows of a knob at
    // its lowest.
    return QRect(kNameY, height() - kNameX - length, kNameHeight, length);
}

QString Widget_EditorChStripSlider::faderName() const
{
    // The monitor has no name of its own in the model: its fader carries the channel's title.
    if (m_channel.getKind() == ZephraChInfo::kMonitor)
        return QString::fromStdString(m_channel.getName(ZephraChInfo::kNameLong));
    return textOf(parameterValue(kNameSlot));
}

void Widget_EditorChStripSlider::paintName(QPainter& painter)
{
    const QString name = faderName();
    if (name.isEmpty())
        return;
    const int h = height();
    const int length = h - kNameX - kNameTopGap;
    painter.save();
    painter.translate(0, h);
    // After the move to the bottom left corner and this turn, x runs up the fader and y runs to
    // the right: the point (19, 28) lands 28 pixels from the left and 19 above the bottom.
    painter.rotate(270);
    const QString cut = UIWidgets::elideText(name, kNameFont, length, QStringLiteral(".."));
    UIWidgets::paintText(painter, QRect(kNameX, kNameY, length, kNameHeight), cut, kNameFont,
        QColor(QStringLiteral("#d8d8d8")), Qt::AlignLeft, -1, nullptr, false);
    painter.restore();
}

void Widget_EditorChStripSlider::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_cache) {
        if (m_cacheDirty) {
            // Black, the strip's ground, where the background leaves a pixel uncovered: an opaque
            // cache is copied, not blended, on every meter repaint.
            m_cache->fill(Qt::black);
            QPainter cachePainter(m_cache.get());
            paintBackground(cachePainter);
            m_cacheDirty = false;
        }
        painter.drawPixmap(event->rect(), *m_cache, event->rect());
    } else {
        paintBackground(painter);
    }
    // A meter's repaint leaves the name alone: its text is the costly part of the picture.
    if (event->region().intersects(nameRect()))
        paintName(painter);
    for (Widget_EditorChStripMeter* meter : m_meters) {
        // The exposed region lets each meter tell a full repaint, which reads a new level, from a
        // partial one.
        if (meter != nullptr && hasValidChannel())
            meter->paintBar(painter, meter->geometry(), event->region());
    }
    // A paint within the meters is a meter pass: it reads no fader value and paints the knob, where
    // its rows meet the knob's, at the place the last other paint found. A move of the knob repaints
    // the knob's width, wider than the meters, and a change of the level forgets the place.
    const bool meterPassOnly = m_knobKnown && (event->region() - m_meterArea).isEmpty();
    if (!meterPassOnly) {
        m_knobOffset = stripKnobOffset();
        m_knobKnown = true;
    }
    const int knobHeight = knobSize().height();
    // The offset counts up from the bottom: at height 200, a knob 18 high with an offset of 50
    // takes rows 132 to 149.
    const QRect knobRows(0, height() - knobHeight - m_knobOffset, width(), knobHeight);
    // The knob lies over the bars, so a meter pass that touches its rows has to paint it again on
    // top.
    if (meterPassOnly && !event->region().intersects(knobRows))
        return;
    painter.save();
    if (isFaded())
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    paintStripKnob(painter, m_knobOffset);
    painter.restore();
}

void Widget_EditorChStripSlider::resizeEvent(QResizeEvent* event)
{
    Widget_Slider::resizeEvent(event);
    // A new pixmap has undefined contents, so m_cacheDirty must be set before the next paint
    // copies from it.
    m_cache = std::make_unique<QPixmap>(size());
    // A fader 82 high gets meters of 55; one shorter than 27 gets height 0 instead of a negative
    // size.
    const QSize meterSize(kMeterWidth, std::max(0, height() - kMeterHeightMargin));
    for (Widget_EditorChStripMeter* meter : m_meters) {
        if (meter != nullptr)
            meter->setBarSize(meterSize);
    }
    updateMeterArea();
    m_cacheDirty = true;
    m_knobKnown = false;
    update();
}

} // namespace ZEPHRA
