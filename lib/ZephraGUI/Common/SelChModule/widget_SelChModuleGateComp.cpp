/*
 * Provides the common part of a dynamics panel: a curve with a draggable threshold handle, meters
 * and parameter labels. A derived class calls buildPanel from its constructor and supplies the
 * curve and the threshold write through virtual methods. A mouse press on the graph starts a
 * timer; when it fires or the button is released, grabHandle focuses the handle and dragTo writes
 * the level under it. After its creation the handle is placed from the curve's threshold point, so
 * it follows the model value and not the pointer. updateMeter reads from the meter groups that
 * setChInfo picks by channel kind.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGateComp.h"

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"
#include "ZephraGUI/Common/widget_AbstractCurve.h"
#include "ZephraGUI/Common/widget_FocusPulse.h"
#include "ZephraGUI/Common/widget_ParameterLabel.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "ModelFramework/IModelData.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "klib/Report.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    const char* const kPanelGround = "#2b2b2b";
    const char* const kGraphGround = "#000000";
    constexpr QRect kMeterColumn(155, 51, 31, 160);
    const char* const kHandleImage = ":/SelChView/GateComp/gatecomp_handle_thres";
    const char* const kHandleFocusedImage = ":/SelChView/GateComp/gatecomp_handle_thres_handled";
    const char* const kHandleGlowImage = ":/SelChView/GateComp/gatecomp_handle_focus_thres";
    const char* const kGrMeterOn = ":/SelChView/GateComp/meter_selch_gr_fg";
    const char* const kGrMeterOff = ":/SelChView/GateComp/meter_selch_gr_fg_off";
    // Groups start at 0, so only a negative number can stand for none.
    constexpr int32_t kNoGroup = -1;
    // The meter groups of each channel kind: the level dot's and the gain-reduction meter's.
    // Effect buses carry no dynamics: no group either.
    struct MeterGroups {
        int32_t level;
        int32_t gainReduction;
    };
    // Indexed by channel kind, so the rows must keep that order. Kind 4, for example, has a level
    // dot from group 0 but no gain reduction. If the kind count grew without a new row, C++ would
    // fill that row with zeros, which means group 0 and not kNoGroup.
    constexpr MeterGroups kMeterGroups[ZephraChInfo::kKindCount] = {
        { kNoGroup, kNoGroup }, { kNoGroup, kNoGroup }, { kNoGroup, kNoGroup }, { 0, 0 }, { 0, kNoGroup }, { 1, 1 },
        { 2, 2 }, { kNoGroup, kNoGroup }, { 23, kNoGroup }, { 3, 3 }, { kNoGroup, kNoGroup }, { 7, kNoGroup },
        { kNoGroup, kNoGroup }, { 6, 6 }, { 4, 4 }, { kNoGroup, kNoGroup } };
    constexpr int32_t kStepModeCoarse = 2;
    constexpr uint32_t kPlainWrite = 0;
    // The place the console's logs know the handle's consistency check by.
    const char* const kHandleCheckFile = "widget_SelChModuleGateComp";
    constexpr int32_t kHandleCheckLine = 460;

    QPixmap image(const char* path)
    {
        return UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path));
    }
} // namespace

Widget_SelChModuleGateComp::Widget_SelChModuleGateComp(QWidget* parent)
    : Widget_SelChModuleAbstract(parent)
{
    // The time line is a member and is destroyed before the QObject base deletes its children; it
    // then leaves the parent's child list, so having a parent does not lead to a second deletion.
    m_blinkTimeLine.setParent(this);
    setUpFocusPulse(m_blinkTimeLine, nullptr);
    connect(&m_blinkTimeLine, &QTimeLine::valueChanged, this, &Widget_SelChModuleGateComp::updateFocusHandle);
    setObjectName(QStringLiteral("widget_ModuleSelChGateComp"));
    // Another widget may have registered it first; its picture is the same.
    (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(kGrMeterOff), true);
}

Widget_SelChModuleGateComp::~Widget_SelChModuleGateComp()
{
    deleteLevelAccessors();
    (void)killTimerIfRunning(m_pressTimerId);
}

// ----- Building -----

int32_t Widget_SelChModuleGateComp::buildPanel(const ZephraWidgetRecord* table, const QRect& openButton,
    const QRect& openButtonWrapper, std::initializer_list<const char*> onPanelGround,
    const SelChParameterLabel* labels, int32_t labelCount)
{
    // The factory has to run first, since the later steps look up its children by name. A failed
    // build is reported only at the end; the remaining steps still run, as a missing child is
    // skipped or checked for. The object name must be set before the call, because the handle and
    // the labels build their own names from it.
    ZephraWidgetFactory factory;
    const int32_t built = factory.build(this, table);
    if (built < 0)
        K_DBGBRK();
    (void)createOpenButton(openButton, openButtonWrapper);
    for (const char* name : onPanelGround) {
        if (auto* child = findChild<UIWidgets::PAWidget*>(QString::fromLatin1(name)))
            connect(child, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleAbstract::paintPanelBG);
    }
    for (const char* name : { "GRScale", "GraphBase" }) {
        if (auto* area = findChild<UIWidgets::PABase*>(QString::fromLatin1(name)))
            connect(area, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleGateComp::paintGraphAreaBG);
    }
    (void)setupGraph();
    (void)findGrMeter();
    (void)createParameterLabels(labels, labelCount, SelChParameterLabelPlacement::kFirst.topLeft(),
        SelChParameterLabelPlacement::kFirst.size());
    connectChildFocus();
    return built < 0 ? UIWidgets::kResultFailed : UIWidgets::kResultOk;
}

// Creates the curve before the handle, so that the handle, as the later child of the same base, is
// stacked above it. Without a GraphBase neither is created, so later code has to test both
// pointers.
int32_t Widget_SelChModuleGateComp::setupGraph()
{
    m_graphBase = findChild<UIWidgets::PABase*>(QStringLiteral("GraphBase"));
    if (m_graphBase == nullptr)
        return UIWidgets::kResultFailed;
    m_graphBase->setClickable(true);
    connect(m_graphBase, &UIWidgets::PAWidget::delegateMouseEvent, this, &Widget_SelChModuleGateComp::mouseGraph);
    (void)createCurve(m_graphBase);
    (void)createHandle(m_graphBase);
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::findGrMeter()
{
    m_grMeter = findChild<Widget_Meter*>(QStringLiteral("MeterGr"));
    if (m_grMeter == nullptr)
        return UIWidgets::kResultFailed;
    m_grMeter->setPeakHold(false);
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::createParameterLabels(
    const SelChParameterLabel* pairs, int32_t count, const QPoint& origin, const QSize& labelSize)
{
    if (pairs == nullptr)
        return UIWidgets::kResultFailed;
    for (int32_t i = 0; i < count; ++i) {
        const QString caption = QString::fromLatin1(pairs[i].caption);
        auto* label = new Widget_ParameterLabel(this);
        (void)label->setParameterName(QString::fromLatin1(pairs[i].parameter), 0, false);
        label->setText(caption);
        label->setOpaquePaintEvent(true);
        connect(label, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleAbstract::paintPanelBG);
        label->setObjectName(objectName() + QLatin1Char('_') + caption);
        // Rows are a label height plus two pixels apart: with labels 20 high, the third one sits
        // 44 below the origin.
        label->setGeometry(QRect(origin, labelSize).translated(0, (labelSize.height() + 2) * i));
        m_labels.append(label);
    }
    return UIWidgets::kResultOk;
}

// Default for a panel without a curve; a derived class creates its own and passes it to
// adoptCurve.
int32_t Widget_SelChModuleGateComp::createCurve(UIWidgets::PABase*)
{
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::adoptCurve(
    Widget_AbstractCurve* curve, const CurveBinding* bindings, int32_t count)
{
    // The curve must not be null, and its slots are numbered independently of the panel's. m_curve
    // is set last, once the bindings are in place.
    curve->setGeometry(kCurveGeometry);
    (void)curve->setCached(true);
    curve->setObjectName(QStringLiteral("GraphCurve"));
    curve->setOpaquePaintEvent(true);
    for (int32_t i = 0; i < count; ++i)
        (void)curve->setParameterName(QString::fromLatin1(bindings[i].parameter), bindings[i].slot, true);
    m_curve = curve;
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::createHandle(UIWidgets::PABase* parent)
{
    if (parent == nullptr)
        return UIWidgets::kResultFailed;
    auto* handle = new UIWidgets::PAButton(parent, SelChStyle::ModePush, QString(), 0);
    handle->setObjectName(QStringLiteral("Thresh_") + objectName());
    handle->setGeometry(QRect(QPoint(0, 0), kHandleSize));
    handle->setTag(0);
    handle->setOpaquePaintEvent(false);
    // Presses fall through to the graph base, which picks and drags the handle.
    handle->setClickable(false);
    handle->setFocusPolicy(Qt::ClickFocus);
    connect(handle, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleGateComp::paintHandle);
    // The slot is virtual, so the connection made here reaches the encoderHandle of the derived
    // panel.
    connect(handle, &UIWidgets::PAWidget::delegatePanelEncoderEvent, this, &Widget_SelChModuleGateComp::encoderHandle);
    connect(handle, &UIWidgets::PAWidget::delegateFocusEvent, this, &Widget_SelChModuleGateComp::focusHandle);
    m_handle = handle;
    return UIWidgets::kResultOk;
}

// ----- Curve, handle and meters -----

int32_t Widget_SelChModuleGateComp::updateCurve()
{
    if (m_curve == nullptr)
        return UIWidgets::kResultFailed;
    return m_curve->reloadParameters();
}

int32_t Widget_SelChModuleGateComp::refreshPanel()
{
    (void)updateCurve();
    // The handle is placed from the curve's threshold point, so the curve has to be reloaded
    // first.
    if (m_handle != nullptr)
        (void)moveHandle(m_handle);
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::setThresholdFromHandle(UIWidgets::PAButton*, const QPoint&)
{
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::scaledLevelAt(
    const QPoint& centre, ModelFramework::IModelData* threshold, int32_t& level) const
{
    if (m_curve == nullptr || threshold == nullptr)
        return UIWidgets::kResultFailed;
    int32_t error = 0;
    const int32_t scaling = threshold->getScaling(&error);
    // Undoes the drop that moveHandle adds, turns the pixel into a level and brings it to the
    // model's units: a level of -20 with a scaling of 10 gives -200. The result is not clamped
    // here.
    level = m_curve->pixelToLevel(QPoint(centre.x(), centre.y() - kHandleDrop)) * scaling;
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::moveHandle(UIWidgets::PAButton* handle)
{
    if (m_curve == nullptr || handle == nullptr)
        return UIWidgets::kResultFailed;
    const QPointF point = m_curve->thresholdPoint();
    const double x = point.x();
    const double y = point.y() + kHandleDrop;
    // Centres the handle on the threshold point, lowered by kHandleDrop. The cast cuts to whole
    // pixels: x = 60.7 and a width of 20 give a left edge of 50.
    handle->move(static_cast<int>(x - handle->width() / 2), static_cast<int>(y - handle->height() / 2));
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::updateGrMeter()
{
    if (m_grMeter == nullptr)
        return UIWidgets::kResultFailed;
    if (m_grMeter->isHidden())
        m_grMeter->show();
    if (m_grMeter->takeReading())
        m_grMeter->update();
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::setGrMeterOn(bool on)
{
    if (m_grMeter != nullptr)
        (void)m_grMeter->setLevelImage(UIWidgets::BackgroundImage, on ? kGrMeterOn : kGrMeterOff);
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::followOnSwitch(uint32_t slot, ModelFramework::IModelData* modelData)
{
    (void)setGrMeterOn(parameterBool(slot));
    uint8_t origin = 0;
    int32_t error = 0;
    // Missing model data counts as 0, so it does not move the focus.
    const int32_t value = modelData != nullptr ? modelData->getValue(0, &origin, &error).getInteger() : 0;
    // Only the panel's own switch moves the focus to the handle.
    if (value == 1 && origin == kOrigin)
        (void)focusThresholdHandle(m_handle);
    return UIWidgets::kResultOk;
}

// A kind that is negative or past the end of the table has no group, instead of reading outside
// the table.
int32_t Widget_SelChModuleGateComp::levelMeterGroup(int32_t kind)
{
    return kind >= 0 && kind < ZephraChInfo::kKindCount ? kMeterGroups[kind].level : kNoGroup;
}

int32_t Widget_SelChModuleGateComp::grMeterGroup(int32_t kind)
{
    return kind >= 0 && kind < ZephraChInfo::kKindCount ? kMeterGroups[kind].gainReduction : kNoGroup;
}

void Widget_SelChModuleGateComp::deleteLevelAccessors()
{
    m_inAccessor.reset();
    m_outAccessor.reset();
}

int32_t Widget_SelChModuleGateComp::rebuildLevelAccessors()
{
    // The old accessors go first, so that a channel kind without a level group leaves none behind
    // and updateMeter skips the dot.
    deleteLevelAccessors();
    const int32_t group = levelMeterGroup(chInfo().getKind());
    if (group == kNoGroup)
        return UIWidgets::kResultFailed;
    // Each channel of a pair feeds the dot from its own position.
    const int32_t position = chInfo().getNumber();
    m_inAccessor = std::make_unique<Widget_Meter::ZephraMeterAccessor>(group, inMeterPoint(), position);
    m_outAccessor = std::make_unique<Widget_Meter::ZephraMeterAccessor>(group, outMeterPoint(), position);
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::updateMeter()
{
    (void)updateGrMeter();
    if (m_curve == nullptr || !m_inAccessor || !m_outAccessor)
        return UIWidgets::kResultOk;
    m_curve->setLevels(
        static_cast<int8_t>(m_inAccessor->relativeLevel()), static_cast<int8_t>(m_outAccessor->relativeLevel()));
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::setChInfo(const ZephraChInfo& channel)
{
    (void)Widget_SelChModuleAbstract::setChInfo(channel);
    // The base call above comes first, because rebuildLevelAccessors reads the channel back
    // through chInfo().
    const int32_t grGroup = grMeterGroup(channel.getKind());
    if (m_grMeter != nullptr && grGroup != kNoGroup) {
        (void)m_grMeter->setMeterPoint(grGroup, grMeterPoint(),
            ZephraMeterPool::getMeterIndex(grGroup, grMeterPoint()), channel.getNumber());
    }
    (void)rebuildLevelAccessors();
    for (Widget_ParameterLabel* label : m_labels)
        (void)label->setChInfo(channel);
    // A pending press belongs to the channel before.
    (void)killTimerIfRunning(m_pressTimerId);
    return UIWidgets::kResultOk;
}

// ----- Focus -----

int32_t Widget_SelChModuleGateComp::restoreFocus()
{
    // The handle gets the focus only if this view is on top and the base class failed to restore
    // it, which it signals with a negative result.
    if (isOwnerViewTop() && Widget_SelChModuleAbstract::restoreFocus() < 0 && m_handle != nullptr)
        m_handle->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::focusThresholdHandle(QWidget* widget)
{
    // A widget that already has the focus gets no new FocusIn, so the pulse is started here
    // directly; null stops it. Otherwise setFocus leads through focusHandle to setFocusedHandle.
    if (widget == nullptr || widget->hasFocus()) {
        (void)setFocusedHandle(widget);
        return UIWidgets::kResultFailed;
    }
    widget->setFocus(Qt::OtherFocusReason);
    widget->raise();
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleGateComp::setFocusedHandle(QWidget* widget)
{
    m_focusedHandle = widget;
    // QTimeLine warns when it is started while running, hence the state test.
    if (widget != nullptr && m_blinkTimeLine.state() != QTimeLine::Running)
        m_blinkTimeLine.start();
    else if (widget == nullptr && m_blinkTimeLine.state() == QTimeLine::Running)
        m_blinkTimeLine.stop();
    update();
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleGateComp::focusHandle(PAWidget& widget, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    if (event.type() == QEvent::FocusIn) {
        (void)setFocusedHandle(&widget);
    } else if (event.type() == QEvent::FocusOut) {
        // Leaves the pulse running if the threshold handle itself still has the focus.
        if (m_handle == nullptr || !m_handle->hasFocus()) {
            m_focusedHandle = nullptr;
            if (m_blinkTimeLine.state() == QTimeLine::Running)
                m_blinkTimeLine.stop();
        }
        widget.update();
    }
    update();
}

void Widget_SelChModuleGateComp::updateFocusHandle()
{
    UIWidgets::MeterClock::instance().updateOnNextFrame(m_handle);
}

// ----- Painting -----

int32_t Widget_SelChModuleGateComp::paintPanelBackground(QPainter& painter)
{
    painter.fillRect(rect(), QColor(QLatin1String(kPanelGround)));
    painter.fillRect(kMeterColumn, Qt::black);
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleGateComp::paintGraphAreaBG(PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    {
        // The painter ends with this block, before the event goes on, because a widget can have
        // only one active painter at a time.
        QPainter painter(&widget);
        painter.fillRect(widget.rect(), QColor(QLatin1String(kGraphGround)));
    }
    returnConsumed = false;
}

void Widget_SelChModuleGateComp::paintHandle(PAWidget& widget, QPaintEvent&, bool&)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr) {
        (void)debugBreakReport(kHandleCheckFile, kHandleCheckLine);
        return;
    }
    QPainter painter(button);
    if (!button->hasFocus()) {
        painter.drawPixmap(0, 0, image(kHandleImage));
        return;
    }
    // Fades the glow from 1.0 at value 0 to 0.3 at value 1, so it does not vanish; halfway it is
    // 0.5 * 0.7 + 0.3 = 0.65.
    painter.setOpacity((1.0 - m_blinkTimeLine.currentValue()) * 0.7 + 0.3);
    painter.drawPixmap(0, 0, image(kHandleGlowImage));
    // Back to full opacity, or the handle picture would fade with the glow.
    painter.setOpacity(1.0);
    painter.drawPixmap(0, 0, image(kHandleFocusedImage));
}

// ----- Mouse and encoder -----

int32_t Widget_SelChModuleGateComp::grabHandle()
{
    if (m_handle == nullptr)
        return UIWidgets::kResultFailed;
    if (m_handle->hasFocus()) {
        (void)setFocusedHandle(m_handle);
    } else {
        m_handle->setFocus(Qt::OtherFocusReason);
        m_handle->raise();
    }
    m_handle->setHandled(true);
    // dragTo adds the pointer's whole movement to this position, so it must stay fixed during the
    // drag although the handle itself moves.
    m_handlePosAtGrab = m_handle->pos();
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleGateComp::timerEvent(QTimerEvent* event)
{
    // Timers other than the press timer belong to the base class; the test for 0 covers the time
    // when no press is pending.
    if (event->timerId() != m_pressTimerId || m_pressTimerId == 0) {
        Widget_SelChModuleAbstract::timerEvent(event);
        return;
    }
    (void)grabHandle();
    (void)killTimerIfRunning(m_pressTimerId);
    // Moves during the delay were only recorded, so the drag catches up with the latest pointer
    // position here.
    dragTo(m_pointer);
}

void Widget_SelChModuleGateComp::dragTo(const QPoint& point)
{
    if (m_handle == nullptr)
        return;
    const QPoint moved = point - m_pressPos;
    if (!m_dragging) {
        // Up to kDragThreshold the press remains a click; once that is passed, m_dragging lets
        // later positions through, even those back near the press.
        if (moved.manhattanLength() <= kDragThreshold)
            return;
        m_dragging = true;
    }
    // Only the column counts. On the grab's own column nothing is written: the handle sits
    // on whole pixels, so converting it back could land a dB below the threshold it shows.
    if (moved.x() != 0) {
        // Grabbed at x = 50 with a width of 20 and moved 10 to the right, the rectangle spans 60
        // to 79 and its centre is 69.
        const QPoint centre = QRect(m_handlePosAtGrab + moved, m_handle->size()).center();
        (void)setThresholdFromHandle(m_handle, centre);
    }
    // The handle stays on the curve; the written value, once back, moves it.
    (void)moveHandle(m_handle);
}

void Widget_SelChModuleGateComp::mouseGraph(PAWidget&, QMouseEvent& event, bool&)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a double click as MouseButtonDblClick instead of
    // MouseButtonPress, so both have to start the timer.
    case QEvent::MouseButtonDblClick:
        m_pressPos = event.pos();
        m_pointer = m_pressPos;
        (void)killTimerIfRunning(m_pressTimerId);
        m_pressTimerId = startTimer(kPressDelayMs, Qt::CoarseTimer);
        return;
    case QEvent::MouseMove:
        m_pointer = event.pos();
        if (m_pressTimerId == 0)
            dragTo(m_pointer);
        return;
    case QEvent::MouseButtonRelease:
        // A short click only focuses the handle.
        if (m_pressTimerId != 0) {
            (void)grabHandle();
            (void)killTimerIfRunning(m_pressTimerId);
            // A release before the timer fires still grabs the handle, and a movement beyond the
            // threshold is applied at once.
            dragTo(event.pos());
        }
        if (m_handle != nullptr)
            m_handle->setHandled(false);
        m_dragging = false;
        return;
    default:
        return;
    }
}

int32_t Widget_SelChModuleGateComp::encoderHandle(PAWidget&, UIWidgets::HUIEncoderEvent&, bool&)
{
    return UIWidgets::kResultOk;
}

// Shared step for the encoderHandle of derived panels, which only have to name the slot;
// m_localValue does the stepping from the slot's model data with the event's delta and
// acceleration.
int32_t Widget_SelChModuleGateComp::stepSlotByEncoder(uint32_t slot, const UIWidgets::HUIEncoderEvent& event)
{
    return m_localValue.stepValue(modelData(slot), expression(slot), event.delta(),
        static_cast<uint32_t>(event.acceleration()), kStepModeCoarse, kPlainWrite);
}

} // namespace ZEPHRA
