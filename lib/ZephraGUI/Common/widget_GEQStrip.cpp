/*
 * Keeps three things in step: the scrolled strip of band faders, the highlight in the overview and
 * the start band the console is given. A scroll of the strip arrives in faderScrolled, which
 * recolours the frequency labels, stores the visible range, picks a bank from that range and moves
 * the highlight. Encoder turns either move the focus or step a gain, depending on m_knobAssign,
 * and a short press of the encoder or of Shift flips that mode through the model. The widget's own
 * start band and fader-assign writes are skipped when isEditor() is true.
 */
#include "ZephraGUI/Common/widget_GEQ.h"

#include "ZephraGUI/Common/widget_GEQ_p.h"
#include "ZephraGUI/Common/widget_Slider.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "surface/surface_PanelLEDState.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include "ModelFramework/IModelData.h"
#include "klib/Report.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// The band faders of the graphic-EQ editor: their looks, the screen encoder and Shift key on
// them, the strip's scrolling and banks, and the console's fader-assign mode.
namespace ZEPHRA {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;
using namespace GEQWidgetDetail;

namespace {
    // The strip's window starts this far left of the first fader's column.
    constexpr int32_t kStripMargin = 31;
    // What the strip's window shows beyond its left edge, in pixels.
    constexpr int32_t kVisibleSpan = 566;
    // A fader counts as out of view by its knob column, not by its overlapping edges.
    constexpr int32_t kColumnInset = 15;
    constexpr int32_t kScrollAnimationMs = 300;
} // namespace

// ---- Faders ----------------------------------------------------------------------------------

void Widget_GEQ::styleFader(Widget_Slider& fader, bool on)
{
    // Styling has a side effect: the focused fader also writes its tag to SlotBandSelect, so
    // restyling all faders publishes the selected band again.
    if (fader.hasFocus()) {
        (void)fader.setValueBar(UIWidgets::BackgroundImage,
            on ? ":/GEQ/GEQ_sld_fg_selected" : ":/GEQ/GEQ_sld_off_fg_selected");
        (void)fader.setGroove(UIWidgets::BackgroundImage, ":/GEQ/GEQ_sld_bg_selected");
        (void)fader.setKnobStyle(12, "black", nullptr, nullptr, UIWidgets::BackgroundImage,
            ":/GEQ/GEQ_knob_selected", ":/GEQ/GEQ_knob_selected");
        (void)writeSlot(SlotBandSelect, signedValue(fader.tag()));
        // Neighbouring faders overlap at their edges, so the focused one has to lie on top or its
        // selected images would be partly covered.
        fader.raise();
    } else {
        (void)fader.setValueBar(UIWidgets::BackgroundImage, on ? ":/GEQ/GEQ_sld_fg" : ":/GEQ/GEQ_sld_off_fg");
        (void)fader.setGroove(UIWidgets::BackgroundImage, ":/GEQ/GEQ_sld_bg");
        (void)fader.setKnobStyle(
            12, "black", nullptr, nullptr, UIWidgets::BackgroundImage, ":/GEQ/GEQ_knob", ":/GEQ/GEQ_knob");
    }
    fader.update();
}

void Widget_GEQ::styleAllFaders()
{
    // The on state is read once and handed to each fader; bands without a fader are skipped.
    const bool on = parameterInt(SlotGEQOn) != 0;
    for (const auto& each : m_bands) {
        if (each.second.fader != nullptr)
            styleFader(*each.second.fader, on);
    }
}

// Runs for both the fader that loses the focus and the one that gains it. On a loss the Shift LED
// is forced off; on a gain it is worked out from the newly focused fader.
void Widget_GEQ::faderFocuced(Widget_Slider& fader, bool focusIn)
{
    styleFader(fader, parameterInt(SlotGEQOn) != 0);
    (void)updateShiftLED(!focusIn);
    invalidateOverview();
}

void Widget_GEQ::paintSliderKnobEvent(Widget_Slider& fader, QPainter& painter, const QRect& knob)
{
    // Only the focused knob gets the two extra images: the focus frame at the knob's corner, then
    // a direction mark centred on the knob. The mark is horizontal while the encoder moves between
    // bands and vertical while it changes the gain.
    if (!fader.hasFocus())
        return;
    (void)UIWidgets::paintImage(painter, knob.topLeft(), QStringLiteral(":/GEQ/GEQ_knob_focus"));
    const QSize overlay = GEQLayout::knobImageSize();
    (void)UIWidgets::paintImage(painter, knob.center() - QPoint(overlay.width() / 2, overlay.height() / 2),
        m_knobAssign == 1 ? QStringLiteral(":/GEQ/GEQ_knob_focus_h") : QStringLiteral(":/GEQ/GEQ_knob_focus_v"));
}

// ---- Encoder and Shift -------------------------------------------------------------------------

void Widget_GEQ::encoderEventSlider(UIWidgets::PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool&)
{
    // The event stays consumed: the fader's own stepping never runs.
    if (event.panelId().index1() != kScreenEncoder)
        return;
    // Noted before the checks below, so that a turn during a push cancels the toggle on release
    // even when the turn itself has no effect.
    if (m_pushState == Pushed)
        m_pushState = PushedAndTurned;
    auto* turned = qobject_cast<Widget_Slider*>(&widget);
    if (turned == nullptr || m_faderScroll == nullptr)
        return;
    // The window is the scroll area less the margin at both sides. A turn on a fader wholly
    // outside it is dropped, so a gain or focus the user can't see doesn't change.
    const QRect window = m_faderScroll->rect().adjusted(kStripMargin, 0, -kStripMargin, 0);
    if (!window.intersects(QRect(turned->mapTo(m_faderScroll, QPoint(0, 0)), turned->size())))
        return;
    // Focus mode: the search starts at the band the turn points to, clamped to the strip, and goes
    // on in the same direction until it meets an enabled fader. From band 5 a delta of 2 tries 7,
    // then 8, 9 and so on. If none is enabled up to the end, the focus stays where it is.
    if (m_knobAssign == 1) {
        const int32_t direction = event.delta() < 0 ? -1 : 1;
        const int32_t size = static_cast<int32_t>(m_bands.size());
        for (int32_t band = std::clamp(turned->tag() + event.delta(), 0, kLastBand); band >= 0 && band < size;
             band += direction) {
            Widget_Slider* candidate = fader(static_cast<uint32_t>(band));
            if (candidate != nullptr && candidate->isEnabled()) {
                (void)focusBand(static_cast<uint32_t>(band));
                (void)centreFocusedFader();
                break;
            }
        }
        return;
    }
    (void)GEQBandFader::stepGain(*turned, event, kEncoderOrigin);
}

void Widget_GEQ::panelButtonEventSlider(UIWidgets::PAWidget&, UIWidgets::HUIButtonEvent& event, bool& returnConsumed)
{
    // Other panel buttons are reported as not consumed and leave the push state alone.
    if (event.panelId().index1() != kScreenEncoder) {
        returnConsumed = false;
        return;
    }
    const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
    if (event.type() == types.buttonPress) {
        m_pushState = Pushed;
    } else if (event.type() == types.buttonRelease) {
        // Only a push without a turn in between toggles the mode. The state goes back to idle in
        // either case, so a release without a push does nothing.
        if (m_pushState == Pushed)
            (void)toggleKnobAssign();
        m_pushState = PushIdle;
    }
}

// Writes the opposite of the value in the model and leaves m_knobAssign as it is. A value of 1
// becomes 0, and anything else becomes 1.
int32_t Widget_GEQ::toggleKnobAssign()
{
    return writeSlot(SlotKnobAssign, unsignedValue(parameterInt(SlotKnobAssign) == 1 ? 0 : 1));
}

bool Widget_GEQ::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    // The fader focused at the moment of the press is handed to m_shiftKey, which panelShiftHolded
    // later asks for the fader to reset.
    if (event != nullptr && event->panelId().index1() == kShiftKey)
        m_shiftKey.press(focusedFader());
    return true;
}

bool Widget_GEQ::panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event)
{
    // Released before the hold: a short press switches what the encoder does.
    if (event != nullptr && event->panelId().index1() == kShiftKey && m_shiftKey.release())
        (void)toggleKnobAssign();
    return true;
}

// The long press: the held fader goes back to nominal and the strip scrolls if the focused fader
// is out of view. Without a held fader nothing happens.
void Widget_GEQ::panelShiftHolded()
{
    if (Widget_Slider* held = m_shiftKey.fader()) {
        (void)GEQBandFader::resetToNominal(*held);
        (void)keepFocusedFaderInBank();
    }
}

int32_t Widget_GEQ::updateShiftLED(bool off)
{
    // Lit only while the widget is active and the focused fader is off its nominal gain, that is,
    // when holding Shift would change something.
    const bool lit = !off && m_active && GEQBandFader::isOffNominal(focusedFader());
    return Surface::setPanelLEDState(kShiftLED, lit ? 1 : 0, 0);
}

// ---- Scrolling --------------------------------------------------------------------------------

int32_t Widget_GEQ::scrollOffset() const
{
    return m_faderScroll != nullptr ? m_faderScroll->offsetValue() : 0;
}

// The furthest the strip can scroll: content width less the width of the scroll area. It gives 0
// when either is absent, so callers that divide by it must test for 0.
int32_t Widget_GEQ::scrollRange() const
{
    if (m_faderScroll == nullptr || m_faderScroll->content() == nullptr)
        return 0;
    return m_faderScroll->content()->width() - m_faderScroll->width();
}

// Turns the scroll offset into whole band numbers. With a first column of 2.3, floorFirst gives 2
// and so counts the partly hidden band, while the ceiling gives 3. At offset 0 the origin is
// negative because of the margin, and the clamp brings the first band back to 0.
int32_t Widget_GEQ::visibleBandRange(int32_t& first, int32_t& last, bool floorFirst) const
{
    if (m_faderScroll == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    const double origin = scrollOffset() - kStripMargin;
    const double firstColumn = origin / kStep;
    first = std::clamp(static_cast<int32_t>(floorFirst ? std::floor(firstColumn) : std::ceil(firstColumn)), 0, kLastBand);
    last = std::clamp(static_cast<int32_t>(std::floor((origin + kVisibleSpan) / kStep)), 0, kLastBand);
    return kResultOk;
}

// Gives -1 when the fader's column is hidden at the left, 1 at the right and 0 when it is in view.
// m_faderScroll must be set and be an ancestor of the fader, since mapTo needs that; the callers
// check both first.
int32_t Widget_GEQ::sideOfView(const Widget_Slider& fader) const
{
    const int32_t left = fader.mapTo(m_faderScroll, QPoint(0, 0)).x() + kColumnInset;
    if (left < 0)
        return -1;
    if (left + fader.width() >= m_faderScroll->width())
        return 1;
    return 0;
}

int32_t Widget_GEQ::centreFocusedFader()
{
    Widget_Slider* focused = focusedFader();
    if (focused == nullptr || m_faderScroll == nullptr || !m_faderScroll->isAncestorOf(focused))
        return kResultOk;
    const int32_t side = sideOfView(*focused);
    if (side == 0)
        return kResultOk;
    const int32_t column = (focused->x() + kColumnInset) / kStep;
    // The column aimed at depends on the side the fader was hidden on. Column 10 hidden at the
    // left scrolls to column 7, hidden at the right to column 6, so the fader lands inside the
    // view with neighbours on both sides.
    m_faderScroll->setOffsetValueWithAnimated((column - (side < 0 ? 3 : 4)) * kStep, kScrollAnimationMs, true);
    return kResultOk;
}

// Like centreFocusedFader, but the scroll is limited by the edges of the current bank, so that
// bringing the fader into view doesn't by itself move the view on to another bank.
int32_t Widget_GEQ::keepFocusedFaderInBank()
{
    const GEQBank* bank = m_bankTable != nullptr ? m_bankTable->bank(m_currentBank) : nullptr;
    Widget_Slider* focused = focusedFader();
    if (bank == nullptr || focused == nullptr || m_faderScroll == nullptr || !m_faderScroll->isAncestorOf(focused))
        return kResultOk;
    const int32_t side = sideOfView(*focused);
    if (side == 0)
        return kResultOk;
    const int32_t column = (focused->x() + kColumnInset) / kStep * kStep;
    int32_t offset = 0;
    // The margin is added because updateVisibleRange takes it off again: a limit built from a
    // bank's left of 3.5 reads back as a visible left of 3.5. The 0.5 rounds half pixels up, since
    // a cut-off half would leave the view just short of the bank's edge. The first bank may go
    // right down to 0.
    if (side < 0) {
        const int32_t limit
            = m_currentBank == 0 ? 0 : static_cast<int32_t>(bank->left * kStep + kStripMargin + 0.5);
        offset = std::max(column - 158, limit);
    } else {
        // The last bank may scroll to the end of the strip; the others stop nine columns before
        // their right edge.
        const int32_t limit = m_currentBank + 1 == m_bankTable->bankCount
            ? scrollRange()
            : static_cast<int32_t>((bank->right - 9) * kStep + kStripMargin);
        offset = std::min(column - 221, limit);
    }
    m_faderScroll->setOffsetValueWithAnimated(offset, kScrollAnimationMs, true);
    return kResultOk;
}

int32_t Widget_GEQ::showFaderPage(uint32_t bank, uint32_t start, uint32_t end, uint32_t focus)
{
    if (m_bankTable == nullptr)
        return kResultFailed;
    // Set before scrolling to the focus, because keepFocusedFaderInBank takes its limits from the
    // current bank. An unknown bank number falls back to 0.
    m_currentBank = bank < m_bankTable->bankCount ? bank : 0;
    // A page that runs past its bank is laid out again from its end. In the eight-fader table bank
    // 0 ends at 8.5, so an end of 9 moves the start to 1, while an end of 8 keeps the start given.
    if (end > m_bankTable->banks[m_currentBank].right)
        start = end > 8 ? end - 8 : 0;
    Widget_Slider* first = fader(start);
    if (first == nullptr || m_faderScroll == nullptr)
        return kResultFailed;
    // Jumps without animation, to a whole multiple of the column step.
    m_faderScroll->setOffsetValue((first->x() + kColumnInset) / kStep * kStep);
    if (focus < m_bands.size() && focusBand(focus))
        (void)keepFocusedFaderInBank();
    return kResultOk;
}

// One band is 18 pixels wide in the overview, the same scale as the banks' barX: band 7 gives 126.
// The highlight is placed first, as the faders then scroll to where it stands.
int32_t Widget_GEQ::scrollOverviewToBand(uint32_t band)
{
    (void)moveHighlight(static_cast<int32_t>(band) * 18);
    (void)scrollFadersToHighlight();
    invalidateOverview();
    return kResultOk;
}

void Widget_GEQ::faderScrolled()
{
    if (m_overview == nullptr || m_faderScroll == nullptr || m_faderScroll->content() == nullptr) {
        K_DBGBRK();
        return;
    }
    // updateVisibleRange has to come before selectBankFromView, which reads m_visibleLeft and
    // m_visibleRight.
    dimFrequencyLabels();
    updateVisibleRange();
    (void)selectBankFromView();
    // While m_dragging is set, the highlight is not moved from here, so the strip's scrolling
    // can't pull it away.
    if (!m_dragging)
        followWithHighlight();
}

void Widget_GEQ::dimFrequencyLabels()
{
    int32_t first = 0;
    int32_t last = 0;
    if (visibleBandRange(first, last, false) != kResultOk || first > kLastBand || last > kLastBand)
        return;
    auto* base = findChild<UIWidgets::PAWidget*>(QStringLiteral("OverviewBase"));
    if (base == nullptr) {
        K_DBGBRK();
        return;
    }
    // Labels are compared by frequency, both ends included. Bands 3 to 11 span 400 to 2500, so the
    // marks 400, 800 and 1600 turn white and the rest dark grey.
    const uint32_t low = GEQTables::bandCentre(static_cast<uint32_t>(first));
    const uint32_t high = GEQTables::bandCentre(static_cast<uint32_t>(last));
    for (uint32_t tag = 1; tag <= GEQTables::kFrequencyMarks; ++tag) {
        auto* label = qobject_cast<UIWidgets::PALabel*>(base->findChildByTag(static_cast<int32_t>(tag), -1));
        if (label == nullptr)
            continue;
        const uint32_t frequency = GEQTables::frequencyMark(tag);
        (void)label->setTextColor(low <= frequency && frequency <= high ? QColor(Qt::white) : QColor(Qt::darkGray));
        label->update();
    }
}

void Widget_GEQ::updateVisibleRange()
{
    // Kept as fractions, unlike visibleBandRange, because the banks' edges lie on half bands such
    // as 8.5.
    const double origin = scrollOffset() - kStripMargin;
    m_visibleLeft = std::clamp(origin / kStep, 0.0, double(kLastBand));
    m_visibleRight = std::clamp((origin + kVisibleSpan) / kStep, 0.0, double(kLastBand));
}

void Widget_GEQ::followWithHighlight()
{
    const int32_t range = scrollRange();
    if (range == 0)
        return;
    // Maps the scroll range onto the room the highlight has in the overview: at offset 250 of 1000
    // with 400 free pixels it stands at 100. The product comes before the division to keep the
    // precision. faderScrolled has already checked m_overview.
    m_highlight.moveLeft((m_overview->width() - m_highlight.width()) * scrollOffset() / range);
    invalidateOverview();
}

int32_t Widget_GEQ::selectBankFromView()
{
    if (isEditor())
        return kResultOk;
    if (m_bankTable == nullptr)
        return kResultFailed;
    if (m_currentBank >= m_bankTable->bankCount)
        m_currentBank = 0;
    // Types 5 and 6 take the bank with the best cover whatever the current one is; other types
    // step from the current bank and so keep it while the view still fits.
    const int32_t mixerType = readCurrentMixerType();
    const uint32_t chosen = mixerType == 5 || mixerType == 6
        ? GEQTables::coveringBank(*m_bankTable, m_visibleLeft, m_visibleRight)
        : GEQTables::steppedBank(*m_bankTable, m_currentBank, m_visibleLeft, m_visibleRight);
    // The start band is written only on a change of bank, not on each scroll step.
    if (chosen != m_currentBank) {
        m_currentBank = chosen;
        (void)writeStartBand();
    }
    return kResultOk;
}

int32_t Widget_GEQ::writeStartBand()
{
    if (isEditor() || m_bankTable == nullptr)
        return kResultOk;
    if (m_currentBank >= m_bankTable->bankCount)
        m_currentBank = 0;
    return publishStartBand(m_fields, m_bankTable->banks[m_currentBank].startBand);
}

// Writes one start band to every Mix and Stereo channel of the console setup row. A failed channel
// doesn't stop the loop: the others are still written and the failure is reported at the end.
int32_t Widget_GEQ::publishStartBand(MMSFUNC::FieldCollectionForPZ& fields, uint32_t startBand)
{
    const KVariant start = unsignedValue(startBand);
    const struct {
        const char* path;
        int32_t count;
    } targets[] = {
        { "Common/GEQOnFader/Mix/StartBand", ZephraChInfo::getMixChCount() },
        { "Common/GEQOnFader/Stereo/StartBand", ZephraChInfo::getStereoChCount(false) },
    };
    int32_t result = kResultOk;
    for (const auto& target : targets) {
        MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, target.path);
        for (int32_t index = 0; index < target.count; ++index) {
            if (address.setIndex(2, index) != 0 || address.setValue(start, 0) != 0)
                result = kResultFailed;
        }
    }
    return result;
}

// ---- Fader assign -------------------------------------------------------------------------------

int32_t Widget_GEQ::writeFaderAssignOn(bool on)
{
    return isEditor() ? kResultOk : writeSlot(SlotFaderAssign, signedValue(on ? 1 : 0));
}

int32_t Widget_GEQ::writeGUIFaderAssignOn(bool on)
{
    return isEditor() ? kResultOk : writeSlot(SlotScreenFaderAssign, signedValue(on ? 1 : 0));
}

int32_t Widget_GEQ::writeFaderAssignTarget(uint32_t target)
{
    return isEditor() ? kResultOk : writeSlot(SlotFaderAssignTarget, unsignedValue(target));
}

// Switches the mode off and sets the target to 0, the value for no channel. Only the result of the
// second write is returned.
int32_t Widget_GEQ::resetFaderAssign()
{
    (void)writeFaderAssignOn(false);
    return writeFaderAssignTarget(0);
}

int32_t Widget_GEQ::setActive(bool active)
{
    m_active = active;
    // On activation the screen's own flag is copied to the console's flag;
    // releaseButtonFaderAssign copies the other way. Deactivating writes neither.
    if (active)
        (void)writeFaderAssignOn(parameterBool(SlotScreenFaderAssign));
    return kResultOk;
}

void Widget_GEQ::releaseButtonFaderAssign(UIWidgets::PAButton*)
{
    (void)writeGUIFaderAssignOn(parameterBool(SlotFaderAssign));
    (void)updateFaderAssignTarget();
}

int32_t Widget_GEQ::updateFaderAssignTarget()
{
    // The target is 0 when the mode is off or the channel is neither Mix nor Stereo. Mix numbers
    // count from 1 and Stereo numbers from 9, so Mix 0 gives 1 and Stereo 0 gives 9.
    uint32_t target = 0;
    if (parameterBool(SlotFaderAssign)) {
        const auto number = static_cast<uint32_t>(m_channel.getNumber());
        if (m_channel.getKind() == ZephraChInfo::kMix)
            target = number + 1;
        else if (m_channel.getKind() == ZephraChInfo::kStereo)
            target = number + 9;
    }
    return writeFaderAssignTarget(target);
}

} // namespace ZEPHRA
