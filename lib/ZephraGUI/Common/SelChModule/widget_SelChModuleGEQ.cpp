/*
 * Runs a panel of 31 band faders in a scrolling strip, beside a small overview window that mirrors
 * the strip's position. build() wires the child widgets and bindSlots() ties them to console
 * parameters. From then on most changes take one path: a key, encoder or focus handler writes a
 * slot, and modelValueChanged() updates the widgets from the model. SlotBandSelect and keyboard
 * focus mirror each other, so a focused slider writes its band number and a changed number moves
 * the focus. Strip and overview window drive each other too, with m_dragging deciding which one
 * leads.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGEQ.h"

#include "ZephraGUI/Common/EQCurveCalculator.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleLayout.h"
#include "ZephraGUI/Common/widget_GEQ.h"
#include "ZephraGUI/Common/widget_GEQTables.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "surface/surface_PanelLEDState.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include "ModelFramework/IModelData.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZEPHRA {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;

namespace {
    constexpr int32_t kScreenEncoder = 8;
    constexpr int32_t kShiftKey = 7;
    const char* const kShiftLED = "Shift";
    constexpr int32_t kLastBand = Widget_SelChModuleGEQ::kBandCount - 1;
    // Origins of band-gain writes: a console fader of the GEQ-on-fader page ('a' + fader).
    constexpr uint8_t kFirstFaderOrigin = 'a';
    // With 'a' as the first origin, the eight faders write 'a' to 'h'; onBandGainChanged() tests
    // exactly that half-open range.
    constexpr int32_t kFadersPerPage = 8;
    // Must stay equal to kEncoderOrigin in the header: '$' is 36 in ASCII. encoderEventSlider()
    // passes that value with its gain steps and onBandGainChanged() recognises it here.
    constexpr uint8_t kEncoderOriginCode = '$';
    constexpr int32_t kScrollAnimationMs = 300;
    // A band's slider counts as in view by its knob column, 12 px in from its edges.
    constexpr int32_t kColumnInset = 12;
    // Both bases leave 0 free to mean "no target". Mix number 3 becomes target 4 and stereo number
    // 0 becomes target 9, so mix numbers must stay below 8 to keep the two ranges apart.
    constexpr uint32_t kMixTargetBase = 1;
    constexpr uint32_t kStereoTargetBase = 9;
    const char* const kPanelGround = "#2b2b2b";

    KVariant intValue(int32_t value)
    {
        return KVariant(value);
    }
} // namespace

// Each row gives the start band, then the open interval in which the visible range must lie for
// the page to match. The half-band margins let the strip stop slightly off a band. Neighbouring
// intervals overlap, and faderScrolled() takes the last row that matches, so the rows must stay in
// ascending order.
const Widget_SelChModuleGEQ::FaderPage Widget_SelChModuleGEQ::kPages[kPageCount] = {
    { 0, -0.5, 8.5 },
    { 4, 3.5, 12.5 },
    { 8, 7.5, 16.5 },
    { 12, 11.5, 20.5 },
    { 16, 15.5, 24.5 },
    { 20, 19.5, 28.5 },
    // The last page starts at 23, so that its eight faders end with the strip.
    { 23, 22.5, 30.5 },
};

Widget_SelChModuleGEQ::Widget_SelChModuleGEQ(QWidget* parent)
    : Widget_SelChModuleAbstract(parent)
    , m_curve(kBandCount)
{
    setObjectName(QStringLiteral("Widget_SelChModuleGEQ"));
    setModuleId(kModuleId);
    setModuleViewName(QStringLiteral("View_SelChGEQ"));
    connect(&m_shiftKey, &GEQShiftKey::held, this, &Widget_SelChModuleGEQ::panelShiftHolded);
    (void)m_linkControl.initialize(&m_fields);
    // After a failed build no slot is bound and no child focus is connected, because the handlers
    // behind them work on the widgets that build() looks up.
    if (!build())
        return;
    bindSlots();
    for (const char* image : { ":/SelChView/GEQ/GEQ_bg_graph", ":/SelChView/GEQ/GEQ_bg_graph_RTA" })
        (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);
    connectChildFocus();
}

Widget_SelChModuleGEQ::~Widget_SelChModuleGEQ()
{
    // The pending hold is cancelled first, so that it cannot fire into a panel being torn down.
    // The fader assignment is then ended even if m_keepFaderAssignment is set, since that flag
    // matters only to hideEvent().
    m_shiftKey.cancel();
    (void)endFaderAssignment();
}

// The order matters: children are looked up before they are connected, and the overview window
// gets its size before the first faderScrolled() computes its travel. An incomplete layout is only
// reported, while a missing strip, assign button, overview or fader base ends the build with
// false.
bool Widget_SelChModuleGEQ::build()
{
    if (createOpenButton(SelChGEQConstants::kOpenButton, SelChGEQConstants::kOpenButtonWrapper) < 0
        || openButton() == nullptr) {
        K_DBGBRK();
        return false;
    }
    ZephraWidgetFactory factory;
    if (factory.build(this, SelChModuleLayout::geqTable()) != kResultOk)
        (void)reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[W] Widget_SelChModuleGEQ: incomplete layout");
    m_faderScroll = findChild<UIWidgets::PAScrollArea*>(QStringLiteral("FaderScroll"));
    m_faderAssign = findChild<UIWidgets::PAButton*>(QStringLiteral("FaderAssign"));
    m_graphOverview = findChild<UIWidgets::PAWidget*>(QStringLiteral("GraphOverview"));
    auto* faderBase = findChild<UIWidgets::PAWidget*>(QStringLiteral("FaderBase"));
    if (m_faderScroll == nullptr || m_faderAssign == nullptr || m_graphOverview == nullptr || faderBase == nullptr) {
        (void)reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] Widget_SelChModuleGEQ: a child is missing");
        K_DBGBRK();
        return false;
    }
    connectChildren();
    m_calculator = std::make_unique<EQCurveCalculator>(
        EQCurveCalculator::GraphicEQ {}, static_cast<int32_t>(kSampleRate), kBandCount);
    (void)m_curve.initGrid(kGridPoints, 1);
    // The window spans the full height of the overview, and only its x changes later. Its width
    // must be set before followStripWithWindow() runs, which subtracts it from the overview's
    // width.
    m_overviewWindow = QRect(0, 0, kOverviewWindowWidth, m_graphOverview->height());
    collectBands(*faderBase);
    m_overviewCache = std::make_unique<QPixmap>(m_graphOverview->size());
    // Called by hand once, because no scroll has happened yet: it sets the visible range, the
    // label colours and the window position for the initial offset.
    faderScrolled();
    return true;
}

void Widget_SelChModuleGEQ::connectChildren()
{
    for (const char* name : { "AvailableBands", "GEQOn", "AvailableBandsLabel", "FaderAssignWrapper", "FaderAssign" }) {
        if (auto* child = findChild<UIWidgets::PAWidget*>(QString::fromLatin1(name)))
            connect(child, &PAWidget::delegatePaintEvent, this, &Widget_SelChModuleAbstract::paintPanelBG);
    }
    if (auto* overviewBase = findChild<UIWidgets::PAWidget*>(QStringLiteral("OverviewBase"))) {
        for (UIWidgets::PALabel* mark : overviewBase->findChildren<UIWidgets::PALabel*>())
            connect(mark, &PAWidget::delegatePaintEvent, this, &Widget_SelChModuleGEQ::paintGraphBGColor);
    }
    for (UIWidgets::PAWidget* child : findChildren<UIWidgets::PAWidget*>()) {
        if (child->objectName().startsWith(QLatin1String(SelChGEQConstants::kValueLabelPrefix)))
            connect(child, &PAWidget::delegatePaintEvent, this, &Widget_SelChModuleGEQ::paintGraphBGColor);
    }
    m_faderScroll->setFlickEnabled(true);
    connect(m_faderScroll, &UIWidgets::PAScrollArea::offsetChanged, this, &Widget_SelChModuleGEQ::faderScrolled);
    // The editor has no console faders, so the assign button is hidden and left unconnected.
    // updateFaderTarget(), writeStartBand() and endFaderAssignment() return early there for the
    // same reason.
    if (isEditor()) {
        m_faderAssign->hide();
    } else {
        // The member is held as a plain PAWidget, so it is cast back to PAButton to reach the
        // released signal. build() found it as a PAButton, so the cast succeeds.
        connect(qobject_cast<UIWidgets::PAButton*>(m_faderAssign), &UIWidgets::PAButton::released, this,
            &Widget_SelChModuleGEQ::releaseButtonFaderAssign);
        if (auto* wrapper = findChild<UIWidgets::PAWidget*>(QStringLiteral("FaderAssignWrapper")))
            connect(wrapper, &PAWidget::delegateMouseEvent, this, &Widget_SelChModuleGEQ::mouseEventFaderAssignWrapper);
    }
    connect(m_graphOverview, &PAWidget::delegatePaintEvent, this, &Widget_SelChModuleGEQ::paintGraphOverview);
    connect(m_graphOverview, &PAWidget::delegateMouseEvent, this, &Widget_SelChModuleGEQ::mouseGraphOverview);
}

// The widget tag is the band number and the map key, so a slider and a label with the same tag end
// up in one Band. Either pointer stays null if the layout has only the other widget, which is why
// users of m_bands test both.
void Widget_SelChModuleGEQ::collectBands(UIWidgets::PAWidget& faderBase)
{
    for (UIWidgets::PAWidget* child : faderBase.findChildren<UIWidgets::PAWidget*>()) {
        if (auto* slider = qobject_cast<Widget_Slider*>(child)) {
            m_bands[child->tag()].slider = slider;
            connect(slider, &Widget_Slider::focuced, this, &Widget_SelChModuleGEQ::faderFocuced);
            connect(slider, &Widget_Slider::paintSliderFocusKnob, this, &Widget_SelChModuleGEQ::paintSliderKnobEvent);
            connect(slider, &PAWidget::delegatePanelEncoderEvent, this, &Widget_SelChModuleGEQ::encoderEventSlider);
            connect(slider, &PAWidget::delegatePanelButtonEvent, this, &Widget_SelChModuleGEQ::panelButtonEventSlider);
            GEQBandFader::prepare(*slider);
        } else if (auto* label = qobject_cast<UIWidgets::PALabel*>(child)) {
            m_bands[child->tag()].label = label;
        }
    }
}

void Widget_SelChModuleGEQ::bindSlots()
{
    const struct {
        uint32_t slot;
        const char* name;
    } names[] = {
        { SlotGEQOn, "#SEL_CH/GEQ:0/On:0" },
        { SlotAnyBandGain, "#GAIN_BAND_SEL_CH/GEQ/Band/Gain" },
        { SlotFaderAssign, "/ConsoleSetup/Common:0/GEQOnFader:0/On:0" },
        { SlotFaderAssignTarget, "/ConsoleStatus/Common:0/GEQOnFader:0/TargetGEQ:0" },
        { SlotSendsTargetBus, "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0" },
        { SlotKnobAssign, "/ConsoleStatus/GUI:0/GEQ:0/KnobAssign:0" },
        { SlotBandSelect, "/ConsoleStatus/GUI:0/GEQ:0/BandSelect:0" },
    };
    // A name that finds nothing (no channel yet) stays unbound until the channel comes.
    for (const auto& each : names)
        (void)setParameterName(QString::fromLatin1(each.name), each.slot, false);
}

bool Widget_SelChModuleGEQ::isEditor() const
{
    return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
}

Widget_Slider* Widget_SelChModuleGEQ::bandSlider(int32_t band) const
{
    const auto found = m_bands.find(band);
    return found != m_bands.end() ? found->second.slider : nullptr;
}

UIWidgets::PALabel* Widget_SelChModuleGEQ::gainLabel(int32_t band) const
{
    const auto found = m_bands.find(band);
    return found != m_bands.end() ? found->second.label : nullptr;
}

// Returns null when the focus is outside the panel or on a slider that is not one of the bands.
// Callers treat null as "no band chosen".
Widget_Slider* Widget_SelChModuleGEQ::focusedSlider() const
{
    // The band whose slider last took the focus inside the panel, while it still has it.
    auto* focused = qobject_cast<Widget_Slider*>(focusWidget());
    return focused != nullptr && focused->hasFocus() && bandSlider(focused->tag()) == focused ? focused : nullptr;
}

// An unbound slot has no model data, for instance before a channel is chosen. The write then fails
// quietly, so callers such as the destructor and hideEvent() need no check of their own.
int32_t Widget_SelChModuleGEQ::writeSlot(uint32_t slot, const KVariant& value)
{
    if (modelData(slot) == nullptr)
        return kResultFailed;
    return setParameterValue(value, slot);
}

bool Widget_SelChModuleGEQ::focusBand(int32_t band)
{
    Widget_Slider* slider = bandSlider(band);
    if (slider == nullptr)
        return false;
    slider->setFocus(Qt::OtherFocusReason);
    return true;
}

// The base class gets the first try; only an address it does not resolve goes on to the GEQ
// channel aliases.
bool Widget_SelChModuleGEQ::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    if (Widget_SelChModuleAbstract::evaluateParameterAddress(widget, parameter))
        return true;
    return Widget_GEQ::resolveChannelAliases(chInfo(), parameter);
}

// ---- Model --------------------------------------------------------------------------------------

int32_t Widget_SelChModuleGEQ::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    (void)Widget_SelChModuleAbstract::modelValueChanged(slot, modelData);
    // The cases that change something shown fall through to the update() below. Slots without a
    // case, such as SlotFaderAssignTarget, return early, so the target written by
    // updateFaderTarget() starts no further work here.
    switch (slot) {
    case SlotGEQOn:
        invalidateOverview();
        styleAllBands();
        break;
    case SlotAnyBandGain:
        onBandGainChanged(modelData);
        break;
    case SlotFaderAssign:
        (void)updateFaderTarget();
        break;
    case SlotKnobAssign:
        // The role is cached so that the encoder and knob painting need not read the parameter: 1
        // means turning moves between bands, any other value means it steps the gain.
        m_knobRole = parameterInt(SlotKnobAssign);
        break;
    case SlotBandSelect:
        (void)focusSelectedBand(true);
        break;
    default:
        return kResultOk;
    }
    update();
    return kResultOk;
}

// Reacts to a gain change of any band, whatever caused it. The band comes from the address indexes
// and the origin tells who wrote the value, which decides whether the focus moves, the strip
// scrolls or neither.
void Widget_SelChModuleGEQ::onBandGainChanged(ModelFramework::IModelData* modelData)
{
    if (modelData == nullptr)
        return;
    std::vector<uint32_t> indexes;
    (void)modelData->getIndexes(indexes);
    // The band is the third index, so a shorter address cannot name one and is ignored.
    if (indexes.size() < 3)
        return;
    const auto band = static_cast<int32_t>(indexes[2]);
    uint8_t origin = 0;
    int32_t error = 0;
    (void)modelData->getValue(0, &origin, &error);
    invalidateOverview();
    (void)updateAvailableBands();
    // With nothing focused in the panel, the changed band becomes the selected one. An existing
    // focus is left alone here, so a change from elsewhere does not pull it away.
    if (focusedChild() == nullptr)
        (void)writeSlot(SlotBandSelect, intValue(band));
    // A fader move takes the focus to its band: origin 'c' with band 6 focuses band 6. The encoder
    // already acts on the focused band, so there it is enough to bring that band back into view.
    if (origin >= kFirstFaderOrigin && origin < kFirstFaderOrigin + kFadersPerPage)
        (void)focusBand(band);
    else if (origin == kEncoderOriginCode)
        (void)scrollToFocusedBand(true);
    (void)releaseShift(false);
}

// Brings everything derived from the model up to date in one pass: start band, available count,
// slider looks, fader target, curve and Shift LED. It also publishes the start band for page 0,
// which faderScrolled() does not do while the page number stays the same.
int32_t Widget_SelChModuleGEQ::refreshPanel()
{
    (void)writeStartBand();
    (void)updateAvailableBands();
    styleAllBands();
    (void)updateFaderTarget();
    invalidateOverview();
    return releaseShift(false);
}

int32_t Widget_SelChModuleGEQ::restoreFocus()
{
    // While another view lies on top, taking the focus would steal it from that view, so nothing
    // happens and the call still counts as a success.
    if (!isOwnerViewTop())
        return kResultOk;
    const int32_t result = focusSelectedBand(false);
    invalidateOverview();
    return result;
}

int32_t Widget_SelChModuleGEQ::openModuleView()
{
    (void)writeSlot(SlotOpenModule, intValue(kModuleId));
    int32_t first = 0;
    int32_t last = 0;
    // The first band is rounded up, so a band cut off at the left is not reported. With a 215 px
    // viewport at offset 100, 100 / 43 gives 2.3 and 315 / 43 gives 7.3, so bands 3 to 7 are
    // passed on.
    visibleBands(first, last, false);
    QVariantMap properties { { QStringLiteral("_FaderPage"), m_currentPage }, { QStringLiteral("_StartBand"), first },
        { QStringLiteral("_EndBand"), last } };
    if (Widget_Slider* focused = focusedSlider())
        properties.insert(QStringLiteral("_FocusBand"), focused->tag());
    // Must be set before the view opens: opening it can hide this panel, and hideEvent() would
    // otherwise switch the faders back. The next showEvent() clears it.
    m_keepFaderAssignment = true;
    (void)setViewParameters(properties);
    return Widget_SelChModuleAbstract::openModuleView();
}

int32_t Widget_SelChModuleGEQ::updateAvailableBands()
{
    auto* count = findChild<UIWidgets::PALabel*>(QStringLiteral("AvailableBands"));
    if (count == nullptr)
        return kResultFailed;
    int32_t available = 0;
    if (m_linkControl.countAdjustedGEQBands(chInfo(), available) < 0)
        return kResultFailed;
    // A negative count is shown as 0 and then locks the untouched bands in the same way as 0 does.
    available = std::max(available, 0);
    (void)count->setText(QString::number(available));
    count->update();
    for (const auto& each : m_bands) {
        const Band& band = each.second;
        // With no band left only the bands already off 0 dB may move.
        const bool enabled
            = available != 0 || (band.slider != nullptr && band.slider->parameterValue(0).getInteger() != 0);
        if (band.slider != nullptr)
            band.slider->setEnabled(enabled);
        if (band.label != nullptr)
            band.label->setEnabled(enabled);
    }
    return kResultOk;
}

// ---- Band looks ---------------------------------------------------------------------------------

void Widget_SelChModuleGEQ::styleBandSlider(Widget_Slider& slider, bool on)
{
    constexpr int32_t kKnobFont = 2;
    // Focus, not the selected-band parameter, decides the look. The focused slider also writes its
    // band to SlotBandSelect; the change comes back through focusSelectedBand(), which does
    // nothing for a slider that already has the focus, and so the loop ends.
    if (slider.hasFocus()) {
        (void)slider.setValueBar(UIWidgets::BackgroundImage,
            on ? ":/SelChView/GEQ/GEQ_sld_fg_selected" : ":/SelChView/GEQ/GEQ_sld_off_fg_selected");
        (void)slider.setGroove(UIWidgets::BackgroundImage, ":/SelChView/GEQ/GEQ_sld_bg_selected");
        (void)slider.setKnobStyle(kKnobFont, "black", nullptr, nullptr, UIWidgets::BackgroundImage,
            ":/SelChView/GEQ/GEQ_knob_selected", ":/SelChView/GEQ/GEQ_knob_selected");
        (void)writeSlot(SlotBandSelect, intValue(slider.tag()));
        // Raised above its siblings, so that neighbouring sliders do not cover the focused knob
        // where they overlap.
        slider.raise();
    } else {
        (void)slider.setValueBar(
            UIWidgets::BackgroundImage, on ? ":/SelChView/GEQ/GEQ_sld_fg" : ":/SelChView/GEQ/GEQ_sld_off_fg");
        (void)slider.setGroove(UIWidgets::BackgroundImage, ":/SelChView/GEQ/GEQ_sld_bg");
        (void)slider.setKnobStyle(kKnobFont, "black", nullptr, nullptr, UIWidgets::BackgroundImage,
            ":/SelChView/GEQ/GEQ_knob", ":/SelChView/GEQ/GEQ_knob");
    }
    slider.update();
}

void Widget_SelChModuleGEQ::styleAllBands()
{
    const bool on = parameterInt(SlotGEQOn) != 0;
    for (const auto& each : m_bands) {
        if (each.second.slider != nullptr)
            styleBandSlider(*each.second.slider, on);
    }
}

// The focus flag is ignored because styleBandSlider() asks the slider itself. The Shift LED is
// refreshed as well, since it reflects the gain of whichever band has the focus.
void Widget_SelChModuleGEQ::faderFocuced(Widget_Slider& slider, bool)
{
    styleBandSlider(slider, parameterInt(SlotGEQOn) != 0);
    (void)releaseShift(false);
    invalidateOverview();
}

void Widget_SelChModuleGEQ::paintSliderKnobEvent(Widget_Slider& slider, QPainter& painter, const QRect& knob)
{
    if (!slider.hasFocus())
        return;
    (void)UIWidgets::paintImage(painter, knob.topLeft(), QString::fromLatin1(SelChGEQConstants::kFocusKnob));
    // The overlay is centred on the knob by stepping back half its size. It shows which way the
    // encoder works: the "_h" image for moving between bands, the "_v" image for changing the
    // gain.
    const QSize overlay = SelChGEQConstants::kFocusOverlay;
    (void)UIWidgets::paintImage(painter, knob.center() - QPoint(overlay.width() / 2, overlay.height() / 2),
        m_knobRole == 1 ? QStringLiteral(":/SelChView/GEQ/GEQ_knob_focus_h")
                        : QStringLiteral(":/SelChView/GEQ/GEQ_knob_focus_v"));
}

int32_t Widget_SelChModuleGEQ::paintPanelBackground(QPainter& painter)
{
    // The ground colour goes down first, so it shows wherever the image does not cover the panel
    // or is transparent.
    painter.fillRect(rect(), QColor(QLatin1String(kPanelGround)));
    return UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(SelChGEQConstants::kBackground));
}

void Widget_SelChModuleGEQ::paintGraphBGColor(PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    {
        // The inner block ends this painter before the handler returns. Qt allows one active
        // painter per widget, so a painter still open here would stop the widget from drawing its
        // own content.
        QPainter painter(&widget);
        painter.fillRect(widget.rect(), Qt::black);
    }
    returnConsumed = false;
}

// ---- Console keys -------------------------------------------------------------------------------

void Widget_SelChModuleGEQ::encoderEventSlider(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool&)
{
    // The event stays consumed: the slider's own stepping never runs.
    if (event.panelId().index1() != kScreenEncoder)
        return;
    // Any turn during a push cancels the toggle on release, even a turn that does nothing below
    // because the band is out of view.
    if (m_knobPressState == KnobPressed)
        m_knobPressState = KnobTurned;
    auto* turned = qobject_cast<Widget_Slider*>(&widget);
    if (turned == nullptr || m_faderScroll == nullptr)
        return;
    // A band scrolled out of sight must not change unseen. Shrinking the viewport by the inset on
    // both sides means that a slider showing just its outer 12 px counts as hidden.
    const QRect window = m_faderScroll->rect().adjusted(kColumnInset, 0, -kColumnInset, 0);
    if (!window.intersects(QRect(turned->mapTo(m_faderScroll, QPoint(0, 0)), turned->size())))
        return;
    if (m_knobRole != 1) {
        (void)GEQBandFader::stepGain(*turned, event, kEncoderOrigin);
        return;
    }
    const int32_t direction = event.delta() < 0 ? -1 : 1;
    // Starts at the band the turn points to and walks on in the same direction past disabled
    // bands. From band 5 with a delta of 3 it tries 8, then 9, then 10. The start is clamped to
    // 0..30; if no enabled band follows, the focus stays where it is.
    for (int32_t band = std::clamp(turned->tag() + event.delta(), 0, kLastBand); band >= 0 && band <= kLastBand;
         band += direction) {
        Widget_Slider* candidate = bandSlider(band);
        if (candidate != nullptr && candidate->isEnabled()) {
            (void)focusBand(band);
            (void)scrollToFocusedBand(true);
            return;
        }
    }
}

// Follows a push of the screen encoder from press to release through m_knobPressState. Other
// buttons are left unconsumed, so Shift is not swallowed here.
void Widget_SelChModuleGEQ::panelButtonEventSlider(
    PAWidget&, UIWidgets::HUIButtonEvent& event, bool& returnConsumed)
{
    if (event.panelId().index1() != kScreenEncoder) {
        returnConsumed = false;
        return;
    }
    const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
    if (event.type() == types.buttonPress) {
        m_knobPressState = KnobPressed;
    } else if (event.type() == types.buttonRelease) {
        // A push without a turn switches between stepping the gain and choosing the band.
        if (m_knobPressState == KnobPressed)
            (void)writeSlot(SlotKnobAssign, intValue(parameterInt(SlotKnobAssign) == 1 ? 0 : 1));
        m_knobPressState = KnobIdle;
    }
}

bool Widget_SelChModuleGEQ::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    // The focused slider is handed over at the press, so the hold later acts on that band even if
    // the focus has moved in the meantime. It can be null.
    if (event != nullptr && event->panelId().index1() == kShiftKey)
        m_shiftKey.press(focusedSlider());
    return true;
}

bool Widget_SelChModuleGEQ::panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event)
{
    // Released before the hold: a tap switches what the encoder does.
    if (event != nullptr && event->panelId().index1() == kShiftKey && m_shiftKey.release())
        (void)writeSlot(SlotKnobAssign, intValue(parameterInt(SlotKnobAssign) == 1 ? 0 : 1));
    return true;
}

// Runs when Shift has been held long enough. The band is reset and then brought into view; without
// a fader from the press nothing happens.
void Widget_SelChModuleGEQ::panelShiftHolded()
{
    if (Widget_Slider* held = m_shiftKey.fader()) {
        (void)GEQBandFader::resetToNominal(*held);
        (void)scrollToFocusedBandPaged(true);
    }
}

// Sets the Shift LED, which is lit while the focused band is off its nominal gain and so can be
// reset. With ledOff it goes dark whatever the state of the panel.
int32_t Widget_SelChModuleGEQ::releaseShift(bool ledOff)
{
    // The LED is shared by the console, so a panel that is not open in the top view leaves it
    // alone unless it is told to switch it off.
    if (!ledOff && (!isOwnerViewTop() || !isOpenModule()))
        return kResultOk;
    const bool lit = !ledOff && GEQBandFader::isOffNominal(focusedSlider());
    return Surface::setPanelLEDState(kShiftLED, lit ? 1 : 0, 0);
}

// ---- GEQ on fader -------------------------------------------------------------------------------

void Widget_SelChModuleGEQ::mouseEventFaderAssignWrapper(PAWidget&, QMouseEvent& event, bool&)
{
    (void)QCoreApplication::sendEvent(m_faderAssign, &event);
}

void Widget_SelChModuleGEQ::releaseButtonFaderAssign(UIWidgets::PAButton*)
{
    (void)updateFaderTarget();
}

// Publishes which GEQ the console faders control. With the switch off, or for a channel that is
// neither a mix nor stereo, the target stays 0.
int32_t Widget_SelChModuleGEQ::updateFaderTarget()
{
    if (isEditor())
        return kResultOk;
    uint32_t target = 0;
    if (parameterBool(SlotFaderAssign)) {
        const auto number = static_cast<uint32_t>(chInfo().getNumber());
        if (chInfo().getKind() == ZephraChInfo::kMix)
            target = number + kMixTargetBase;
        else if (chInfo().getKind() == ZephraChInfo::kStereo)
            target = number + kStereoTargetBase;
    }
    return writeSlot(SlotFaderAssignTarget, KVariant(target));
}

int32_t Widget_SelChModuleGEQ::writeStartBand()
{
    if (isEditor())
        return kResultOk;
    if (m_currentPage < 0 || m_currentPage >= kPageCount)
        m_currentPage = 0;
    return Widget_GEQ::publishStartBand(m_fields, static_cast<uint32_t>(kPages[m_currentPage].startBand));
}

int32_t Widget_SelChModuleGEQ::endFaderAssignment()
{
    if (isEditor())
        return kResultOk;
    // Kept in a variable so that the target is cleared even if switching off fails. OR-ing the two
    // results keeps a failure from either write.
    const int32_t on = writeSlot(SlotFaderAssign, intValue(0));
    return on | writeSlot(SlotFaderAssignTarget, KVariant(uint32_t(0)));
}

void Widget_SelChModuleGEQ::showEvent(QShowEvent* event)
{
    Widget_SelChModuleAbstract::showEvent(event);
    m_keepFaderAssignment = false;
    // Read afresh on each show, because the role may have changed without this panel seeing it.
    m_knobRole = parameterInt(SlotKnobAssign);
}

void Widget_SelChModuleGEQ::hideEvent(QHideEvent* event)
{
    // A hold in progress must not reset a band once the panel is hidden. The push state is cleared
    // further down for a similar reason: the release may go to another widget.
    m_shiftKey.cancel();
    if (!m_keepFaderAssignment)
        (void)endFaderAssignment();
    m_knobPressState = KnobIdle;
    Widget_SelChModuleAbstract::hideEvent(event);
}

// ---- Strip scrolling ----------------------------------------------------------------------------

int32_t Widget_SelChModuleGEQ::scrollOffset() const
{
    return m_faderScroll != nullptr ? m_faderScroll->offsetValue() : 0;
}

// The largest offset the strip can take. It is 0 without content and can be negative if the
// content is narrower than the viewport, so callers test or clamp it before use.
int32_t Widget_SelChModuleGEQ::scrollRange() const
{
    if (m_faderScroll == nullptr || m_faderScroll->content() == nullptr)
        return 0;
    return m_faderScroll->content()->width() - m_faderScroll->width();
}

// Works in whole bands of 43 px. At offset 100, rounding the first band down gives 2 and rounding
// it up gives 3.
void Widget_SelChModuleGEQ::visibleBands(int32_t& first, int32_t& last, bool floorFirst) const
{
    const double offset = scrollOffset();
    const double viewport = m_faderScroll != nullptr ? m_faderScroll->width() : 0;
    const double firstColumn = offset / kPitch;
    first = std::clamp(static_cast<int32_t>(floorFirst ? std::floor(firstColumn) : std::ceil(firstColumn)), 0, kLastBand);
    last = std::clamp(static_cast<int32_t>(std::floor((offset + viewport) / kPitch)), 0, kLastBand);
}

// The one place where a new strip offset takes effect, whether it came from a flick, an animation
// or the overview window. It updates the visible range first, since the page choice depends on it.
void Widget_SelChModuleGEQ::faderScrolled()
{
    if (m_faderScroll == nullptr || m_graphOverview == nullptr)
        return;
    recolourFrequencyLabels();
    const double offset = scrollOffset();
    m_firstVisible = std::min(std::max(0.0, offset / kPitch), double(kLastBand));
    // Clamped to 30, which the last page needs: at the right end of the strip the quotient can
    // reach 31, beyond that page's upper limit of 30.5.
    m_lastVisible = std::min((offset + m_faderScroll->width()) / kPitch, double(kLastBand));
    if (!isEditor()) {
        if (m_currentPage < 0 || m_currentPage >= kPageCount)
            m_currentPage = 0;
        int32_t covering = -1;
        for (int32_t page = 0; page < kPageCount; ++page) {
            // With a viewport five bands wide, offset 150 shows 3.49 to 8.49 and matches page 0,
            // while offset 151 shows 3.51 to 8.51 and matches page 1. If no page matches, the
            // current one stays.
            if (kPages[page].lower < m_firstVisible && kPages[page].upper > m_lastVisible)
                covering = page;
        }
        // The start band is published only when the page changes, not for every pixel scrolled.
        if (covering >= 0 && covering != m_currentPage) {
            m_currentPage = covering;
            (void)writeStartBand();
        }
    }
    // During a drag the window leads and the strip follows, so moving the window from here would
    // work against the pointer. The range test also protects the division in
    // followStripWithWindow().
    if (!m_dragging && scrollRange() > 0)
        followStripWithWindow();
}

void Widget_SelChModuleGEQ::recolourFrequencyLabels()
{
    auto* base = findChild<UIWidgets::PAWidget*>(QStringLiteral("OverviewBase"));
    if (base == nullptr)
        return;
    int32_t first = 0;
    int32_t last = 0;
    visibleBands(first, last, false);
    // Nominal third-octave frequencies, not the exact centres: 315 is in at band 12.
    const uint32_t low = GEQTables::bandCentre(static_cast<uint32_t>(first));
    const uint32_t high = GEQTables::bandCentre(static_cast<uint32_t>(last));
    // Marks are tagged from 1. A mark is white if its frequency lies between the centres of the
    // first and last visible bands, both included, and grey otherwise.
    for (uint32_t tag = 1; tag <= GEQTables::kFrequencyMarks; ++tag) {
        auto* label = qobject_cast<UIWidgets::PALabel*>(base->findChildByTag(static_cast<int32_t>(tag), -1));
        if (label == nullptr)
            continue;
        const uint32_t frequency = GEQTables::frequencyMark(tag);
        (void)label->setTextColor(low <= frequency && frequency <= high ? QColor(Qt::white) : QColor(Qt::darkGray));
        label->update();
    }
}

// Maps the offset proportionally to the window's travel. With 200 px of travel and a range of
// 1118, offset 559 puts the window at x 100. The caller must make sure that scrollRange() is above
// 0.
void Widget_SelChModuleGEQ::followStripWithWindow()
{
    const int32_t travel = m_graphOverview->width() - m_overviewWindow.width();
    m_overviewWindow.moveLeft(travel * scrollOffset() / scrollRange());
    invalidateOverview();
}

// The inverse of followStripWithWindow(). Zero travel, with the window as wide as the overview, is
// skipped because it would divide by zero.
void Widget_SelChModuleGEQ::followWindowWithStrip()
{
    const int32_t travel = m_graphOverview->width() - m_overviewWindow.width();
    if (travel != 0 && m_faderScroll != nullptr)
        m_faderScroll->setOffsetValue(scrollRange() * m_overviewWindow.x() / travel);
}

int32_t Widget_SelChModuleGEQ::moveOverviewWindow(int32_t x)
{
    if (m_graphOverview == nullptr)
        return kResultFailed;
    // The inner max keeps the upper limit from dropping below 0 when the overview is narrower than
    // the window; std::clamp requires ordered limits.
    m_overviewWindow.moveLeft(std::clamp(x, 0, std::max(0, m_graphOverview->width() - m_overviewWindow.width())));
    return kResultOk;
}

int32_t Widget_SelChModuleGEQ::showFaderPage(int32_t startBand)
{
    constexpr double kPixelsPerBand = 7.2;
    // The window has to move first, because followWindowWithStrip() takes the strip offset from
    // its x. Start band 4 gives 28.8, cut to x 28, and start band 23 gives x 165 unless the clamp
    // lowers it.
    if (moveOverviewWindow(static_cast<int32_t>(startBand * kPixelsPerBand)) < 0)
        return kResultFailed;
    followWindowWithStrip();
    invalidateOverview();
    return kResultOk;
}

void Widget_SelChModuleGEQ::scrollStripTo(int32_t offset, bool animated)
{
    // Callers may ask for an offset outside the strip: bringing band 2 in from the left asks for
    // 43 * (2 - 3) = -43, which becomes 0. The strip itself must exist, which the caller has
    // checked.
    offset = std::clamp(offset, 0, std::max(0, scrollRange()));
    if (animated)
        m_faderScroll->setOffsetValueWithAnimated(offset, kScrollAnimationMs, true);
    else
        m_faderScroll->setOffsetValue(offset);
}

int32_t Widget_SelChModuleGEQ::scrollToFocusedBand(bool animated)
{
    return scrollFocusedBandIntoView(animated, 1, false);
}

int32_t Widget_SelChModuleGEQ::scrollToFocusedBandPaged(bool animated)
{
    return scrollFocusedBandIntoView(animated, 4, true);
}

// Does nothing while the focused band is in view. For band 10, coming in from the left scrolls to
// 43 * 7 = 301. From the right it scrolls to 43 * 9 = 387 with a rightBack of 1, or to 43 * 6 =
// 258 with 4, which leaves four bands in front of it.
int32_t Widget_SelChModuleGEQ::scrollFocusedBandIntoView(bool animated, int32_t rightBack, bool byRightEdge)
{
    // The ancestor test comes before mapTo(), which Qt allows only towards a parent of the widget.
    Widget_Slider* focused = focusedSlider();
    if (focused == nullptr || m_faderScroll == nullptr || !m_faderScroll->isAncestorOf(focused))
        return kResultOk;
    const int32_t band = focused->tag();
    const int32_t left = focused->mapTo(m_faderScroll, QPoint(0, 0)).x() + kColumnInset;
    const int32_t right = byRightEdge ? left + focused->width() : left;
    if (left < 0)
        scrollStripTo(kPitch * (band - 3), animated);
    else if (right >= m_faderScroll->width())
        scrollStripTo(kPitch * (band - rightBack), animated);
    return kResultOk;
}

// Moves the focus to the band in SlotBandSelect. It fails if that number has no slider.
int32_t Widget_SelChModuleGEQ::focusSelectedBand(bool animated)
{
    Widget_Slider* selected = bandSlider(parameterInt(SlotBandSelect));
    if (selected == nullptr)
        return kResultFailed;
    // A hidden slider gives up the focus instead of taking it, so that keys are not sent to a band
    // nobody can see.
    if (!selected->isVisible()) {
        selected->clearFocus();
        return kResultOk;
    }
    // Stops the exchange with styleBandSlider(), which writes the slot again for the focused
    // slider. The focus is set before scrolling, because the scroll looks for the focused slider.
    if (!selected->hasFocus()) {
        selected->setFocus(Qt::OtherFocusReason);
        (void)scrollToFocusedBandPaged(animated);
    }
    return kResultOk;
}

} // namespace ZEPHRA
