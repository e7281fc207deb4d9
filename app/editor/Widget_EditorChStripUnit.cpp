/*
 * Shows a row of channel strips that scrolls sideways in pages of eight and reuses strip widgets
 * through a pool keyed by channel. The constructor builds the child widgets from a static table
 * and fills the pool; setStrips then swaps strips in place when the count is unchanged, or parks
 * the whole row and lays out a new one. Both ways go through takeStrip and parkStrip, which move a
 * strip between m_pool and m_strips. Afterwards the row scrolls to the selected channel and a
 * timer starts whose ticks refresh the meters in or near view.
 */
#include "editor/Widget_EditorChStripUnit.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/EditorConnectionLayout.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/Widget_EditorChStripSlider.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimerEvent>

#include <cstdlib>
#include <new>

namespace ZEPHRA {

namespace {

    const char* const kSelectedChPath = "/ConsoleSetup/Common:0/SelectedCH:0";
    constexpr int kContentHeight = Widget_EditorChStrip::kDefaultHeight;
    constexpr int kShadeWidth = 12;
    constexpr int kScrollAnimationMs = 200;
    constexpr int kMeterMargin = 10;

    // Property blocks together with the records that point at them. The records hold addresses
    // inside this same instance, so a copied or moved UnitLayout would still point into the old
    // one. The widths of 0 are filled in later, by setStrips for the content base and by
    // placeScrollBar for the scroll bar.
    struct UnitLayout {
        UIWidgets::PABaseProperty content { KVariant(), UIWidgets::BackgroundColour, "black" };
        Widget_ScrollBarProperty scrollBar { nullptr, UIWidgets::PAScrollArea::kHorizontal, KVariant(),
            UIWidgets::BackgroundColour, nullptr, KVariant(), UIWidgets::BackgroundColour, nullptr, 4, 0, 0, 1.0f,
            KVariant(), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage, ":/Editor/ChStrip/chstrip_scrollbar",
            ":/Editor/ChStrip/chstrip_scrollbar", 0 };
        UIWidgets::PABaseProperty leftShade { KVariant(), UIWidgets::BackgroundNinePatch,
            ":/Editor/ChStrip/chstrip_shade_l" };
        UIWidgets::PABaseProperty rightShade { KVariant(), UIWidgets::BackgroundNinePatch,
            ":/Editor/ChStrip/chstrip_shade_r" };
        ZephraWidgetRecord rows[5];

        UnitLayout()
            : rows { layoutRecord(
                         ZephraWidgetFactory::TypeBase, "CONTENT_BASE", 0, 0, 0, kContentHeight, true, &content),
                layoutRecord(ZephraWidgetFactory::ConsoleScrollBar, "CH_SCROLL_BAR", 12, kContentHeight, 0,
                    Widget_EditorChStripUnit::kScrollBarHeight, true, &scrollBar),
                layoutRecord(ZephraWidgetFactory::TypeBase, "chstrip_base_shade_l", 0, 0, kShadeWidth, kContentHeight,
                    false, &leftShade),
                layoutRecord(ZephraWidgetFactory::TypeBase, "chstrip_base_shade_r", 0, 0, kShadeWidth, kContentHeight,
                    false, &rightShade),
                {} }
        {
        }
    };

    // Built on the first call and kept until the program ends, so the property addresses in the
    // records stay good for each unit built from them.
    const UnitLayout& unitLayout()
    {
        static const UnitLayout layout;
        return layout;
    }

    // One channel kind to pool: count gives the number of strips and step the distance between
    // their channel indices. A count of 4 with step 2 makes buildStripPool create the indices 0,
    // 2, 4 and 6.
    struct PoolRow {
        int32_t kind;
        int32_t (*count)();
        int32_t step;
    };

    const PoolRow kPoolRows[] = {
        { ZephraChInfo::kInput, &ZephraChInfo::getInputChCount, 1 },
        { ZephraChInfo::kInput2, &ZephraChInfo::getInput2ChCount, 1 },
        { ZephraChInfo::kStereoInput, [] { return ZephraChInfo::getStInChCount(true); }, 2 },
        { ZephraChInfo::kFxReturn, [] { return ZephraChInfo::getFxRtnChCount(true); }, 2 },
        { ZephraChInfo::kDCA, &ZephraChInfo::getDCAChCount, 1 },
        { ZephraChInfo::kDAW, [] { return ZephraChInfo::getDAWChCount(false); }, 1 },
        { ZephraChInfo::kMix, &ZephraChInfo::getMixChCount, 1 },
        { ZephraChInfo::kStereoMix, [] { return ZephraChInfo::getStMixChCount(true); }, 2 },
        { ZephraChInfo::kMonitor, [] { return ZephraChInfo::getMonitorChCount(true); }, 2 },
        { ZephraChInfo::kMono, &ZephraChInfo::getMonoChCount, 1 },
        { ZephraChInfo::kStereo, [] { return ZephraChInfo::getStereoChCount(true); }, 2 },
        { ZephraChInfo::kMatrix, &ZephraChInfo::getMatrixChCount, 1 },
        { ZephraChInfo::kFxBus, &ZephraChInfo::getFxBusChCount, 1 },
        { ZephraChInfo::kNone, [] { return 1; }, 1 },
    };

    // Keeps empty places out of the search for a strip to scroll to. Without it a selection of
    // kind kNone could match an empty strip, and master mode could settle on one as its first
    // channel.
    bool isRealChannel(const ZephraChInfo& channel)
    {
        const int32_t kind = channel.getKind();
        return kind != ZephraChInfo::kNone && kind != ZephraChInfo::kUnspecified && kind != ZephraChInfo::kRollOut;
    }

    const ZephraChInfo kNoneChannel(ZephraChInfo::kNone, -1);

} // namespace

void widget_EditorStripScrollArea::mousePressEvent(QMouseEvent* event)
{
    m_dragPoints = 0;
    UIWidgets::PAScrollArea::mousePressEvent(event);
}

void widget_EditorStripScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event != nullptr) {
        ++m_dragPoints;
        m_lastDragPoint = event->pos();
    }
    UIWidgets::PAScrollArea::mouseMoveEvent(event);
}

// Tells a swipe from a drag by the distance along the scroll axis between the last move and the
// release, together with at least three moves. With the last move at x 300, a release at 360 is 60
// away and goes to the base class; one at 340 is 40 away and does not. A press without moves
// cannot count as a swipe, so the point left over from an earlier drag has no effect.
void widget_EditorStripScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr || !isPressed())
        return;
    const QPoint delta = event->pos() - m_lastDragPoint;
    const int away = orientation() == kHorizontal ? delta.x() : delta.y();
    const bool swipe = m_dragPoints >= kMinDragPoints && std::abs(away) > kSwipeDistance;
    m_dragPoints = 0;
    if (swipe) {
        UIWidgets::PAScrollArea::mouseReleaseEvent(event);
        return;
    }
    // The base handler would snap the row to a page, so it is skipped and the signal and the end
    // of the drag come from here.
    emit released();
    endDrag();
}

Widget_EditorChStripUnit::Widget_EditorChStripUnit(QWidget* parent, bool shades)
    : UIWidgets::PAWidget(parent)
    , m_scrollArea(this)
    , m_shades(shades ? 1 : 0)
{
    ZephraWidgetFactory factory;
    if (factory.build(this, unitLayout().rows) != UIWidgets::kResultOk)
        K_DBGBRK();
    setObjectName(QStringLiteral("Widget_EditorChStripUnit"));
    setOpaquePaintEvent(false);
    // These lookups go by object name, so the names must stay the same as in UnitLayout.
    m_contentBase = findChild<UIWidgets::PAWidget*>(QStringLiteral("CONTENT_BASE"), Qt::FindDirectChildrenOnly);
    // Without a content base the unit gets no pool and no parameter, and setStrips returns
    // kResultFailed. A missing scroll bar or shade is tolerated, as the code that uses them tests
    // for null.
    if (m_contentBase == nullptr) {
        K_DBGBRK();
        return;
    }
    m_scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("CH_SCROLL_BAR"), Qt::FindDirectChildrenOnly);
    m_leftShade = findChild<UIWidgets::PAWidget*>(QStringLiteral("chstrip_base_shade_l"), Qt::FindDirectChildrenOnly);
    m_rightShade = findChild<UIWidgets::PAWidget*>(QStringLiteral("chstrip_base_shade_r"), Qt::FindDirectChildrenOnly);
    m_scrollArea.setGeometry(0, 0, width(), m_contentBase->height());
    m_scrollArea.setOrientation(UIWidgets::PAScrollArea::kHorizontal);
    m_scrollArea.setContent(m_contentBase);
    // A page is eight strips of 52 plus a gap of 8, 424 in all, so each snap position shows a page
    // from its first strip.
    m_scrollArea.setSnapUnit(kPageWidth);
    m_scrollArea.setAnimationDuration(kScrollAnimationMs);
    m_scrollArea.setOpaquePaintEvent(false);
    // The shades and the scroll bar lie over the row.
    m_scrollArea.lower();
    if (m_scrollBar != nullptr)
        m_scrollBar->setBuddy(&m_scrollArea);
    setShadesVisible(shades);
    buildStripPool();
    setParameterName(QLatin1String(kSelectedChPath), kSelectedChSlot, false);
}

// Parked strips have no parent, so Qt's deletion of children does not reach them and they are
// deleted by hand. The strips in m_strips are children of the content base and go with it;
// deleting them here too would be wrong.
Widget_EditorChStripUnit::~Widget_EditorChStripUnit()
{
    stopMeterTimer();
    for (auto& parked : m_pool)
        delete parked.second;
    m_pool.clear();
}

void Widget_EditorChStripUnit::setShadesVisible(bool visible)
{
    m_shades = visible ? 1 : 0;
    if (m_leftShade != nullptr)
        m_leftShade->setVisible(visible);
    if (m_rightShade != nullptr)
        m_rightShade->setVisible(visible);
}

// Null when the allocation fails, since the new is nothrow; the callers have to allow for that.
Widget_EditorChStrip* Widget_EditorChStripUnit::newStrip(const ZephraChInfo& channel, uint8_t masterFlag)
{
    return new (std::nothrow) Widget_EditorChStrip(m_contentBase, channel.toId(), masterFlag);
}

// Builds the strips up front, each created under the content base and parked at once. A failed one
// is skipped, and takeStrip tries again when its channel is needed.
void Widget_EditorChStripUnit::buildStripPool()
{
    for (const PoolRow& row : kPoolRows) {
        const int32_t count = row.count();
        for (int32_t i = 0; i < count; ++i) {
            const ZephraChInfo channel(row.kind, row.kind != ZephraChInfo::kNone ? i * row.step : -1);
            if (parkStrip(newStrip(channel, 0)) != UIWidgets::kResultOk)
                K_DBGBRK();
        }
    }
}

// Takes over the strip: afterwards it is either in the pool, hidden and without a parent, or
// deleted, so the caller must drop its pointer. The map holds one strip per channel, which is why
// a second one for the same channel is deleted. Both outcomes return kResultOk; only null fails.
int32_t Widget_EditorChStripUnit::parkStrip(Widget_EditorChStrip* strip)
{
    if (strip == nullptr)
        return UIWidgets::kResultFailed;
    // A master strip would come back elsewhere with the master knob rule.
    if (strip->masterFlag() != 0 || m_pool.count(strip->channel()) != 0) {
        delete strip;
        return UIWidgets::kResultOk;
    }
    strip->hide();
    strip->setParent(nullptr);
    m_pool.emplace(strip->channel(), strip);
    return UIWidgets::kResultOk;
}

// Removes the strip from the pool as it hands it over, so no strip is shown and parked at once. A
// channel that is not in the pool, for instance because its strip is already shown, gets a new
// one; parkStrip later deletes the surplus.
Widget_EditorChStrip* Widget_EditorChStripUnit::takeStrip(const ZephraChInfo& channel, int index)
{
    // In master mode the fourth place gets a newly built strip with the master flag, and a plain
    // strip parked for the same channel stays in the pool.
    if (m_masterMode != 0 && index == 3)
        return newStrip(channel, 1);
    const auto parked = m_pool.find(channel);
    if (parked == m_pool.end())
        return newStrip(channel, 0);
    Widget_EditorChStrip* strip = parked->second;
    m_pool.erase(parked);
    return strip;
}

// Compares addresses without reading the strip, so it can be asked about one that parkStrip has
// deleted. A lookup by channel would have to read the strip first.
bool Widget_EditorChStripUnit::isPooled(const Widget_EditorChStrip* strip) const
{
    for (const auto& parked : m_pool) {
        if (parked.second == strip)
            return true;
    }
    return false;
}

// An extra gap of 8 follows each eight strips. Index 9 with shades lies at 10 + 52 * 9 + 8 = 486.
// Page n thus starts at the inset plus 424 * n, which the scroll offsets rely on.
int Widget_EditorChStripUnit::stripX(int index) const
{
    return shadeInset() + kStripPitch * index + 8 * (index / kPageStrips);
}

// From eight strips on, a partly filled page counts as a whole one: 10 strips with shades make 2
// pages, 848 + 12 = 860. Without shades the gap after the last page is taken off, so 8 strips give
// 416. Below a full page the width follows the strips: 5 with shades give 260 + 20 = 280.
int Widget_EditorChStripUnit::contentWidth(int count) const
{
    if (count < kPageStrips)
        return kStripPitch * count + (m_shades != 0 ? 20 : 0);
    const int pages = count / kPageStrips + (count % kPageStrips != 0 ? 1 : 0);
    return pages * kPageWidth + (m_shades != 0 ? 12 : -8);
}

int32_t Widget_EditorChStripUnit::setStrips(const std::vector<ChStripEntry>& entries)
{
    if (m_contentBase == nullptr)
        return UIWidgets::kResultFailed;
    // A new timer id is stored at the end, so the running timer has to stop first; otherwise its
    // id would be lost and it could not be stopped.
    stopMeterTimer();
    const int contentHeight = m_contentBase->height();
    if (entries.size() == m_strips.size()) {
        updateStripsInPlace(entries);
    } else {
        // The whole old row is parked before the first takeStrip, so channels found in both rows
        // get their strips back instead of new ones.
        for (Widget_EditorChStrip* strip : m_strips)
            parkStrip(strip);
        m_strips.clear();
        m_scrollArea.setOffsetValue(0);
        for (size_t i = 0; i < entries.size(); ++i) {
            const int index = static_cast<int>(i);
            Widget_EditorChStrip* strip = takeStrip(entries[i].channel, index);
            if (strip == nullptr) {
                K_DBGBRK();
                continue;
            }
            // A strip from the pool is hidden and has no parent, so it needs both this call and
            // the show below.
            strip->setParent(m_contentBase);
            strip->setFocusId(entries[i].focusId);
            strip->setGeometry(stripX(index), 0, kStripWidth, contentHeight);
            strip->show();
            m_strips.push_back(strip);
        }
        // A row that has become empty ends here and leaves the timer stopped.
        if (m_strips.empty())
            return UIWidgets::kResultOk;
        m_contentBase->resize(contentWidth(static_cast<int>(m_strips.size())), contentHeight);
        placeScrollBar();
    }
    scrollToSelectedChannel();
    m_timerId = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterIntervalMs);
    return UIWidgets::kResultOk;
}

// Takes the new strip before parking the old one, so a failure leaves the row as it was. Position,
// focus id and showing are left to updateStripsInPlace.
int32_t Widget_EditorChStripUnit::replaceStrip(int index, const ZephraChInfo& channel)
{
    if (index < 0 || static_cast<size_t>(index) >= m_strips.size() || m_strips[static_cast<size_t>(index)] == nullptr)
        return UIWidgets::kResultFailed;
    Widget_EditorChStrip* strip = takeStrip(channel, index);
    if (strip == nullptr)
        return UIWidgets::kResultFailed;
    parkStrip(m_strips[static_cast<size_t>(index)]);
    strip->setParent(m_contentBase);
    m_strips[static_cast<size_t>(index)] = strip;
    return UIWidgets::kResultOk;
}

// Expects as many entries as there are strips, which setStrips has checked. Going from channels A,
// B to B, A: place 0 wants B, so place 1 gets an empty strip and B is parked; place 0 takes B and
// parks A; place 1 then takes A from the pool. Without the first step place 0 would build a second
// strip for B.
void Widget_EditorChStripUnit::updateStripsInPlace(const std::vector<ChStripEntry>& entries)
{
    const int contentHeight = m_contentBase->height();
    const int count = static_cast<int>(m_strips.size());
    for (int i = 0; i < count; ++i) {
        const ChStripEntry& entry = entries[static_cast<size_t>(i)];
        if (!(m_strips[static_cast<size_t>(i)]->channel() == entry.channel)) {
            // The strip needed here may be shown further right: free it there first.
            for (int j = count - 1; j > i; --j) {
                if (m_strips[static_cast<size_t>(j)]->channel() == entry.channel) {
                    replaceStrip(j, kNoneChannel);
                    break;
                }
            }
            replaceStrip(i, entry.channel);
        }
        Widget_EditorChStrip* strip = m_strips[static_cast<size_t>(i)];
        strip->setFocusId(entry.focusId);
        strip->setGeometry(stripX(i), 0, kStripWidth, contentHeight);
        // A strip that stayed in place is refreshed. One that was swapped in is hidden, because Qt
        // hides a widget when its parent changes, and is shown instead.
        if (strip->isVisible())
            strip->refresh();
        else
            strip->show();
    }
}

// Has to run again after the content base or the scroll area changes width, since the bar is
// visible only while the content is wider. With shades and a width of 800 it starts at 10 and is
// 780 wide.
void Widget_EditorChStripUnit::placeScrollBar()
{
    if (m_scrollBar == nullptr)
        return;
    m_scrollBar->setGeometry(shadeInset(), height() - kScrollBarHeight, width() - 2 * shadeInset(), kScrollBarHeight);
    m_scrollBar->setBuddy(&m_scrollArea);
    m_scrollBar->setVisible(m_scrollArea.width() < m_contentBase->width());
}

ZephraChInfo Widget_EditorChStripUnit::readSelectedChannel() const
{
    if (modelData(kSelectedChSlot) == nullptr)
        return ZephraChInfo(-1, -1);
    return ZephraChInfo(static_cast<uint32_t>(parameterInt(kSelectedChSlot)));
}

// Scrolls only when the found strip is not fully in view, with the right shade's inset counted as
// covered. The target is the start of the strip's page: index 11 is on page 11 / 8 = 1, so the
// offset becomes 424. In master mode the first real channel is used when the selected one is not
// in the row.
void Widget_EditorChStripUnit::scrollToSelectedChannel()
{
    const ZephraChInfo selected = readSelectedChannel();
    int found = -1;
    for (size_t i = 0; i < m_strips.size() && found < 0; ++i) {
        if (isRealChannel(m_strips[i]->channel()) && m_strips[i]->channel() == selected)
            found = static_cast<int>(i);
    }
    for (size_t i = 0; i < m_strips.size() && found < 0 && m_masterMode != 0; ++i) {
        if (isRealChannel(m_strips[i]->channel()))
            found = static_cast<int>(i);
    }
    if (found < 0)
        return;
    const int offset = m_scrollArea.offsetValue();
    const int right = offset + width() - shadeInset();
    const Widget_EditorChStrip* strip = m_strips[static_cast<size_t>(found)];
    if (strip->x() >= offset && strip->x() + strip->width() <= right)
        return;
    m_scrollArea.setOffsetValueWithAnimated((found / kPageStrips) * kPageWidth, 0);
}

int32_t Widget_EditorChStripUnit::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    if (slot == kSelectedChSlot)
        scrollToSelectedChannel();
    return result;
}

// A strip counts when its right edge is at most 10 left of the view and its left edge is not
// beyond the right limit, which is 10 past the view with shades and 10 inside it without. At
// offset 424 and width 424 with shades the limits are 414 and 858, so indices 7 to 16 are in.
std::vector<Widget_EditorChStrip*> Widget_EditorChStripUnit::stripsInMeterRange() const
{
    std::vector<Widget_EditorChStrip*> inRange;
    const int offset = m_scrollArea.offsetValue();
    const int last = offset + width() + kMeterMargin - (m_shades != 0 ? 0 : 20);
    for (Widget_EditorChStrip* strip : m_strips) {
        if (strip->x() + strip->width() >= offset - kMeterMargin && strip->x() <= last)
            inRange.push_back(strip);
    }
    return inRange;
}

void Widget_EditorChStripUnit::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || m_timerId == 0 || event->timerId() != m_timerId) {
        UIWidgets::PAWidget::timerEvent(event);
        return;
    }
    for (Widget_EditorChStrip* strip : stripsInMeterRange()) {
        if (strip->fader() != nullptr)
            strip->fader()->updateMeterRegion();
    }
}

// Can be called again without effect, because the id returns to 0, the value that stands for no
// timer.
void Widget_EditorChStripUnit::stopMeterTimer()
{
    if (m_timerId != 0)
        UIWidgets::MeterClock::instance().stopMeterTimer(m_timerId);
    m_timerId = 0;
}

void Widget_EditorChStripUnit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void Widget_EditorChStripUnit::resizeEvent(QResizeEvent* event)
{
    UIWidgets::PAWidget::resizeEvent(event);
    if (m_contentBase == nullptr)
        return;
    const int rowHeight = height() - kScrollBarHeight;
    // Read before the geometry changes and set again after them, so that a resize keeps the scroll
    // position.
    const int offset = m_scrollArea.offsetValue();
    m_contentBase->resize(m_contentBase->width(), rowHeight);
    m_scrollArea.setGeometry(0, 0, width(), rowHeight);
    m_scrollArea.setOffsetValue(offset);
    placeScrollBar();
    for (Widget_EditorChStrip* strip : m_strips)
        strip->resize(kStripWidth, rowHeight);
    if (m_leftShade != nullptr)
        m_leftShade->setGeometry(0, 0, m_leftShade->width(), rowHeight);
    // The shade reaches one pixel past the right edge: at width 800 a shade of 12 starts at 789.
    if (m_rightShade != nullptr)
        m_rightShade->setGeometry(width() - m_rightShade->width() + 1, 0, m_rightShade->width(), rowHeight);
}

} // namespace ZEPHRA
