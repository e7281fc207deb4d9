/*
 * Builds a small dynamics panel from a widget table: a threshold label with a moving marker, a
 * key-in meter and a gain-reduction meter. A channel change re-aims the meters, rebinds the
 * parameters and ends in recompute(), which a value change and showing the widget also reach.
 * recompute() sets the on or off look, while the marker's position is worked out at paint time.
 * The meters are drawn separately through the overlay methods, inside rectangles recorded at
 * construction.
 */
#include "ZephraGUI/Common/widget_ModuleThumbDynamics.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSlotOn = 2;
    constexpr int kThumbWidth = 97;
    constexpr int kThumbHeight = 62;
    constexpr uint32_t kScreenEncoder = 8;
    constexpr uint32_t kWriteFlags = 0;
    constexpr uint32_t kMarkerSteps = 69;
    constexpr int kMarkerX = 14;
    constexpr int kMarkerY = 31;
    const char* const kMarkerOn = "#FFFFFF";
    const char* const kMarkerOff = "#979797";

    // The meter group of each channel kind; 24 has no meter. The effect bus (15) has none of
    // its own: group 0 would read the input channels.
    constexpr int32_t kMeterGroups[ZephraChInfo::kKindCount]
        = { 24, 24, 24, 0, 0, 1, 2, 24, 24, 3, 24, 24, 24, 6, 4, 24 };

    // Key-in level, background and off level, gain-reduction level and background.
    struct MeterImages {
        const char* keyInLevel;
        const char* keyInBackground;
        const char* keyInOff;
        const char* gainReductionLevel;
        const char* gainReductionBackground;
    };
    // The row number is used as an index with no range check, so a display mode has to stay within
    // 0 to 2, and a further mode needs its row placed before the last one.
    const MeterImages kMeterImages[Widget_ModuleThumbDynamics::kModes + 1] = {
        { ":/ModuleThumb/Comp/Comp_1_In_fg", ":/ModuleThumb/Comp/Comp_1_In_bg", ":/ModuleThumb/Comp/Comp_1_In_off",
            ":/ModuleThumb/Comp/Comp_1_GR_fg", ":/ModuleThumb/Comp/Comp_1_GR_bg" },
        { ":/ModuleThumb/Comp/Comp_2_In_fg", ":/ModuleThumb/Comp/Comp_2_In_bg", ":/ModuleThumb/Comp/Comp_2_In_off",
            ":/ModuleThumb/Comp/Comp_2_GR_fg", ":/ModuleThumb/Comp/Comp_2_GR_bg" },
        { ":/ModuleThumb/Comp/Comp_3_In_fg", ":/ModuleThumb/Comp/Comp_3_In_bg", ":/ModuleThumb/Comp/Comp_3_In_off",
            ":/ModuleThumb/Comp/Comp_3_GR_fg", ":/ModuleThumb/Comp/Comp_3_GR_bg" },
        { ":/ChView/Comp/COMP_in_fg", ":/ChView/Comp/COMP_in_bg", ":/ChView/Comp/COMP_in_off",
            ":/ChView/Comp/COMP_gr_fg", ":/ChView/Comp/COMP_gr_bg" },
    };

    // mapTo() requires `ancestor` to be a direct or indirect parent of `widget`; the result is in
    // the ancestor's coordinates.
    QRect rectIn(const QWidget* widget, const QWidget* ancestor)
    {
        return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
    }
} // namespace

// recompute() cannot run from here: it calls recomputeModule(), which is pure virtual until the
// derived constructor takes over. The first look comes from setThumbChInfo(), a value change or
// showEvent().
Widget_ModuleThumbDynamics::Widget_ModuleThumbDynamics(QWidget* parent, int32_t style, const QString& name,
    const ZephraWidgetRecord* table, int32_t keyInPoint, int32_t gainReductionPoint, int32_t displayMode)
    : Widget_AbstractModuleThumb(parent, 0)
    , m_imageRow(style == ThumbChView ? kChViewRow : displayMode)
{
    (void)setThumbStyle(style);
    setObjectName(name);
    resize(kThumbWidth, kThumbHeight);
    ZephraWidgetFactory factory;
    (void)factory.build(this, table);
    // These names must match the object names in the table. A child that is not found leaves a
    // null pointer, which recompute() and the paint methods test for.
    m_threshold = findChild<UIWidgets::PALabel*>(QStringLiteral("TextThreshold"));
    m_marker = findChild<UIWidgets::PABase*>(QStringLiteral("BaseThreshold"));
    m_keyIn = findChild<Widget_Meter*>(QStringLiteral("MeterKeyIn"));
    m_gainReduction = findChild<Widget_Meter*>(QStringLiteral("MeterGR"));

    const MeterImages& images = kMeterImages[m_imageRow];
    // Group 0 and channel 0 are only a starting point: aimDynamicsMeters() later replaces both and
    // keeps the point set here. The rectangle is taken once, so a meter moved afterwards would
    // still be painted at its old place.
    const auto dress
        = [this](Widget_Meter* meter, int32_t point, const char* level, const char* background, QRect& area) {
              if (meter == nullptr)
                  return;
              (void)meter->setMeterPoint(0, point, ZephraMeterPool::getMeterIndex(0, point), 0);
              meter->setPeakHold(false);
              (void)meter->setLevelImage(UIWidgets::BackgroundImage, level);
              (void)meter->setBackgroundImage(UIWidgets::BackgroundImage, background);
              area = rectIn(meter, this);
              // Grows into the union of both meter rectangles, the value isOverlayRegion()
              // compares with.
              m_meterRegion += area;
          };
    dress(m_keyIn, keyInPoint, images.keyInLevel, images.keyInBackground, m_keyInRect);
    dress(m_gainReduction, gainReductionPoint, images.gainReductionLevel, images.gainReductionBackground,
        m_gainReductionRect);
    if (m_gainReduction != nullptr)
        (void)m_gainReduction->setInverted(true);
}

void Widget_ModuleThumbDynamics::preloadImageRows(std::initializer_list<int32_t> rows)
{
    for (int32_t index : rows) {
        // Indexes the table directly, so a row has to be 0 to 3. The off image is loaded too,
        // because recompute() swaps it in later.
        const MeterImages& row = kMeterImages[index];
        for (const char* image :
            { row.keyInLevel, row.keyInBackground, row.keyInOff, row.gainReductionLevel, row.gainReductionBackground })
            (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);
    }
}

// An unbound slot reads as 0, so isOn() takes a module without a bound switch as off.
int32_t Widget_ModuleThumbDynamics::slotValue(uint32_t slot) const
{
    ModelFramework::IModelData* data = modelData(slot);
    if (data == nullptr)
        return 0;
    int32_t error = 0;
    return data->getValue(0, nullptr, &error).getInteger();
}

bool Widget_ModuleThumbDynamics::isOn() const
{
    return slotValue(kSlotOn) != 0;
}

bool aimDynamicsMeters(QWidget& thumb, int32_t kind, int32_t number)
{
    // Tested before the lookup below, so that a kind outside the table never becomes an index.
    const bool metered = kind >= 0 && kind < ZephraChInfo::kKindCount;
    for (Widget_Meter* meter : thumb.findChildren<Widget_Meter*>()) {
        if (!metered) {
            meter->hide();
            continue;
        }
        const int32_t group = kMeterGroups[kind];
        // Read back from the meter, so that each one keeps its own point while group and channel
        // change. Kind 5 with number 3 gives group 1 and channel 3.
        const int32_t point = meter->accessor().meterPoint();
        (void)meter->setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), number);
        meter->show();
    }
    return metered;
}

int32_t Widget_ModuleThumbDynamics::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    // Kept for paintOverlay(), which draws no meter while this is false.
    m_metered = aimDynamicsMeters(*this, channel.getKind(), channel.getNumber());
    // The names follow the channel through the owner's "#SEL_CH": bind them again.
    (void)rebindParameters(false);
    return recompute();
}

int32_t Widget_ModuleThumbDynamics::recompute()
{
    const bool on = isOn();
    const MeterImages& images = kMeterImages[m_imageRow];
    // With the module off, the key-in meter only changes its level image, whereas the
    // gain-reduction meter is stopped.
    if (m_keyIn != nullptr)
        (void)m_keyIn->setLevelImage(UIWidgets::BackgroundImage, on ? images.keyInLevel : images.keyInOff);
    if (m_gainReduction != nullptr)
        (void)(on ? m_gainReduction->startMetering() : m_gainReduction->stopMetering());
    if (m_threshold != nullptr)
        m_threshold->setEnabled(on);
    const char* colour = on ? kMarkerOn : kMarkerOff;
    // Stored even when there is no marker child, so markerColour() follows the switch either way.
    m_markerColour = QColor(QLatin1String(colour));
    if (m_marker != nullptr)
        (void)m_marker->setBackground(KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundColour, colour);
    // Runs after the shared part, so the module can still change what was set above before the
    // repaint is requested.
    recomputeModule();
    update();
    return UIWidgets::kResultOk;
}

void Widget_ModuleThumbDynamics::placeMarker()
{
    const uint32_t slot = markerSlot();
    if (m_threshold == nullptr || m_marker == nullptr || slot == 0)
        return;
    ModelFramework::IModelData* threshold = modelData(slot);
    if (threshold == nullptr)
        return;
    // The threshold's position on a 69-step scale becomes a pixel offset: step 0 puts the marker
    // at x 14, step 30 at x 44. The early returns above leave it where it was.
    const uint32_t step = m_stepper.valueIndex(threshold, expression(slot), kMarkerSteps);
    m_marker->move(kMarkerX + int(step), kMarkerY);
}

int32_t Widget_ModuleThumbDynamics::paintContent(QPainter&)
{
    placeMarker();
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbDynamics::isOverlayRegion(const QRegion& region)
{
    // The match is exact: a region covering just one of two meters does not count as the overlay.
    return region == m_meterRegion;
}

int32_t Widget_ModuleThumbDynamics::updateOverlay()
{
    repaintChangedMeters({ m_keyIn, m_gainReduction }, m_meterRegion);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbDynamics::paintOverlay(QPainter& painter)
{
    if (!m_metered)
        return UIWidgets::kResultOk;
    if (m_keyIn != nullptr)
        m_keyIn->paintMeter(painter, m_keyInRect);
    if (m_gainReduction != nullptr)
        m_gainReduction->paintMeter(painter, m_gainReductionRect);
    return UIWidgets::kResultOk;
}

void Widget_ModuleThumbDynamics::encoderTarget(
    ModelFramework::IModelData*& data, const Expression::IExpression*& targetExpression) const
{
    // Both outputs are written on each call. Without a label or its data they are null, and
    // stepOnScreenEncoder() then takes the turn without stepping anything.
    data = m_threshold != nullptr ? m_threshold->modelData(0) : nullptr;
    targetExpression = data != nullptr ? m_threshold->expression(0) : nullptr;
}

bool stepOnScreenEncoder(UIWidgets::LocalValue& stepper, UIWidgets::HUIEncoderEvent* event,
    ModelFramework::IModelData* data, const Expression::IExpression* expression)
{
    if (event == nullptr || static_cast<uint32_t>(event->panelId().index1()) != kScreenEncoder)
        return false;
    if (data == nullptr)
        return true;
    // An acceleration of 0 still counts as one step, while 4 gives four.
    const auto steps = static_cast<uint32_t>(event->acceleration() == 0 ? 1 : event->acceleration());
    // A refused step changes nothing; the thumbnail repaints from the model.
    (void)stepper.stepValue(data, expression, event->delta(), steps, event->stepMode(), kWriteFlags);
    return true;
}

bool Widget_ModuleThumbDynamics::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    ModelFramework::IModelData* target = nullptr;
    const Expression::IExpression* targetExpression = nullptr;
    encoderTarget(target, targetExpression);
    return stepOnScreenEncoder(m_stepper, event, target, targetExpression);
}

int32_t Widget_ModuleThumbDynamics::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // The base class handles the change first, and its result is the one returned; that of
    // recompute() is dropped.
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    // Hiding to re-run the show-time recompute would drop the encoder's focus: recompute directly.
    (void)recompute();
    return result;
}

void Widget_ModuleThumbDynamics::showEvent(QShowEvent* event)
{
    Widget_AbstractModuleThumb::showEvent(event);
    (void)recompute();
}

} // namespace ZEPHRA
