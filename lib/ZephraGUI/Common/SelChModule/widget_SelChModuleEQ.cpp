/*
 * Runs the equaliser panel: band handles over a response curve, a strip showing the focused band's
 * Q, frequency and gain, and the one-knob controls that replace manual editing. A handle's index
 * is the common key: the kHandles table turns it into model slots, and the band-select parameter
 * stores it. Dragging writes frequency and gain to the model, and the model's change notice then
 * moves handles, refreshes the strip and marks the curve dirty. The curve is drawn into a pixmap
 * only when dirty, by a timer or directly after a focus change or refresh. The strip, graph and
 * handles must exist before the connecting and slot binding that the constructor does next.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ_p.h"

#include "ZephraGUI/Common/EQParameterNames.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQHandles.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQTables.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleLayout.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"
#include "ZephraGUI/Common/widget_FocusPulse.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_LinearConversion.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/Report.h"

#include <QFocusEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace ZEPHRA {

using namespace SelChEQDetail;

namespace {
    // After the EQ's own parameters (slots 1 to 28).
    const char* const kPanelParameters[] = {
        "/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0",
        "/ConsoleStatus/GUI:0/PEQ:0/EQBandSelect:#CATEGORY",
        "/ConsoleSetup/Preference:0/RTA:0/Offset:0",
    };
} // namespace

Widget_SelChModuleEQ::Widget_SelChModuleEQ(QWidget* parent)
    : Widget_SelChModuleAbstract(parent)
    , m_focusTimeLine(1000)
{
    setObjectName(QStringLiteral("Widget_SelChModuleEQ"));
    setModuleViewName(QStringLiteral("View_SelChEQ"));
    setModuleId(kModuleId);
    setOpaquePaintEvent(true);

    ZephraWidgetFactory factory;
    // Construction goes on after a failed build, which is why the code below tests each strip
    // widget for null before using it.
    if (factory.build(this, SelChModuleLayout::eqTable()) < 0)
        K_DBGBRK();
    (void)createOpenButton(SelChEQConstants::kOpenButton, SelChEQConstants::kOpenButtonWrapper);
    // Needs the finished layout, because the strip holds the widgets that the layout created.
    m_strip = std::make_unique<Strip>(*this);
    buildGraph();
    // The time line is a member as well as a child. Members are destroyed before the QWidget base
    // deletes its children, and the time line leaves the child list as it goes, so it is not
    // deleted twice.
    m_focusTimeLine.setParent(this);
    setUpFocusPulse(m_focusTimeLine, nullptr);
    connect(&m_focusTimeLine, &QTimeLine::valueChanged, this, &Widget_SelChModuleEQ::updateFocusHandle);

    if (m_strip->oneKnobOn != nullptr) {
        const QPoint p = m_strip->oneKnobPos;
        m_shakeAnimation.setTargetObject(m_strip->oneKnobOn);
        m_shakeAnimation.setPropertyName("pos");
        m_shakeAnimation.setDuration(kShakeMs);
        m_shakeAnimation.setLoopCount(1);
        // The keys are absolute positions that swing less and less and end where they began: from
        // x = 100 the button goes to 90, 105, 98, 101 and back to 100.
        m_shakeAnimation.setKeyValueAt(0.0, p);
        m_shakeAnimation.setKeyValueAt(0.2, p - QPoint(10, 0));
        m_shakeAnimation.setKeyValueAt(0.4, p + QPoint(5, 0));
        m_shakeAnimation.setKeyValueAt(0.6, p - QPoint(2, 0));
        m_shakeAnimation.setKeyValueAt(0.8, p + QPoint(1, 0));
        m_shakeAnimation.setKeyValueAt(1.0, p);
        m_strip->oneKnobOn->setWriteFlag(kOrigin);
    }
    connectStrip();
    bindSlots();
    registerImages();

    // Two timers with separate jobs in timerEvent: this one repaints the graph on each tick, the
    // other redraws the curve's pixmap only if it is dirty.
    m_graphTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    m_curveTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    m_shakeAnimation.setCurrentTime(0);
    m_shiftHoldTimer.setInterval(kShiftHoldMs);
    m_shiftHoldTimer.setSingleShot(true);
    connect(&m_shiftHoldTimer, &QTimer::timeout, this, &Widget_SelChModuleEQ::panelShiftHolded);
    // Stays last, because it connects the widgets that exist at the time of the call; a child
    // created later would not report its focus.
    connectChildFocus();
}

Widget_SelChModuleEQ::~Widget_SelChModuleEQ()
{
    (void)killTimerIfRunning(m_curveTimer);
    (void)killTimerIfRunning(m_graphTimer);
    (void)killTimerIfRunning(m_pressTimer);
}

void Widget_SelChModuleEQ::buildGraph()
{
    m_graph = SelChEQHandles::buildGraph(*this, m_handles, kHandles, m_graphPixmap);
}

void Widget_SelChModuleEQ::connectStrip()
{
    const Strip& s = *m_strip;
    if (s.manualBase != nullptr)
        connect(s.manualBase, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleEQ::paintManualBase);
    for (UIWidgets::PAButton* label : { s.labelQ, s.labelF, s.labelG }) {
        if (label != nullptr)
            connect(label, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleEQ::paintQFG);
    }
    for (UIWidgets::PAButton* button : { s.bandLHPFOn, s.bandHLPFOn }) {
        if (button != nullptr)
            connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleEQ::paintLPF_HPF);
    }
    // The cast gives the braced list a single element type; a button pointer next to plain widget
    // pointers would not compile here.
    for (UIWidgets::PAWidget* widget :
        { s.oneKnobSlider, s.oneKnobValue, static_cast<UIWidgets::PAWidget*>(s.oneKnobOn) }) {
        if (widget != nullptr)
            connect(widget, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleEQ::paintOneKnob);
    }
    for (UIWidgets::PAButton* button : { s.eqOn, s.hpfOn }) {
        if (button != nullptr)
            connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleAbstract::paintPanelBG);
    }
    // Marks writes made by these buttons with kOrigin. modelValueChanged compares the origin of a
    // change with it, to move focus only when the user switched something on in this panel. The
    // constructor does the same for the one-knob button.
    for (UIWidgets::PAButton* button : { s.hpfOn, s.lpfOn, s.eqOn }) {
        if (button != nullptr)
            button->setWriteFlag(kOrigin);
    }
}

void Widget_SelChModuleEQ::bindSlots()
{
    // Slots are counted up through both lists, so their order must match the slot constants. The
    // EQ's names take 1 to 28 and the panel's three take 29 to 31; a name inserted anywhere shifts
    // all the slots after it.
    uint32_t slot = SlotEQOn;
    for (const char* name : kEQParameterNames)
        (void)setParameterName(QString::fromLatin1(name), slot++, false);
    for (const char* name : kPanelParameters)
        (void)setParameterName(QString::fromLatin1(name), slot++, false);
}

void Widget_SelChModuleEQ::registerImages()
{
    // The initialiser of a function-local static runs once per process, so the first panel built
    // registers the pictures and later ones skip the work.
    static const bool registered = [] {
        std::vector<const char*> paths { kGraphBackground, ":/SelChView/EQ/EQ_foot_RTA" };
        for (const HandleRow& row : kHandles)
            paths.push_back(row.handledImage);
        for (const char* ring : { kFocusRing, kFocusRingG, kFocusRingF, kFocusRingQ })
            paths.push_back(ring);
        for (const HandleRow& row : kHandles)
            paths.push_back(row.image);
        // Counts down with the test before the decrement: for three styles it visits 2, 1 and 0,
        // and the unsigned index is not used after it wraps.
        for (size_t style = SelChEQGraph::curveStyles().size(); style-- > 0;)
            paths.push_back(SelChEQGraph::curveStyles()[style].fillImage);
        // Painted on every repaint too.
        for (const char* path : { kPiano, kTools, kHandleStatic })
            paths.push_back(path);
        // Another widget may have registered a path first; its picture is the same.
        for (const char* path : paths)
            (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(path), true);
        return true;
    }();
    (void)registered;
}

// ----- Slots, handles and the channel -----

int32_t Widget_SelChModuleEQ::slotInt(uint32_t slot) const
{
    return parameterInt(slot);
}

bool Widget_SelChModuleEQ::isOneKnobOn() const
{
    return slotInt(SlotOneKnobOn) != 0;
}

// Uses isVisibleTo and not isVisible, so a widget counts as shown while the panel itself is still
// hidden. Focus and knob-assign choices therefore come out the same before the screen appears.
bool Widget_SelChModuleEQ::isShown(const QWidget* widget) const
{
    return widget != nullptr && widget->isVisibleTo(this);
}

int32_t Widget_SelChModuleEQ::handleIndex(const QWidget* widget) const
{
    for (int32_t index = 0; index < kHandleCount; ++index) {
        // The null test matters because an empty entry in m_handles is null too, and a null widget
        // would otherwise match it.
        if (widget != nullptr && m_handles[size_t(index)] == widget)
            return index;
    }
    return -1;
}

// Accepts any index and gives null outside the range, so handle(handleIndex(widget)) yields the
// widget's handle, or null for any other widget.
UIWidgets::PAButton* Widget_SelChModuleEQ::handle(int32_t index) const
{
    return index >= 0 && index < kHandleCount ? m_handles[size_t(index)] : nullptr;
}

// The single way from a handle and a column to a model slot. The index may be anything, including
// the -1 of handleIndex, but the column must be one of the Column constants, as it is not checked.
uint32_t Widget_SelChModuleEQ::handleSlot(int32_t index, int32_t column) const
{
    if (index < 0 || index >= kHandleCount)
        return SlotNone;
    const uint32_t slot = kHandles[index].columns[column];
    // An unbound slot counts as missing.
    return slot != SlotNone && modelData(slot) != nullptr ? slot : SlotNone;
}

// Gives 0 for a handle without a type slot, which callers cannot tell apart from a stored type of
// 0.
int32_t Widget_SelChModuleEQ::handleType(int32_t index) const
{
    const uint32_t slot = handleSlot(index, ColumnType);
    return slot == SlotNone ? 0 : slotInt(slot);
}

// A band set to kSwitchedBandType counts as having no gain although its gain parameter exists:
// placeHandle keeps it at half height, and dragging it leaves the gain alone.
bool Widget_SelChModuleEQ::hasGain(int32_t index) const
{
    return handleSlot(index, ColumnGain) != SlotNone && handleType(index) != kSwitchedBandType;
}

EQParameterSnapshot Widget_SelChModuleEQ::readSnapshot() const
{
    return SelChEQGraph::readSnapshot(*this);
}

bool Widget_SelChModuleEQ::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // The base goes first and handles the channel part of the name; only names with "#CATEGORY"
    // need more. For a channel of kind 2, "EQBandSelect:#CATEGORY" becomes "EQBandSelect:2", so
    // each kind keeps its own selected band.
    const bool result = Widget_SelChModuleAbstract::evaluateParameterAddress(widget, parameter);
    if (!parameter.contains(QLatin1String("#CATEGORY")))
        return result;
    // An invalid channel's kind, -1, would be the every-element index, and the model takes an
    // index it cannot read for one too: the name binds nothing until the channel is valid.
    if (!chInfo().isValid()) {
        parameter.clear();
        return true;
    }
    parameter.replace(QLatin1String("#CATEGORY"), QString::number(chInfo().getKind()));
    return result;
}

void Widget_SelChModuleEQ::applyChannelKind()
{
    // One bit mask per channel kind decides which switches and handles exist for the user. Focus
    // falls back according to this visibility, so it has to be set before focus is chosen.
    const uint32_t shown = SelChEQTables::shownByKind(chInfo().getKind());
    const Strip& s = *m_strip;
    const auto show = [shown](QWidget* widget, uint32_t bit) {
        if (widget != nullptr)
            widget->setVisible((shown & bit) != 0);
    };
    show(s.hpfOn, SelChEQTables::ShowsHPFOn);
    show(s.lpfOn, SelChEQTables::ShowsLPFOn);
    show(s.oneKnobOn, SelChEQTables::ShowsOneKnobOn);
    for (int32_t index = 0; index < kHandleCount; ++index)
        show(m_handles[size_t(index)], SelChEQTables::handleBit(index));
}

int32_t Widget_SelChModuleEQ::refreshPanel()
{
    m_shakeAnimation.stop();
    m_shakeAnimation.setCurrentTime(0);
    // Order matters from here: the filter step counts must be known before the handles are placed,
    // and the curve must be marked dirty or redrawCurve would return without drawing.
    applyChannelKind();
    computeFilterSteps();
    switchOneKnobMode();
    enableHandles();
    placeHandles();
    markCurveDirty();
    redrawCurve();
    if (!isEditor() && chInfo().isValid()) {
        // The analyser follows the selected channel.
        ModelFramework::TempModelData target;
        if (bindTempModelData(target, QStringLiteral("/Volatile/Meter:0/RTA:0/Target:0")) >= 0)
            (void)target.setValue(KVariant(chInfo().toId()), kPlainWrite);
    }
    updateValueStrip();
    update();
    return UIWidgets::kResultOk;
}

// ----- Focus -----

int32_t Widget_SelChModuleEQ::restoreFocus()
{
    // A panel whose view is covered leaves focus alone and reports success, so callers cannot take
    // that result as proof that a widget has focus.
    if (!isOwnerViewTop())
        return UIWidgets::kResultOk;
    return focusTarget(nullptr);
}

// Picks the first candidate that applies: the given widget if visible and enabled, the analyser
// offset if it held focus, the slider in one-knob mode, and otherwise the band stored in the
// model. Passing null asks for the default straight away.
int32_t Widget_SelChModuleEQ::focusTarget(QWidget* widget)
{
    if (widget != nullptr && widget->isVisible() && widget->isEnabled()) {
        if (auto* target = handle(handleIndex(widget))) {
            focusHandleWidget(target);
        } else {
            m_focusedHandle = nullptr;
            widget->setFocus(Qt::OtherFocusReason);
        }
        return UIWidgets::kResultOk;
    }
    if (m_rtaOffsetFocus && m_rtaOffsetWidget != nullptr) {
        m_rtaOffsetWidget->setFocus(Qt::OtherFocusReason);
        return UIWidgets::kResultOk;
    }
    if (isOneKnobOn()) {
        m_focusedHandle = nullptr;
        if (m_strip->oneKnobSlider == nullptr)
            return UIWidgets::kResultFailed;
        m_strip->oneKnobSlider->setFocus(Qt::OtherFocusReason);
        return UIWidgets::kResultOk;
    }
    const KVariant selected = parameterValue(SlotBandSelect);
    // A missing or out-of-range band falls back to the low band, since the value is used as a
    // handle index.
    const int32_t band = selected.isValid() ? selected.getInteger() : HandleL;
    return focusBandHandle(band >= 0 && band < kHandleCount ? band : HandleL);
}

int32_t Widget_SelChModuleEQ::focusBandHandle(int32_t index)
{
    // A band hidden for this channel kind is replaced by the low band. If that is hidden as well,
    // no handle stays focused and the call fails.
    UIWidgets::PAButton* target = handle(index);
    if (!isShown(target))
        target = m_handles[HandleL];
    if (!isShown(target)) {
        setFocusedHandle(nullptr, false);
        return UIWidgets::kResultFailed;
    }
    focusHandleWidget(target);
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleEQ::focusHandleWidget(UIWidgets::PAButton* target)
{
    // Qt sends no focus-in to a widget that already has focus, so the bookkeeping is done directly
    // here; otherwise it comes through focusHandle.
    if (target->hasFocus()) {
        setFocusedHandle(target, false);
        return;
    }
    // Its focus-in makes it the focused handle.
    target->setFocus(Qt::OtherFocusReason);
    target->raise();
}

void Widget_SelChModuleEQ::setFocusedHandle(UIWidgets::PAButton* target, bool keepPrevious)
{
    // Has to read the old handle before the next line replaces it.
    m_previousHandle = keepPrevious ? m_focusedHandle : nullptr;
    m_focusedHandle = target;
    // The strip comes before the knob assign, because normaliseKnobAssign looks at which labels
    // the strip has just shown.
    updateValueStrip();
    normaliseKnobAssign();
    // Tags run from kFirstHandleTag in handle order, so a tag two above it stores band 2. A
    // running pulse is left to run, so moving between handles does not restart it.
    if (target != nullptr) {
        (void)setParameterValue(KVariant(static_cast<uint32_t>(target->tag() - kFirstHandleTag)), SlotBandSelect);
        if (m_focusTimeLine.state() != QTimeLine::Running)
            m_focusTimeLine.start();
    } else if (m_focusTimeLine.state() == QTimeLine::Running) {
        m_focusTimeLine.stop();
    }
    (void)releaseShift(target == nullptr);
    markCurveDirty();
    redrawCurve();
    update();
}

// Clears the focus state but leaves the stored band alone, so a later restoreFocus can return to
// the handle that was last selected.
void Widget_SelChModuleEQ::afterFocusLost()
{
    m_focusedHandle = nullptr;
    m_previousHandle = nullptr;
    updateValueStrip();
    normaliseKnobAssign();
    if (m_focusTimeLine.state() == QTimeLine::Running)
        m_focusTimeLine.stop();
    (void)releaseShift(true);
    markCurveDirty();
    redrawCurve();
    update();
}

void Widget_SelChModuleEQ::focusHandle(PAWidget& widget, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    auto* target = handle(handleIndex(&widget));
    if (target == nullptr)
        return;
    if (event.type() == QEvent::FocusIn) {
        setFocusedHandle(target, false);
        return;
    }
    // When focus passes from one handle to another, Qt has already made the new one the focus
    // widget as the old one gets its focus-out. The test therefore clears the state only when
    // focus leaves the handles altogether.
    const bool anyFocused
        = std::any_of(m_handles.begin(), m_handles.end(), [](const UIWidgets::PAButton* h) { return h->hasFocus(); });
    if (event.type() == QEvent::FocusOut && !anyFocused)
        afterFocusLost();
}

void Widget_SelChModuleEQ::updateFocusHandle()
{
    // Runs on each step of the pulse and asks for the focused handle alone, which is cheaper than
    // repainting the whole panel.
    UIWidgets::MeterClock::instance().updateOnNextFrame(m_focusedHandle);
}

void Widget_SelChModuleEQ::markCurveDirty()
{
    m_curveDirty = true;
}

void Widget_SelChModuleEQ::redrawCurve()
{
    // Without a graph or pixmap the flag stays set, so the drawing is put off and not lost.
    if (!m_curveDirty || m_graph == nullptr || m_graphPixmap == nullptr)
        return;
    m_graphPixmap->fill(Qt::transparent);
    {
        // The inner block ends the painter before the graph is asked to update, so the pixmap is
        // no longer being painted on when it is next shown.
        QPainter painter(m_graphPixmap.get());
        m_curve.paintCurve(painter, readSnapshot(), chInfo().getKind(), handleIndex(m_focusedHandle), isOneKnobOn());
    }
    m_graph->update();
    m_curveDirty = false;
}

// ----- Knob assign and value strip -----

int32_t Widget_SelChModuleEQ::effectiveKnobAssign() const
{
    // While the G label is hidden the knob works on the frequency, whatever the model holds.
    // writeKnobAssign writes nothing in that state, so the user's stored choice is still there
    // when a band with gain gets focus.
    return isShown(m_strip->labelG) ? slotInt(SlotKnobAssign) : AssignF;
}

void Widget_SelChModuleEQ::writeKnobAssign(int32_t value)
{
    if (isShown(m_strip->labelG))
        (void)setParameterValue(KVariant(value), SlotKnobAssign);
}

void Widget_SelChModuleEQ::normaliseKnobAssign()
{
    // Replaces an assignment that the focused handle cannot offer. The tests run in the order Q,
    // G, F because each may hand its result to the next: a stored Q on a band that shows only G
    // and F becomes G.
    if (m_focusedHandle == nullptr)
        return;
    const int32_t index = handleIndex(m_focusedHandle);
    int32_t mode = effectiveKnobAssign();
    if (mode == AssignQ && !isShown(m_strip->labelQ))
        mode = AssignG;
    if (mode == AssignG && !isShown(m_strip->labelG))
        mode = AssignF;
    if (mode == AssignF && !isShown(m_strip->labelF) && !isPassFilterHandle(index))
        mode = AssignNone;
    if (mode == AssignOneKnob && isPassFilterHandle(index))
        mode = AssignF;
    writeKnobAssign(mode);
}

void Widget_SelChModuleEQ::toggleKnobAssign()
{
    if (m_focusedHandle == nullptr)
        return;
    // Only F leads to G; any other assignment, Q included, goes to F. With the G label hidden the
    // write is dropped and nothing changes.
    writeKnobAssign(effectiveKnobAssign() == AssignF && isShown(m_strip->labelG) ? AssignG : AssignF);
}

// Puts the value text on a second line under the head; SlotNone gives the head alone, which is how
// captions look with no handle focused.
QString Widget_SelChModuleEQ::captionOf(const char* head, uint32_t slot) const
{
    QString caption = QString::fromLatin1(head);
    if (slot == SlotNone)
        return caption;
    QString text;
    (void)m_localValue.valueText(text, modelData(slot), expression(slot), kValueTextFlags);
    return caption + QLatin1Char('\n') + text;
}

void Widget_SelChModuleEQ::updateValueStrip()
{
    const Strip& s = *m_strip;
    const int32_t index = handleIndex(m_focusedHandle);
    // Channel kind, handle and filter type together give a name, and the name selects the row that
    // says which labels and switches the strip shows.
    const SelChEQTables::TypeName name
        = index < 0 ? SelChEQTables::NoName : SelChEQTables::typeName(chInfo().getKind(), index, handleType(index));
    const SelChEQTables::StripRow row = SelChEQTables::stripRow(name);
    const auto show = [](QWidget* widget, bool visible) {
        if (widget != nullptr)
            widget->setVisible(visible);
    };
    show(s.labelQ, row.q);
    show(s.labelF, true);
    show(s.labelG, row.g);
    show(s.bandLHPFOn, row.lowPassSwitch);
    show(s.bandHLPFOn, row.highPassSwitch);
    if (s.labelF != nullptr) {
        // Fixed: F keeps its own, selected state instead of following the knob assign.
        s.labelF->setUseModelState(!row.fixedF);
        if (row.fixedF)
            (void)s.labelF->setState(1, false);
    }
    // Without a focused handle, or for a value the handle lacks, a caption keeps its first line.
    const auto caption = [this, index](UIWidgets::PAButton* label, const char* head, int32_t column) {
        if (label != nullptr)
            label->setText(captionOf(head, handleSlot(index, column)));
    };
    caption(s.labelF, "F", ColumnFrequency);
    caption(s.labelG, "G", ColumnGain);
    caption(s.labelQ, "Q", ColumnQ);
    if (s.manualBase != nullptr)
        s.manualBase->update();
}

// ----- One-knob -----

void Widget_SelChModuleEQ::switchOneKnobMode()
{
    const bool on = isOneKnobOn();
    if (m_strip->oneKnobBase != nullptr)
        m_strip->oneKnobBase->setVisible(on);
    if (m_strip->manualBase != nullptr)
        m_strip->manualBase->setVisible(!on);
    if (on) {
        // Handles are not edited in this mode, so none is kept as the focused one.
        m_focusedHandle = nullptr;
        writeKnobAssign(AssignOneKnob);
        return;
    }
    // None and one-knob do not suit manual editing, so gain is the starting point;
    // normaliseKnobAssign then corrects it for the focused handle, if there is one.
    const int32_t mode = effectiveKnobAssign();
    if (mode == AssignNone || mode == AssignOneKnob)
        writeKnobAssign(AssignG);
    normaliseKnobAssign();
}

void Widget_SelChModuleEQ::enableHandles()
{
    const bool on = isOneKnobOn();
    const QString mode = QString::fromLatin1(parameterValue(SlotOneKnobMode).getString());
    for (int32_t index = 0; index < kHandleCount; ++index) {
        UIWidgets::PAButton* target = m_handles[size_t(index)];
        if (target == nullptr)
            continue;
        // In one-knob mode every handle is locked except the high-pass one, and that one only in
        // "Intensity" mode.
        target->setEnabled(!on || (index == HandleHP && mode == QLatin1String("Intensity")));
        // Raised in index order, so where handles overlap, the one with the higher index ends up
        // on top.
        if (!on)
            target->raise();
    }
    // The high-pass switch is locked only in the "Vocal" one-knob mode and becomes available again
    // in any other mode or when one-knob goes off.
    if (m_strip->hpfOn != nullptr)
        m_strip->hpfOn->setEnabled(!(on && mode == QLatin1String("Vocal")));
}

void Widget_SelChModuleEQ::shakeOneKnob()
{
    // Starting an animation that is already running does nothing, so it is stopped first to make a
    // repeated call shake again from the start.
    m_shakeAnimation.stop();
    m_shakeAnimation.start();
}

// ----- Handle positions and values -----

uint32_t Widget_SelChModuleEQ::frequencySteps(int32_t index) const
{
    // One step stands for one pixel across the plot. The bands span its full width, the pass
    // filters only the part worked out by computeFilterSteps.
    if (index == HandleHP)
        return static_cast<uint32_t>(m_hpfSteps);
    if (index == HandleLP)
        return static_cast<uint32_t>(m_lpfSteps);
    return SelChEQGraph::kPlotWidth;
}

void Widget_SelChModuleEQ::computeFilterSteps()
{
    // The pass filters reach only as far as their highest frequency on the bands' scale.
    const auto steps = [this](uint32_t filterSlot) -> int32_t {
        ModelFramework::IModelData* filter = modelData(filterSlot);
        ModelFramework::IModelData* scale = modelData(SlotLowFrequency);
        // Gives 0 steps while either parameter is unbound, for example before a channel has been
        // set.
        if (filter == nullptr || scale == nullptr)
            return 0;
        int32_t error = 0;
        const KVariant highest = filter->getMaximum(&error);
        KVariant value;
        UIWidgets::ValueInfo info;
        (void)m_localValue.readValueInfo(value, info, scale);
        if (const Expression::IExpression* conversion = expression(SlotLowFrequency)) {
            uint32_t index = 0;
            // The filter's highest frequency is looked up on the low band's frequency scale. If it
            // falls on step 200 there, that filter's handle gets 200 steps, and equal frequencies
            // line up for filters and bands.
            return conversion->toIndex(index, SelChEQGraph::kPlotWidth, highest, info) >= 0 ? int32_t(index) : 0;
        }
        return int32_t(
            UIWidgets::LinearConversion::toIndex(highest, SelChEQGraph::kPlotWidth, info.minimum, info.maximum));
    };
    m_hpfSteps = steps(SlotHPFFrequency);
    m_lpfSteps = steps(SlotLPFFrequency);
}

// Puts a handle where its model values say. A handle without a frequency slot goes to the left
// edge, and one without gain sits at half the plot's height.
void Widget_SelChModuleEQ::placeHandle(int32_t index)
{
    UIWidgets::PAButton* target = handle(index);
    if (target == nullptr)
        return;
    const uint32_t frequency = handleSlot(index, ColumnFrequency);
    const int32_t x = frequency == SlotNone
        ? 0
        : int32_t(m_localValue.valueIndex(modelData(frequency), expression(frequency), frequencySteps(index)));
    int32_t y = SelChEQGraph::kPlotHeight / 2;
    if (hasGain(index)) {
        const uint32_t gain = handleSlot(index, ColumnGain);
        // Screen y grows downwards while gain grows upwards: the lowest gain, index 0, lands at y
        // = kGainSteps and the highest at 0.
        y = kGainSteps - int32_t(m_localValue.valueIndex(modelData(gain), expression(gain), kGainSteps));
    }
    target->move(SelChEQGraph::kPlotLeft + x - kPlaceOffsetX, SelChEQGraph::kPlotTop + y - kPlaceOffsetY);
}

void Widget_SelChModuleEQ::placeHandles()
{
    for (int32_t index = 0; index < kHandleCount; ++index)
        placeHandle(index);
}

void Widget_SelChModuleEQ::setValuesFromHandle(int32_t index, const QPoint& topLeft)
{
    // Clamped before the casts to unsigned below: a position 12 pixels left of the plot counts as
    // 0 and not as a huge step.
    const int32_t x = std::clamp(topLeft.x() + kReadOffsetX - SelChEQGraph::kPlotLeft, 0, SelChEQGraph::kPlotWidth);
    const int32_t y = std::clamp(topLeft.y() + kReadOffsetY - SelChEQGraph::kPlotTop, 0, SelChEQGraph::kPlotHeight);
    const uint32_t frequency = handleSlot(index, ColumnFrequency);
    if (frequency != SlotNone)
        (void)m_localValue.setValueFromIndex(
            modelData(frequency), expression(frequency), uint32_t(x), frequencySteps(index));
    if (hasGain(index)) {
        const uint32_t gain = handleSlot(index, ColumnGain);
        (void)m_localValue.setValueFromIndex(modelData(gain), expression(gain), uint32_t(kGainSteps - y), kGainSteps);
    }
}

void Widget_SelChModuleEQ::stepSlot(uint32_t slot, int32_t delta, uint32_t acceleration, uint32_t stepMode)
{
    // Lets callers pass the result of handleSlot on without testing it; a value the handle lacks
    // is simply not stepped.
    if (slot == SlotNone)
        return;
    (void)m_localValue.stepValue(modelData(slot), expression(slot), delta, acceleration, stepMode, kPlainWrite);
}

void Widget_SelChModuleEQ::resetGain(int32_t index)
{
    // Tests the slot and not hasGain, so the gain of a band set to kSwitchedBandType is reset as
    // well.
    const uint32_t gain = handleSlot(index, ColumnGain);
    if (gain != SlotNone)
        (void)m_localValue.resetToDefault(modelData(gain), expression(gain));
}

// ----- Model changes and timers -----

int32_t Widget_SelChModuleEQ::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    (void)Widget_SelChModuleAbstract::modelValueChanged(slot, modelData);
    uint8_t origin = 0;
    int32_t error = 0;
    const int32_t value = modelData != nullptr ? modelData->getValue(0, &origin, &error).getInteger() : 0;
    // True only for a switch-on that one of this panel's own buttons wrote. Changes from elsewhere
    // update the display without pulling focus to a handle.
    const bool ownSwitchOn = value == 1 && origin == kOrigin;
    // Slots in this range affect the curve, the strip and the knob assign, so they share the
    // update further down; one-knob mode and depth lie outside that need and opt out in their
    // cases.
    bool common = slot >= SlotEQOn && slot <= SlotKnobAssign;
    switch (slot) {
    case SlotEQOn:
        if (ownSwitchOn) {
            // Without this, restoreFocus would return to the analyser offset and not to a handle
            // or the one-knob slider.
            m_rtaOffsetFocus = false;
            (void)restoreFocus();
        }
        break;
    case SlotHPFOn:
        if (ownSwitchOn)
            (void)focusTarget(m_handles[HandleHP]);
        break;
    case SlotLPFOn:
        if (ownSwitchOn)
            (void)focusTarget(m_handles[HandleLP]);
        break;
    case SlotOneKnobOn:
        markCurveDirty();
        // The mode is switched before focus is chosen below, because focusTarget prefers widgets
        // that are visible and enabled in the new mode.
        switchOneKnobMode();
        enableHandles();
        if (m_focusedHandle == m_handles[HandleL] || m_focusedHandle == m_handles[HandleH])
            placeHandle(handleIndex(m_focusedHandle));
        // The default-focus rule acts only while the screen is on top, as restoreFocus does.
        if (ownSwitchOn)
            (void)focusTarget(m_strip->oneKnobSlider);
        else if (isOwnerViewTop())
            (void)focusTarget(focusWidget());
        break;
    case SlotOneKnobMode:
        enableHandles();
        common = false;
        break;
    case SlotDepth:
        common = false;
        break;
    case SlotLowType:
    case SlotLowMidType:
    case SlotHighMidType:
    case SlotHighType:
        // A new type can add or remove a band's gain and so change its height. The focused handle
        // is placed here even during a drag, when the general placing below is skipped.
        for (int32_t index = HandleL; index <= HandleH; ++index) {
            if (kHandles[index].columns[ColumnType] == slot && m_focusedHandle == m_handles[size_t(index)])
                placeHandle(index);
        }
        break;
    case SlotBandSelect:
        (void)focusBandHandle(value);
        break;
    default:
        break;
    }
    if (common) {
        markCurveDirty();
        updateValueStrip();
        normaliseKnobAssign();
    }
    // While a handle is being dragged, the changes caused by its own writes must not move it under
    // the pointer, so placing from the model waits until no drag is going on.
    if (m_draggedHandle == nullptr) {
        for (int32_t index = 0; index < kHandleCount; ++index) {
            const uint32_t* columns = kHandles[index].columns;
            if (slot == columns[ColumnType] || slot == columns[ColumnFrequency] || slot == columns[ColumnGain])
                placeHandle(index);
        }
    }
    (void)releaseShift(false);
    update();
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleEQ::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    // Qt timers repeat until killed, so the press timer is stopped on its first tick. The press
    // then acts before the drag, which continues from the last pointer position.
    if (id == m_pressTimer) {
        (void)killTimerIfRunning(m_pressTimer);
        if (isVisible()) {
            actOnPress();
            dragTo(m_pointer);
        }
        return;
    }
    // A hidden panel skips both jobs. The dirty flag stays set meanwhile, so the first curve tick
    // after the panel is shown catches up with all the changes at once.
    if (!isVisible())
        return;
    if (id == m_curveTimer)
        redrawCurve();
    else if (id == m_graphTimer && m_graph != nullptr)
        m_graph->update();
}

} // namespace ZEPHRA
