/*
 * Builds and runs the EQ page of the selected channel. The constructor creates the widgets from a
 * layout table, looks them up, and binds model parameters to numbered slots. From then on
 * modelValueChanged() picks, by slot, which part of the page to bring up to date, while
 * refreshAll() rebuilds the whole page after a refresh, a channel change or a change that names no
 * data. Popup choices and knob assign changes go out as parameter writes to those same slots. The
 * focused handle and the knob assign are the shared state behind the value labels and the band
 * type button.
 */
#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"

#include "ZephraGUI/Main/SelCh/view_SelChAnalyserOffset.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQ_p.h"

#include "ZephraGUI/Main/SelCh/view_SelChEQTables.h"
#include "ZephraGUI/Main/SelCh/view_SelChModuleCommands.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/EQParameterNames.h"
#include "ZephraGUI/Common/SelChModule/view_SelChEQLayout.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQHandles.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ZEPHRA {

using namespace SelChEQPage;

namespace {
    // The order is fixed: bindSlots() numbers these names consecutively, so they must line up with
    // SlotKnobAssign (29), SlotRelation (30), SlotBandSelect (31) and SlotCurrentUser (32). A name
    // inserted in the middle would shift the ones after it onto the wrong slot.
    const char* const kPageParameters[] = {
        "/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0",
        "#SEL_CH/Signal:0/Relation:0",
        "/ConsoleStatus/GUI:0/PEQ:0/EQBandSelect:#CATEGORY",
        "/StaticSetup/UserAccount/CurrentUserIndex",
    };
    const char* const kAnalyserOffset = "/ConsoleSetup/Preference:0/RTA:0/Offset:0";
    const char* const kModuleName = "EQ";
    constexpr int kShakeMs = 400;
    constexpr int kBlinkMs = 2000;
    constexpr int kBlinkStepMs = 100;
    // The height of 0 is a placeholder; openPopup() replaces it in a copy with the height needed
    // for the number of items.
    const QRect kPopupRect(550, 50, 140, 0);
    constexpr int32_t kPopupFont = 13;

    using Record = ZephraContextMenuRecord;
    // Rows stand in the order of MenuPlace, because updateMenuItems() reaches the items through
    // those numbers. The SLOT() strings are resolved at run time, so renaming a menu slot without
    // changing its row still compiles but breaks the connection. The End row closes the table.
    const Record kMenu[] = {
        { Record::Item, "Copy", 1, 0, ":/Common/ContextMenu/icon_copy", SLOT(menuCopy()) },
        { Record::Item, "Paste", 0, 0, ":/Common/ContextMenu/icon_paste", SLOT(menuPaste()) },
        { Record::Item, "Compare", 0, 0, ":/Common/ContextMenu/icon_compare", SLOT(menuCompare()) },
        { Record::Item, "Gain Flat", 0, 1, ":/Common/ContextMenu/icon_allflat", SLOT(menuFlat()) },
        { Record::Item, "Default", 1, 1, ":/Common/ContextMenu/icon_default", SLOT(menuDefault()) },
        { Record::End, nullptr, 0, 0, nullptr, nullptr },
    };

} // namespace

// The plotting area of 600 x 276 pixels, 0 dB at y 180.
const SelChEQGraph::Geometry& View_SelChEQ::graphGeometry()
{
    // Built on the first call and shared by later ones, so the reference stays valid after the
    // constructor has handed it to m_curve.
    static const SelChEQGraph::Geometry page = [] {
        SelChEQGraph::Geometry geometry { kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight, 4,
            SelChEQLayout::kCurveClipRect, 0, {}, ":/EQ/EQ_foot_RTA", 308, 13, 20, 16, 339, 308 };
        // Colour and background are copied index by index, so kCurveStyles needs at least as many
        // rows as the geometry has styles, in the same order.
        for (size_t style = 0; style < geometry.styles.size(); ++style)
            geometry.styles[style]
                = { SelChEQLayout::kCurveStyles[style].colour, SelChEQLayout::kCurveStyles[style].background };
        return geometry;
    }();
    return page;
}

namespace {
    // Wraps a string as a text value for the model. The length includes the terminating zero, so
    // "Vocal" is passed as 6 bytes. Characters outside Latin-1 do not survive the conversion.
    KVariant textValue(const QString& text)
    {
        const QByteArray bytes = text.toLatin1();
        return KVariant(bytes.constData(), static_cast<uint32_t>(bytes.size() + 1));
    }
} // namespace

// The order of the steps matters: the factory has to create the widgets before they can be found
// by name, connectControls() reads m_controls, and the slots are bound once the widgets exist.
View_SelChEQ::View_SelChEQ(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
    , m_curve(graphGeometry())
    , m_blink(kBlinkMs)
{
    setObjectName(QStringLiteral("View_SelChEQ"));
    setModule(kModule);
    (void)m_linkControl.initialize(&m_fields);

    ZephraWidgetFactory factory;
    if (factory.build(this, SelChEQLayout::table()) < 0)
        K_DBGBRK();
    m_controls = std::make_unique<Controls>(*this);
    buildGraph();
    connectControls();
    bindSlots();
    buildAnalyserOffset();
    registerImages();

    // The time line is a member and also a child of the page. Members are destroyed before the
    // QObject base, so it has left the list of children by the time the base deletes what remains
    // there.
    m_blink.setParent(this);
    // Zero means loop without end. The sine curve runs from 0 up to 1 and back to 0 within the
    // 2000 ms, so one loop joins the next without a jump; at 100 ms per update that gives about 20
    // steps a loop.
    m_blink.setLoopCount(0);
    m_blink.setUpdateInterval(kBlinkStepMs);
    m_blink.setEasingCurve(QEasingCurve::SineCurve);
    connect(&m_blink, &QTimeLine::valueChanged, this, &View_SelChEQ::updateFocusHandle);
    m_holdTimer.setInterval(kHoldMs);
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &View_SelChEQ::panelShiftHolded);
    (void)m_menu.addItems(this, kMenu);
}

View_SelChEQ::~View_SelChEQ()
{
    // Covers destruction without a preceding eventClose(), which sets the ids to 0 and so leaves
    // nothing to kill here.
    for (int* timer : { &m_curveTimer, &m_analyserTimer, &m_pressTimer }) {
        if (*timer != 0)
            killTimer(*timer);
    }
}

void View_SelChEQ::buildGraph()
{
    m_graph = SelChEQHandles::buildGraph(*this, m_handles, kHandles, m_pixmap);
    if (m_graph != nullptr)
        m_graph->setOpaquePaintEvent(true);
}

void View_SelChEQ::connectControls()
{
    const Controls& c = *m_controls;
    // Writes from these three switches carry kOrigin, 37. modelValueChanged() reads it back to
    // tell a switch pressed on this page from the same parameter changed elsewhere.
    for (UIWidgets::PAButton* button : { c.hpfOn, c.lpfOn, c.oneKnobOn }) {
        if (button != nullptr)
            button->setWriteFlag(kOrigin);
    }
    // Labels 0, 1 and 2 are Q, F and G. The remaining two are the pass filter switches, which keep
    // their own painting.
    for (size_t label = 0; label < 3; ++label) {
        if (c.labels[label] != nullptr)
            connect(c.labels[label], &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChEQ::paintQFG);
    }
    if (c.popupManual != nullptr)
        connect(c.popupManual, &UIWidgets::PAButton::released, this, &View_SelChEQ::showManualPopup);
    if (c.popupOneKnob != nullptr)
        connect(c.popupOneKnob, &UIWidgets::PAButton::released, this, &View_SelChEQ::showOneKnobPopup);
    if (c.oneKnobOn != nullptr) {
        // The rest position is read once, here, and the key frames are absolute. Moving the button
        // afterwards would make the next shake pull it back to this point.
        const QPoint p = c.oneKnobOn->pos();
        m_shake.setTargetObject(c.oneKnobOn);
        m_shake.setPropertyName("pos");
        m_shake.setDuration(kShakeMs);
        m_shake.setLoopCount(1);
        // A shake that dies out: 80 ms apart, the button stands 10 pixels left, 5 right, 2 left
        // and 1 right of its place, then back on it.
        m_shake.setKeyValueAt(0.0, p);
        m_shake.setKeyValueAt(0.2, p - QPoint(10, 0));
        m_shake.setKeyValueAt(0.4, p + QPoint(5, 0));
        m_shake.setKeyValueAt(0.6, p - QPoint(2, 0));
        m_shake.setKeyValueAt(0.8, p + QPoint(1, 0));
        m_shake.setKeyValueAt(1.0, p);
    }
    for (size_t index = 0; index < m_meters.size(); ++index) {
        // The order is relied on by updateMeters(): 0 is the single meter, 1 the left and 2 the
        // right one of a pair. A name that is not found leaves a null entry, which is skipped
        // there.
        static const char* const names[] = { "MeterMono", "MeterStL", "MeterStR" };
        m_meters[index] = findChild<Widget_Meter*>(QString::fromLatin1(names[index]));
    }
}

void View_SelChEQ::bindSlots()
{
    // Slots are handed out by counting, so the shared EQ names must fill exactly 1 to 28 for the
    // page's own names to start at SlotKnobAssign, 29. Adding or removing a shared name means
    // renumbering the Slot enum.
    uint32_t slot = SlotEQOn;
    for (const char* name : kEQParameterNames)
        (void)setParameterName(QString::fromLatin1(name), slot++, false);
    for (const char* name : kPageParameters)
        (void)setParameterName(QString::fromLatin1(name), slot++, false);
    // The analyser offset has an explicit slot because it is bound outside the editor only, where
    // buildAnalyserOffset() also creates its control.
    if (!isEditor())
        (void)setParameterName(QString::fromLatin1(kAnalyserOffset), SlotRTAOffset, false);
}

void View_SelChEQ::buildAnalyserOffset()
{
    // The editor shows no analyser.
    if (isEditor())
        return;
    (void)SelChAnalyserOffset::create(
        this, QRect(647, 367, 41, 57), ":/EQ/EQ_rta_offset", ":EQ/EQ_RTA_offset_focus", Qt::AlignHCenter | Qt::AlignBottom);
}

void View_SelChEQ::registerImages()
{
    // The static initialiser makes the registration run once for the process; further instances of
    // the page find it done.
    static const bool registered = [] {
        std::vector<const char*> paths { kGraphBackground, kPiano, kTools, kHandleStatic, kFocusRing, kFocusRingF,
            kFocusRingG, kFocusRingQ, graphGeometry().barImage };
        for (const HandleRow& row : kHandles) {
            paths.push_back(row.image);
            paths.push_back(row.handledImage);
        }
        for (const SelChEQGraph::CurveStyle& style : graphGeometry().styles)
            paths.push_back(style.fillImage);
        for (const char* path : paths)
            (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(path), true);
        return true;
    }();
    (void)registered;
}

int32_t View_SelChEQ::title(QString& text) const
{
    text = QStringLiteral("EQ");
    return UIWidgets::kResultOk;
}

bool View_SelChEQ::hasContextMenu() const
{
    return true;
}

// Lets the base class resolve the address first, then fills in the kind of the selected channel.
// With kind 2, for example, "EQBandSelect:#CATEGORY" becomes "EQBandSelect:2". Addresses without
// the mark pass through with the base class's result.
bool View_SelChEQ::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool result = View_AbstractSelCh::evaluateParameterAddress(widget, parameter);
    if (!parameter.contains(QLatin1String("#CATEGORY")))
        return result;
    // An invalid channel's kind, -1, would address every element: nothing is bound until the
    // channel is valid.
    if (!channel().isValid()) {
        parameter.clear();
        return true;
    }
    parameter.replace(QLatin1String("#CATEGORY"), QString::number(channel().getKind()));
    return result;
}

// ----- Life cycle -----

int32_t View_SelChEQ::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventOpen(rect, properties);
    // A timer id of 0 means not running. The checks keep a second open without a close from
    // starting another timer and losing the id of the first.
    if (m_foot == FootAnalyser && m_analyserTimer == 0)
        m_analyserTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    if (m_curveTimer == 0)
        m_curveTimer = startTimer(kTimerMs, Qt::CoarseTimer);
    // Stopping alone would leave the button wherever an interrupted shake had moved it; going back
    // to time 0 puts it on its rest position.
    m_shake.stop();
    m_shake.setCurrentTime(0);
    (void)setKnobAssign(AssignG);
    return result;
}

int32_t View_SelChEQ::eventClose()
{
    for (int* timer : { &m_analyserTimer, &m_curveTimer, &m_pressTimer }) {
        // The ids are cleared as well as killed, so that the next eventOpen() starts the timers
        // again and the destructor does not kill them twice.
        if (*timer != 0)
            killTimer(*timer);
        *timer = 0;
    }
    m_pushState = 0;
    (void)updateShiftLed(true);
    return View_AbstractSelCh::eventClose();
}

int32_t View_SelChEQ::eventRefresh()
{
    const int32_t result = View_AbstractSelCh::eventRefresh();
    (void)refreshAll();
    (void)updateMenuItems();
    return result;
}

int32_t View_SelChEQ::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventNotify(properties);
    SelChModuleCommands::runMenuCommand(*this, properties);
    return result;
}

int32_t View_SelChEQ::setDefaultFocus()
{
    return restoreFocus(nullptr);
}

int32_t View_SelChEQ::setFocusIfTop(QWidget*)
{
    return restoreFocus(nullptr);
}

// ----- Full refresh and model changes -----

int32_t View_SelChEQ::applyKindLayout()
{
    // One bit per widget, chosen by the kind of the channel. A widget whose bit is missing is
    // hidden, and menuFlat() then leaves that handle's gain alone.
    const uint32_t shown = SelChEQTables::shownByKind(channel().getKind());
    const auto show = [shown](QWidget* widget, uint32_t bit) {
        if (widget != nullptr)
            widget->setVisible((shown & bit) != 0);
    };
    show(m_controls->hpfOn, SelChEQTables::ShowsHPFOn);
    show(m_controls->lpfOn, SelChEQTables::ShowsLPFOn);
    show(m_controls->oneKnobOn, SelChEQTables::ShowsOneKnobOn);
    for (int32_t index = 0; index < kHandleCount; ++index)
        show(m_handles[size_t(index)], SelChEQTables::handleBit(index));
    return UIWidgets::kResultOk;
}

// Brings the page in line with the model from scratch. Visibility by channel kind comes first,
// since later steps and the handles depend on what the channel offers; the mode, the handle
// positions, the focus and the curve follow.
int32_t View_SelChEQ::refreshAll()
{
    (void)applyKindLayout();
    computeExtents();
    (void)updateModeBases();
    (void)updateOneKnobControls();
    for (int32_t index = 0; index < kHandleCount; ++index)
        placeHandle(index);
    (void)restoreFocus(focusWidget());
    // renderCurve() computes only a curve marked as dirty, so without this mark the picture of the
    // previous channel would stay.
    markDirty();
    (void)renderCurve();
    if (!isEditor() && channel().isValid()) {
        // The console's analyser follows the selected channel.
        ModelFramework::TempModelData target;
        if (bindTempModelData(target, QStringLiteral("/Volatile/Meter:0/RTA:0/Target:0")) >= 0)
            (void)target.setValue(KVariant(channel().toId()), 0);
    }
    (void)updateMeters();
    return UIWidgets::kResultOk;
}

int32_t View_SelChEQ::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (View_AbstractSelCh::modelValueChanged(slot, modelData) < 0)
        return UIWidgets::kResultFailed;
    // Without model data there is no single value to act on, so the page is refreshed as a whole.
    if (modelData == nullptr) {
        (void)refreshAll();
        (void)updateMenuItems();
        return UIWidgets::kResultOk;
    }
    uint8_t origin = 0;
    int32_t error = 0;
    const int32_t value = modelData->getValue(0, &origin, &error).getInteger();
    // True when the value is 1 and was written by one of this page's own switches. Then the focus
    // moves to what was switched on; a change from elsewhere must not pull the focus away from the
    // user.
    const bool ownSwitchOn = value == 1 && origin == kOrigin;
    // Stays true for slots that affect the curve or the focused band's values, including those
    // that reach the default case. Cases that clear it either did that work in refreshAll() or do
    // not need it.
    bool common = true;
    switch (slot) {
    case kSelectedChannelSlot:
        (void)refreshAll();
        (void)updateMenuItems();
        common = false;
        break;
    case SlotHPFOn:
        if (ownSwitchOn)
            (void)restoreFocus(m_handles[HandleHP]);
        break;
    case SlotLPFOn:
        if (ownSwitchOn)
            (void)restoreFocus(m_handles[HandleLP]);
        break;
    // The bases are switched first, because turning one-knob on drops the focused handle; the
    // focus is settled last. Switched on from this page, it goes to the one-knob slider, otherwise
    // it is restored from the present focus widget.
    case SlotOneKnobOn:
        (void)updateModeBases();
        (void)updateOneKnobControls();
        (void)updateBandTypeButton();
        (void)restoreFocus(ownSwitchOn ? m_controls->oneKnobSlider : focusWidget());
        break;
    case SlotOneKnobMode:
        (void)updateOneKnobControls();
        common = false;
        break;
    case SlotDepth:
        common = false;
        break;
    case SlotLowType:
    case SlotLowMidType:
    case SlotHighMidType:
    case SlotHighType:
        (void)updateBandTypeButton();
        break;
    case SlotRelation:
        (void)updateMeters();
        common = false;
        break;
    case SlotBandSelect:
        (void)focusSelectedBand(channel().getKind());
        common = false;
        break;
    case SlotCurrentUser:
        (void)updateMenuItems();
        common = false;
        break;
    default:
        break;
    }
    if (common) {
        markDirty();
        (void)updateLabels();
        (void)normalizeKnobAssign();
    }
    // During a drag the pointer decides where handles stand. Placing them from the model as well
    // would let the echo of the drag's own writes move the handle under the pointer.
    if (m_draggedHandle == nullptr) {
        for (int32_t index = 0; index < kHandleCount; ++index) {
            const uint32_t* columns = kHandles[index].columns;
            if (slot == columns[ColumnType] || slot == columns[ColumnFrequency] || slot == columns[ColumnGain])
                placeHandle(index);
        }
    }
    (void)updateShiftLed(false);
    return UIWidgets::kResultOk;
}

// ----- Knob assign, labels and the band type -----

bool View_SelChEQ::isLabelVisible(int32_t label) const
{
    // An index outside the array counts as not visible, so callers may pass a label number without
    // checking it.
    return label >= 0 && label < int32_t(m_controls->labels.size()) && isShown(m_controls->labels[size_t(label)]);
}

int32_t View_SelChEQ::knobAssign() const
{
    // With the G label hidden the answer is F, whatever the model holds; setKnobAssign() follows
    // the same rule and does not write then.
    return isLabelVisible(2) ? parameterInt(SlotKnobAssign) : AssignF;
}

int32_t View_SelChEQ::setKnobAssign(int32_t value)
{
    if (modelData(SlotKnobAssign) == nullptr)
        return UIWidgets::kResultFailed;
    // Reports success although nothing is written, so an OK result does not prove that the model
    // now holds the value.
    if (!isLabelVisible(2))
        return UIWidgets::kResultOk;
    return setParameterValue(KVariant(value), SlotKnobAssign);
}

int32_t View_SelChEQ::toggleKnobAssign()
{
    if (m_focusedHandle == nullptr)
        return UIWidgets::kResultFailed;
    // F goes to G if G is visible. G, Q, none and one-knob go to F, so a second toggle from Q
    // leads to G and not back to Q.
    return setKnobAssign(knobAssign() == AssignF && isLabelVisible(2) ? AssignG : AssignF);
}

// Moves the knob assign off a value the focused handle does not offer. The tests form a chain,
// each working on the result of the one before: a stored Q with its label hidden becomes G, and
// that is written. F falls to none when its label is hidden, except on a pass filter. Needs a
// focused handle.
int32_t View_SelChEQ::normalizeKnobAssign()
{
    if (m_focusedHandle == nullptr)
        return UIWidgets::kResultFailed;
    const bool passFilter = isPassFilter(handleIndex(m_focusedHandle));
    int32_t assign = knobAssign();
    if (assign == AssignQ && !isLabelVisible(0))
        assign = AssignG;
    if (assign == AssignG && !isLabelVisible(2))
        assign = AssignF;
    if (assign == AssignF && !isLabelVisible(1) && !passFilter)
        assign = AssignNone;
    if (assign == AssignOneKnob && passFilter)
        assign = AssignF;
    return setKnobAssign(assign);
}

int32_t View_SelChEQ::updateLabels()
{
    const Controls& c = *m_controls;
    const int32_t index = handleIndex(m_focusedHandle);
    const SelChEQTables::TypeName name = index < 0
        ? SelChEQTables::NoName
        : SelChEQPageTables::typeName(channel().getKind(), index, handleType(index));
    const SelChEQTables::StripRow row = SelChEQTables::stripRow(name);
    // Same order as the labels array: Q, F, G, low pass switch, high pass switch. F is shown for
    // any focused handle; without one, the whole row is hidden.
    const bool shown[] = { row.q, true, row.g, row.lowPassSwitch, row.highPassSwitch };
    for (size_t label = 0; label < c.labels.size(); ++label) {
        if (c.labels[label] != nullptr)
            c.labels[label]->setVisible(index >= 0 && shown[label]);
    }
    if (UIWidgets::PAButton* f = c.labels[1]) {
        // For the pass filters F keeps its own, selected state instead of the knob assign.
        f->setUseModelState(!row.fixedF);
        if (row.fixedF)
            (void)f->setState(1, false);
    }
    // Joins the letter and the value with a line break, which paintQFG() splits again. A handle
    // without the parameter still gets the break, as in "Q" with an empty second line, so the
    // letter is drawn.
    const auto caption = [this, index](UIWidgets::PAButton* label, const char* head, int32_t column) {
        if (label == nullptr)
            return;
        QString text = QString::fromLatin1(head) + QLatin1Char('\n');
        const uint32_t slot = handleSlot(index, column);
        if (slot != SlotNone) {
            QString value;
            (void)m_localValue.valueText(value, modelData(slot), expression(slot), 1);
            text += value;
        }
        (void)label->setText(text);
    };
    caption(c.labels[1], "F", ColumnFrequency);
    caption(c.labels[2], "G", ColumnGain);
    caption(c.labels[0], "Q", ColumnQ);
    // Repaints the page itself too, because the dividing line in paintEvent() depends on the two
    // pass filter switches set above.
    update();
    return UIWidgets::kResultOk;
}

int32_t View_SelChEQ::updateBandTypeButton()
{
    UIWidgets::PAButton* button = m_controls->popupManual;
    if (button == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t index = handleIndex(m_focusedHandle);
    const int32_t type = handleType(index);
    // Indexes below HandleL are the two pass filters and the case of no handle; none of them has a
    // band type to choose. The button is emptied and disabled instead of keeping the previous
    // band's icon.
    if (index < HandleL || type >= 3) {
        (void)button->setText(QString());
        button->setEnabled(false);
        return UIWidgets::kResultOk;
    }
    if (index == HandleL || index == HandleH)
        placeHandle(index);
    const int32_t kind = channel().getKind();
    // The button shows the "_selected" variant of the icon. showManualPopup() takes the suffix off
    // again to find the current row, so both places must agree on it.
    const QString icon = SelChEQPageTables::typeIcon(SelChEQPageTables::typeName(kind, index, type), index);
    (void)button->setText(icon.isEmpty() ? QString() : icon + QStringLiteral("_selected"));
    // With a single type there is nothing to choose.
    button->setEnabled(SelChEQPageTables::bandTypes(kind, index).size() >= 2);
    return UIWidgets::kResultOk;
}

void View_SelChEQ::openPopup(const QStringList& items, int32_t current, const char* onSelected)
{
    // m_popup is a QPointer: it turns null if the popup was destroyed elsewhere, and deleting null
    // does nothing. At most one popup of the page exists at a time.
    delete m_popup;
    QRect area = kPopupRect;
    area.setHeight(Widget_PopupMenu::popupHeight(items.size()));
    m_popup = new Widget_PopupMenu(this, area, items, current, kPopupFont);
    (void)m_popup->setNozzle(Widget_PopupMenu::NozzleTop, -1);
    // Connected by string because the slot arrives as a SLOT() text; it must name a slot of this
    // class that takes an int.
    connect(m_popup, SIGNAL(selected(int)), this, onSelected);
    (void)m_popup->popup(true);
}

void View_SelChEQ::showManualPopup(UIWidgets::PAButton* button)
{
    if (button != m_controls->popupManual || m_focusedHandle == nullptr)
        return;
    const int32_t index = handleIndex(m_focusedHandle);
    QStringList items;
    for (SelChEQTables::TypeName name : SelChEQPageTables::bandTypes(channel().getKind(), index)) {
        const QString icon = SelChEQPageTables::typeIcon(name, index);
        // Ends the list at the first type without an icon instead of skipping it. The row number
        // is later written as the type value, so leaving out a row in the middle would shift the
        // types after it.
        if (icon.isEmpty())
            break;
        items << icon;
    }
    if (items.size() < 2)
        return;
    QString shown = button->text();
    shown.remove(QStringLiteral("_selected"));
    openPopup(items, items.indexOf(shown), SLOT(selectedManualPopup(int)));
}

void View_SelChEQ::selectedManualPopup(int index)
{
    // The slot is looked up when the choice arrives, so the type goes to the handle focused at
    // that moment.
    const uint32_t slot = handleSlot(handleIndex(m_focusedHandle), ColumnType);
    if (index >= 0 && slot != SlotNone)
        (void)setParameterValue(KVariant(static_cast<uint32_t>(index)), slot);
}

// ----- One-knob -----

bool View_SelChEQ::isOneKnobOn() const
{
    return parameterInt(SlotOneKnobOn) != 0;
}

QString View_SelChEQ::oneKnobMode() const
{
    return QString::fromLatin1(parameterValue(SlotOneKnobMode).getString());
}

// Shows the base of the active mode and fits the knob assign to it. One-knob drops the focused
// handle and asks for the one-knob assign. Back in manual mode, none and one-knob name no value of
// a band, so G is requested before the usual normalising. If either base is missing, nothing
// changes.
int32_t View_SelChEQ::updateModeBases()
{
    const Controls& c = *m_controls;
    if (c.oneKnobBase == nullptr || c.manualBase == nullptr)
        return UIWidgets::kResultFailed;
    const bool on = isOneKnobOn();
    c.oneKnobBase->setVisible(on);
    c.manualBase->setVisible(!on);
    if (on) {
        (void)setFocusedHandle(nullptr, false);
        return setKnobAssign(AssignOneKnob);
    }
    const int32_t assign = knobAssign();
    if (assign == AssignNone || assign == AssignOneKnob)
        (void)setKnobAssign(AssignG);
    return normalizeKnobAssign();
}

int32_t View_SelChEQ::updateOneKnobControls()
{
    const Controls& c = *m_controls;
    const bool on = isOneKnobOn();
    const QString mode = oneKnobMode();
    if (c.popupOneKnob != nullptr) {
        (void)c.popupOneKnob->setText(mode);
        c.popupOneKnob->setEnabled(SelChEQPageTables::oneKnobModes(channel().getKind()).size() >= 2);
    }
    for (int32_t index = 0; index < kHandleCount; ++index) {
        UIWidgets::PAButton* target = m_handles[size_t(index)];
        if (target == nullptr)
            continue;
        // Manual mode enables the handles; one-knob disables them, except HP in the "Intensity"
        // mode.
        target->setEnabled(!on || (index == HandleHP && mode == QLatin1String("Intensity")));
        // Raising puts the enabled handles above disabled ones they overlap. They are raised in
        // index order, so in manual mode the last handle, H, ends on top.
        if (target->isEnabled())
            target->raise();
    }
    if (c.hpfOn != nullptr)
        c.hpfOn->setEnabled(!(on && mode == QLatin1String("Vocal")));
    return UIWidgets::kResultOk;
}

void View_SelChEQ::showOneKnobPopup(UIWidgets::PAButton* button)
{
    if (button != m_controls->popupOneKnob)
        return;
    const QStringList modes = SelChEQPageTables::oneKnobModes(channel().getKind());
    if (modes.size() < 2)
        return;
    openPopup(modes, modes.indexOf(oneKnobMode()), SLOT(selectedOneKnobPopup(int)));
}

void View_SelChEQ::selectedOneKnobPopup(int index)
{
    // Asked when the choice arrives, not just when the popup opens, since the right may have
    // changed while the list was up.
    if (!ZephraUserLevelFacade().isChPermitted(channel(), kProcessingRight)) {
        (void)showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    const QStringList modes = SelChEQPageTables::oneKnobModes(channel().getKind());
    const QString name = index >= 0 && index < modes.size() ? modes.at(index) : QString();
    if (name == oneKnobMode())
        return;
    // These two modes are not written here. A confirmation view gets the parameter's address and
    // the chosen name instead; a mode such as "Intensity" is written directly below.
    if (name == QLatin1String("Vocal") || name == QLatin1String("Loudness")) {
        int32_t error = 0;
        ModelFramework::IModelData* mode = modelData(SlotOneKnobMode);
        const char* path = mode != nullptr ? mode->getPath(&error) : nullptr;
        if (path == nullptr)
            return;
        (void)guiSystem().openView(QStringLiteral("View_ConfirmEQOneKnob"),
            { { QStringLiteral("_MmsAddress"), QString::fromLatin1(path) }, { QStringLiteral("_Value"), name } },
            true);
        return;
    }
    (void)setParameterValue(textValue(name), SlotOneKnobMode);
}

void View_SelChEQ::shakeOneKnob()
{
    // Starting an animation that is already running has no effect, so it is stopped first and the
    // shake begins anew on each call.
    m_shake.stop();
    m_shake.start();
}

// ----- Meters -----

int32_t View_SelChEQ::updateMeters()
{
    const ZephraChInfo& selected = channel();
    const int32_t group = SelChEQPageTables::meterGroup(selected.getKind());
    if (group < 0) {
        // No meter of its own: none shows another channel's level.
        for (Widget_Meter* meter : m_meters) {
            if (meter != nullptr)
                meter->hide();
        }
        return UIWidgets::kResultFailed;
    }
    constexpr int32_t kPoint = 6;
    ZephraChInfo partner;
    // A pair needs the link, a partner that can be found and a valid partner channel; otherwise
    // the page falls back to the single meter.
    const bool paired = m_linkControl.isLinked(selected) && m_linkControl.getPartner(selected, partner) >= 0
        && partner.isValid();
    const int32_t own = selected.getNumber();
    // The lower channel number goes to the left meter whichever of the two is selected. With
    // channel 6 selected and 5 as partner, the entries are 6, 5 and 6, of which the last two are
    // shown. The -1 entries belong to meters that stay hidden.
    const int32_t positions[] = { own, paired ? std::min(own, partner.getNumber()) : -1,
        paired ? std::max(own, partner.getNumber()) : -1 };
    for (size_t index = 0; index < m_meters.size(); ++index) {
        Widget_Meter* meter = m_meters[index];
        if (meter == nullptr)
            continue;
        // Unpaired, this holds for index 0 alone; paired, for 1 and 2.
        const bool shown = (index == 0) != paired;
        meter->setVisible(shown);
        if (!shown)
            continue;
        // The page owns the accessor and the meter gets a bare pointer. The assignment destroys
        // the previous accessor, so handing over the new one has to follow directly.
        m_accessors[index] = std::make_unique<Widget_Meter::ZephraMeterAccessor>(group, kPoint, positions[index]);
        (void)meter->setAccessor(m_accessors[index].get());
    }
    return UIWidgets::kResultOk;
}

// ----- Context menu -----

int32_t View_SelChEQ::updateMenuItems()
{
    const bool permitted = ZephraUserLevelFacade().isChPermitted(channel(), kProcessingRight);
    const bool pasteable = SelChModuleCommands::canPaste(kCopyKind, channel());
    // Copying needs no right on the channel. Paste and Compare depend on whether the copied data
    // fits this channel, Flat and Default on the processing right.
    const int enabled[][2] = { { MenuCopy, 1 }, { MenuPaste, pasteable }, { MenuCompare, pasteable },
        { MenuFlat, permitted }, { MenuDefault, permitted } };
    for (const auto& row : enabled) {
        if (ZephraContextMenuItem* item = m_menu.item(row[0]))
            item->enabled = row[1] != 0 ? 1 : 0;
    }
    return notifyMenuConditionChanged();
}

void View_SelChEQ::menuCopy()
{
    // A successful copy can make Paste and Compare possible, so the items are evaluated again.
    if (SelChModuleCommands::copy(kCopyKind, channel(), kModuleName) >= 0)
        (void)updateMenuItems();
}

void View_SelChEQ::menuPaste()
{
    if (SelChModuleCommands::paste(kCopyKind, channel(), kModuleName, true) >= 0)
        (void)refreshAll();
}

void View_SelChEQ::menuCompare()
{
    if (SelChModuleCommands::compare(kCopyKind, channel(), kModuleName) >= 0)
        (void)refreshAll();
}

// Hands the command over to a confirmation under the page's view name, or under the object name
// set in the constructor when there is no view info.
void View_SelChEQ::menuDefault()
{
    (void)SelChModuleCommands::confirmDefault(
        guiSystem(), viewInfo() != nullptr ? viewInfo()->viewName() : objectName(), kCopyKind, channel());
}

void View_SelChEQ::menuFlat()
{
    // Checked again here, because the menu item's state dates from the last updateMenuItems().
    if (!ZephraUserLevelFacade().isChPermitted(channel(), kProcessingRight)) {
        (void)showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    // In one-knob mode, flat means a depth of 0; the individual band gains are not touched.
    if (isOneKnobOn()) {
        (void)setParameterValue(KVariant(int32_t(0)), SlotDepth);
        return;
    }
    for (int32_t index = 0; index < kHandleCount; ++index) {
        // Handles that the channel's kind does not show are skipped, so Flat changes nothing the
        // user cannot see.
        if (isShown(m_handles[size_t(index)]))
            resetGain(index);
    }
}

// ----- Painting -----

void View_SelChEQ::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 3, UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(kTools)));
    // The dividing line belongs to the pass filter switches and disappears with them.
    if (isLabelVisible(3) || isLabelVisible(4)) {
        painter.setPen(QColor(QStringLiteral("#808080")));
        painter.drawLine(500, 18, 500, 50);
    }
}

void View_SelChEQ::paintQFG(PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    // Refuses widgets other than the Q, F and G buttons, tags 0 to 2, and reports the event as not
    // consumed.
    if (button == nullptr || widget.tag() < 0 || widget.tag() > 2) {
        returnConsumed = false;
        return;
    }
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), QColor(QStringLiteral("#242424")));
    const bool selected = button->state() > 0;
    const QColor colour(selected ? QStringLiteral("#FFFFFF") : QStringLiteral("#bebebe"));
    const int32_t font = selected ? 13 : 12;
    const QStringList parts = button->text().split(QLatin1Char('\n'));
    // Expects the letter and the value as updateLabels() joined them; any other text leaves the
    // label without writing.
    if (parts.size() == 2) {
        const int h = widget.height();
        const int flags = Qt::AlignHCenter | Qt::AlignTop;
        // The two rows overlap a little to sit closer together. At a height of 40 the letter gets
        // y -3 to 17 and the value y 15 to 40.
        UIWidgets::paintText(painter, QRect(0, -3, widget.width(), h / 2), parts[0], font, colour, flags, -1, nullptr, false);
        UIWidgets::paintText(
            painter, QRect(0, h / 2 - 5, widget.width(), h - (h / 2 - 5)), parts[1], font, colour, flags, -1, nullptr, false);
    }
    // Any state above 0 gets the white, larger text, but the underline is for state 1 alone. It is
    // inset 5 pixels on both sides.
    if (button->state() == 1) {
        painter.setPen(colour);
        painter.drawLine(5, widget.height() - 1, widget.width() - 6, widget.height() - 1);
    }
}

} // namespace ZEPHRA
