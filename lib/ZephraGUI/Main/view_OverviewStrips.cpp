// The strip row of the overview: bars per strip of the selected bank, the spare-cell cache,
// focus, paging and the common vertical offset.
#include "ZephraGUI/Main/view_Overview.h"

#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PATableCell.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "klib/Report.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    constexpr int32_t kLeftCorners = 5;
    constexpr int32_t kRightCorners = 10;
    // Applies from the second move of a drag on: the first move after a press scrolls whatever its
    // distance.
    constexpr int kVerticalDragThreshold = 10;

    // The kinds whose strip may show either side of a pair. The monitors and matrices also step by
    // two in buildChannelList, but they are not swapped to the view's side.
    bool isStereoKind(int32_t kind)
    {
        return kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn || kind == ZephraChInfo::kStereoMix
            || kind == ZephraChInfo::kStereo;
    }

    // The position counts from 0 within a page, so strips 0, 8 and 16 are at position 0 and strips
    // 7, 15 and 23 at position 7.
    bool isPageEdge(int32_t index, int32_t position)
    {
        return index % View_Overview::kStripsPerPage == position;
    }

    // The empty channel a strip takes while its bar moves to another strip.
    ZephraChInfo emptyChannel()
    {
        ZephraChInfo channel;
        channel.clear();
        return channel;
    }
} // namespace

// ---- Channel list and cells -----------------------------------------------------------------

bool View_Overview::isRealChannel(const ZephraChInfo& channel)
{
    const int32_t kind = channel.getKind();
    return kind != ZephraChInfo::kNone && kind != ZephraChInfo::kUnspecified && kind != ZephraChInfo::kRollOut;
}

// Fills the list that prebuildBars consumes. A channel's number is its row index times the step,
// so three entries of a kind with step 2 become numbers 0, 2 and 4.
void View_Overview::buildChannelList()
{
    struct Row {
        int32_t kind;
        int32_t count;
        int32_t step;
    };
    const Row rows[] = {
        { ZephraChInfo::kInput, ZephraChInfo::getInputChCount(), 1 },
        { ZephraChInfo::kInput2, ZephraChInfo::getInput2ChCount(), 1 },
        { ZephraChInfo::kStereoInput, ZephraChInfo::getStInChCount(true), 2 },
        { ZephraChInfo::kFxReturn, ZephraChInfo::getFxRtnChCount(true), 2 },
        { ZephraChInfo::kDCA, ZephraChInfo::getDCAChCount(), 1 },
        { ZephraChInfo::kMix, ZephraChInfo::getMixChCount(), 1 },
        { ZephraChInfo::kStereoMix, ZephraChInfo::getStMixChCount(true), 2 },
        { ZephraChInfo::kFxBus, ZephraChInfo::getFxBusChCount(), 1 },
        // The matrices take their full count with the pair step.
        { ZephraChInfo::kMatrix, ZephraChInfo::getMatrixChCount(), 2 },
        { ZephraChInfo::kMonitor, ZephraChInfo::getMonitorChCount(true), 2 },
        { ZephraChInfo::kMono, ZephraChInfo::getMonoChCount(), 1 },
        { ZephraChInfo::kStereo, ZephraChInfo::getStereoChCount(true), 2 },
    };
    for (const Row& row : rows) {
        for (int32_t i = 0; i < row.count; ++i)
            m_channelList.append(ZephraChInfo(row.kind, i * row.step));
    }
}

// Empties the channel list as it goes, one cell per entry. stashCell keeps one cell per channel,
// so an entry that occurs twice leaves a single bar in the cache.
void View_Overview::prebuildBars()
{
    while (!m_channelList.isEmpty())
        stashCell(newCell(m_channelList.takeFirst()));
}

// Takes null and then answers null, so callers can pass a table's cell without checking it first.
// Only direct children count, not widgets nested deeper in the cell.
Widget_ChBar* View_Overview::barOf(UIWidgets::PATableCell* cell)
{
    return cell != nullptr ? cell->findChild<Widget_ChBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The cell has no parent yet, so whoever receives it owns it until attachBar gives it one. The bar
// is a child of the cell and is deleted with it.
UIWidgets::PATableCell* View_Overview::newCell(const ZephraChInfo& channel)
{
    auto* cell = new UIWidgets::PATableCell(nullptr);
    cell->setModelCollection(modelCollection(), expressionCollection());
    auto* bar = new Widget_ChBar(cell, channel, Widget_ChBar::Overview);
    bar->setObjectName(QStringLiteral("ChBar"));
    bar->setBarClickable(false);
    cell->resize(bar->size());
    return cell;
}

// Hands the cell over to the caller: its cache entry is erased, so a cell is never in the cache
// and the table at once. Without a cached cell the channel gets a new one.
UIWidgets::PATableCell* View_Overview::takeCell(const ZephraChInfo& channel)
{
    const auto found = m_spareCells.find(channel);
    if (found == m_spareCells.end())
        return newCell(channel);
    UIWidgets::PATableCell* cell = found->second;
    m_spareCells.erase(found);
    if (Widget_ChBar* bar = barOf(cell)) {
        // Nothing here refreshes a cell while it waits in the cache, so its thumbs are brought up
        // to date when it comes out.
        ZephraGUIUtil::recomputeModuleThumbs(bar);
        return cell;
    }
    delete cell;
    return newCell(channel);
}

// Takes ownership of the cell and files it under its bar's channel. A cell without a bar, or one
// whose channel is already cached, is deleted, so the caller must not use the pointer afterwards.
void View_Overview::stashCell(UIWidgets::PATableCell* cell)
{
    Widget_ChBar* bar = barOf(cell);
    if (bar == nullptr || m_spareCells.count(bar->chInfo()) != 0) {
        delete cell;
        return;
    }
    // Undoes the page-edge margin and corners that attachBar sets. attachBar leaves the middle
    // strips as they are, so a bar coming from an edge would otherwise keep its extra width there.
    bar->setLeftInset(0);
    bar->setBarWidth(0);
    bar->setCornerFlags(0);
    cell->resize(bar->size());
    cell->hide();
    // Releases the cell from the table's content; as a child it would be destroyed together with
    // it.
    cell->setParent(nullptr);
    // In the row the bar was stretched to the tallest one. Back at its natural height it does not
    // force that height on the next bank.
    bar->setContentHeight(bar->naturalContentHeight());
    m_spareCells.emplace(bar->chInfo(), cell);
}

void View_Overview::stashAllCells()
{
    if (m_table == nullptr)
        return;
    for (int32_t i = 0; i < m_table->cellCount(); ++i)
        stashCell(m_table->cell(i));
    m_table->clearCells();
}

// Gives the cell its new parent and dresses the bar for its place on the page. It expects a bar in
// the plain state that newCell or stashCell leaves, since only the two edge positions are set
// here.
void View_Overview::attachBar(QWidget* parent, UIWidgets::PATableCell* cell, int32_t index)
{
    cell->setParent(parent);
    Widget_ChBar* bar = barOf(cell);
    if (bar == nullptr)
        return;
    if (isPageEdge(index, 0)) {
        bar->setLeftInset(kPageMargin);
        bar->setCornerFlags(kLeftCorners);
    } else if (isPageEdge(index, kStripsPerPage - 1)) {
        bar->setBarWidth(kPageMargin);
        bar->setCornerFlags(kRightCorners);
    }
    // The margin changes the bar's size, so the cell is fitted after it.
    cell->resize(bar->size());
}

ZephraChInfo View_Overview::bankChannel(int32_t index) const
{
    if (m_collection == nullptr)
        return ZephraChInfo();
    return m_collection->getBankStripChInfo(m_bank, static_cast<uint32_t>(index));
}

// For a pair with numbers 4 and 5, a bank strip of 4 becomes 5 while the view's channel is 5, as
// both halve to 2. With the view on 6, which halves to 3, the strip stays at 4.
ZephraChInfo View_Overview::stripChannel(int32_t index) const
{
    const ZephraChInfo wanted = bankChannel(index);
    const ZephraChInfo& viewChannel = channel();
    // A stereo strip shows the side of the pair the view's channel is on.
    if (isStereoKind(wanted.getKind()) && wanted.getKind() == viewChannel.getKind()
        && wanted.getNumber() != viewChannel.getNumber() && wanted.getNumber() / 2 == viewChannel.getNumber() / 2)
        return viewChannel;
    return wanted;
}

// Called by the table for a strip it has to fill. The channel comes from the current bank, so
// m_bank must be set before the table lays out its cells.
UIWidgets::PATableCell* View_Overview::createCell(UIWidgets::PATable*, int32_t index, QWidget* parent)
{
    UIWidgets::PATableCell* cell = takeCell(stripChannel(index));
    attachBar(parent, cell, index);
    // Cached cells wait hidden.
    cell->setEnabled(true);
    cell->show();
    return cell;
}

// Left empty because updateStrips and replaceCell change the strips' content themselves.
void View_Overview::updateCell(UIWidgets::PATable*, int32_t, UIWidgets::PATableCell*)
{
}

// The widths fill a page exactly: two edge strips of 109 and six of 97 make 218 + 582 = 800.
int32_t View_Overview::cellLength(UIWidgets::PATable*, int32_t index)
{
    return isPageEdge(index, 0) || isPageEdge(index, kStripsPerPage - 1) ? kEdgeStripWidth : kStripWidth;
}

// ---- Bank changes ---------------------------------------------------------------------------

void View_Overview::onFaderBankChanged(int32_t bank)
{
    changeFaderBank(bank);
}

// A refused bank leaves the row as it was. The row is rebuilt even when the bank is the same, but
// then the remembered vertical offset survives.
int32_t View_Overview::changeFaderBank(int32_t bank)
{
    if (bank >= kNoBank) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "*** fader bank changed (wrong value !!): %d", bank);
        return kResultFailed;
    }
    if (bank != m_bank) {
        m_focusedStrip = -1;
        m_rememberedOffset = 0;
    }
    m_bank = bank;
    return rebuildStrips(false);
}

// Brings the table in line with m_bank. With an unchanged strip count only the differing bars are
// swapped; with another count all cells go to the cache and are laid out anew; the first call
// creates the table. Focus, page and vertical offset are then set again in that order.
int32_t View_Overview::rebuildStrips(bool recompute)
{
    // With this at 0, scrollVertical picks the target by mode instead of taking the offset as
    // given, and the meter ticks are no longer held back.
    m_animating = 0;
    const auto count = static_cast<int32_t>(m_collection != nullptr ? m_collection->getStripCount(m_bank) : 0);
    if (m_table != nullptr) {
        if (m_strips.size() == count) {
            updateStrips(recompute);
        } else {
            stashAllCells();
            m_table->setCellCount(count);
            m_table->layoutCells();
            recomputeChannelStrips(ZephraChInfo());
        }
    } else {
        m_table = new OverviewTable(*this, m_base, count);
        m_table->setFlickEnabled(false);
        m_table->setDebuggable(false);
        // The base's black shows where there are no strips.
        m_table->setOpaquePaintEvent(false);
        m_table->contentBase().setOpaquePaintEvent(false);
        m_table->layoutCells();
        // After a page change another bar is the first visible one, and the vertical offsets are
        // read from that bar.
        connect(m_table, &UIWidgets::PAScrollArea::animationFinished, this, &View_Overview::updateVisibleChBar);
        if (m_scrollBar != nullptr)
            m_scrollBar->setBuddy(m_table);
        // The bars of the pages out of view take no part in the window's frames.
        UIWidgets::ViewHolder* holder = viewInfo() != nullptr ? guiSystem().holder(viewInfo()->viewName()) : nullptr;
        m_table->setParking(holder != nullptr ? holder->parking() : nullptr);
    }
    // The table may hold other cells now, so the strip list is refreshed before the steps below
    // walk through it.
    collectStrips();
    updateVisibleChBar();
    hideTableMeters();
    equaliseBarHeights();
    m_table->setSnapUnit(width());
    m_table->show();
    // collectStrips has cleared the focus, so it is looked up again from the view's channel.
    if (m_focusedStrip == -1)
        m_focusedStrip = stripOfViewChannel(true);
    updateFocus(m_focusedStrip);
    // Turns the strip into its page's offset: strip 11 gives 11 / 8 = 1 and so 800. Without a
    // focused strip the row starts at the first page.
    m_table->setOffsetValue(m_focusedStrip >= 0 ? (m_focusedStrip / kStripsPerPage) * kPageWidth : 0);
    // Repeated because the page may have just changed, and faderSectionOffset below relies on the
    // first visible bar.
    updateVisibleChBar();
    return scrollVertical(overviewMode() == FaderSection ? faderSectionOffset() : m_rememberedOffset, false, false,
        kRowScrollMs);
}

// Swaps only the bars whose channel differs from the wanted one. Strips before n already have
// their final channel, so a bar to reuse is looked for only after n.
int32_t View_Overview::updateStrips(bool recompute)
{
    bool changed = false;
    for (int32_t n = 0; n < m_strips.size(); ++n) {
        Widget_ChBar* bar = m_strips.at(n);
        if (bar == nullptr)
            continue;
        const ZephraChInfo wanted = stripChannel(n);
        if (wanted == bar->chInfo()) {
            if (recompute)
                ZephraGUIUtil::recomputeModuleThumbs(bar);
            continue;
        }
        if (isRealChannel(wanted)) {
            // A later strip that shows the channel gives its bar up rather than doubling it.
            for (int32_t later = static_cast<int32_t>(m_strips.size()) - 1; later > n; --later) {
                if (m_strips.at(later) != nullptr && m_strips.at(later)->chInfo() == wanted) {
                    // Puts the later strip's bar into the cache, where the replaceCell for strip n
                    // finds it. If a bank moves by one, strip 0 gets the bar of strip 1 this way,
                    // and strip 1 is filled on the next turn.
                    replaceCell(later, emptyChannel());
                    break;
                }
            }
        }
        if (replaceCell(n, wanted) == kResultOk) {
            // replaceCell has refreshed m_strips, so this is the new bar; the local pointer still
            // names the old one, which may be deleted.
            ZephraGUIUtil::recomputeModuleThumbs(m_strips.at(n));
            changed = true;
        }
    }
    if (changed) {
        // The new bars arrive at their natural height, and the first visible bar may be among
        // those replaced, so the row is put in order once after all swaps.
        m_table->layoutCells();
        hideTableMeters();
        equaliseBarHeights();
        updateVisibleChBar();
    }
    return kResultOk;
}

// Fails without changing anything if the strip has no bar or its cell no suitable parent. On
// success m_strips is collected again, which also clears the focused strip.
int32_t View_Overview::replaceCell(int32_t index, const ZephraChInfo& wanted)
{
    UIWidgets::PATableCell* old = m_table != nullptr ? m_table->cell(index) : nullptr;
    // Read before the old cell is stashed, because stashing takes its parent away.
    auto* parent = old != nullptr ? qobject_cast<UIWidgets::PAWidget*>(old->parentWidget()) : nullptr;
    if (barOf(old) == nullptr || parent == nullptr)
        return kResultFailed;
    UIWidgets::PATableCell* cell = takeCell(wanted);
    stashCell(old);
    attachBar(parent, cell, index);
    cell->setEnabled(true);
    cell->show();
    m_table->setCell(index, cell, false);
    collectStrips();
    return kResultOk;
}

// Keeps one entry per cell, null where a cell has no bar, so that an index in m_strips is also the
// strip's index in the table. Users of the list have to check for null.
void View_Overview::collectStrips()
{
    m_strips.clear();
    if (m_table != nullptr) {
        for (int32_t i = 0; i < m_table->cellCount(); ++i) {
            Widget_ChBar* bar = barOf(m_table->cell(i));
            if (bar != nullptr) {
                bar->focusId = static_cast<uint8_t>(ZephraChStripCollection::makeStripFocusId(i));
                bar->overviewMode = overviewMode();
            }
            m_strips.append(bar);
        }
    }
    m_focusedStrip = -1;
}

// Gives all bars the tallest content height, so that one vertical offset shows the same section in
// every strip. Bars of 1200 and 1500 both become 1500, and their fader sections both start at
// 1082.
void View_Overview::equaliseBarHeights()
{
    int32_t tallest = 0;
    for (const Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar != nullptr)
            tallest = std::max(tallest, bar->contentHeight());
    }
    for (Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar == nullptr)
            continue;
        bar->setContentHeight(tallest);
        bar->placeFaderThumb();
    }
}

void View_Overview::hideTableMeters()
{
    if (m_table == nullptr)
        return;
    // Cells of the pages out of view wait outside the table.
    for (int32_t i = 0; i < m_table->cellCount(); ++i) {
        UIWidgets::PATableCell* cell = m_table->cell(i);
        if (cell == nullptr)
            continue;
        // The search goes through all levels below the cell, so meters nested inside the bar are
        // reached too.
        for (UIWidgets::PAMeter* meter : cell->findChildren<UIWidgets::PAMeter*>()) {
            meter->hide();
            meter->setUpdateInterval(0);
        }
    }
}

// An invalid target stands for all strips; a valid one limits the work to the bars showing exactly
// that channel.
int32_t View_Overview::recomputeChannelStrips(const ZephraChInfo& target)
{
    for (Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar != nullptr && (!target.isValid() || bar->chInfo() == target))
            ZephraGUIUtil::recomputeModuleThumbs(bar);
    }
    return kResultOk;
}

// ---- Focus and paging -----------------------------------------------------------------------

void View_Overview::updateVisibleChBar()
{
    m_visibleFirstBar = nullptr;
    if (m_table == nullptr || width() <= 0)
        return;
    const int32_t index = (m_table->offsetValue() / width()) * kStripsPerPage;
    if (index >= 0 && index < m_strips.size())
        m_visibleFirstBar = m_strips.at(index);
}

// Without a bar for the view's channel the answer is -1 if exact is set, otherwise the first strip
// with a real channel, or -1 if there is none.
int32_t View_Overview::stripOfViewChannel(bool exact) const
{
    int32_t firstReal = -1;
    for (int32_t i = 0; i < m_strips.size(); ++i) {
        const Widget_ChBar* bar = m_strips.at(i);
        if (bar == nullptr || !isRealChannel(bar->chInfo()))
            continue;
        if (bar->chInfo() == channel())
            return i;
        if (firstReal < 0)
            firstReal = i;
    }
    return exact ? -1 : firstReal;
}

// A strip also matches when its link partner is the target, but the partner is looked up only for
// a valid channel with the stereo flag.
bool View_Overview::isTargetChannel(const ZephraChInfo& stripChannel, const ZephraChInfo& target)
{
    if (stripChannel == target)
        return true;
    if (!stripChannel.isValid() || (stripChannel.getAttributes() & ZephraChInfo::kStereoFlag) == 0)
        return false;
    ZephraChInfo partner;
    return m_linkControl.getPartner(stripChannel, partner) >= 0 && partner == target;
}

// Takes a start index that lies in the row as it is, and otherwise searches for the view's channel
// or its partner. Does nothing unless this is the top view.
int32_t View_Overview::updateFocus(int32_t startIndex)
{
    if (m_table == nullptr || !isTopView())
        return kResultFailed;
    int32_t index = -1;
    if (startIndex >= 0 && startIndex < m_strips.size()) {
        index = startIndex;
    } else {
        for (int32_t i = 0; i < m_strips.size() && index < 0; ++i) {
            if (m_strips.at(i) != nullptr && isTargetChannel(m_strips.at(i)->chInfo(), channel()))
                index = i;
        }
    }
    // Without a matching strip the view's own channel decides which bars are active, and the bars
    // get -1 as the focused index.
    const ZephraChInfo focus = index >= 0 && m_strips.at(index) != nullptr ? m_strips.at(index)->chInfo() : channel();
    for (int32_t i = 0; i < m_strips.size(); ++i) {
        Widget_ChBar* bar = m_strips.at(i);
        if (bar == nullptr)
            continue;
        // With a monitor in focus the bars keep the active state they had.
        if (focus.getKind() != ZephraChInfo::kMonitor)
            bar->setActive(isTargetChannel(bar->chInfo(), focus));
        if (i == index)
            m_focusedStrip = index;
        bar->applyFocus(index);
    }
    return kResultOk;
}

// A negative index means the strip of the view's channel. If the row does not have it, the page
// stays and only the focus is updated.
int32_t View_Overview::scrollToStrip(int32_t index)
{
    if (index < 0)
        index = stripOfViewChannel(true);
    if (index < 0)
        return updateFocus(-1);
    if (m_table != nullptr)
        m_table->setOffsetValue((index / kStripsPerPage) * kPageWidth);
    updateVisibleChBar();
    return updateFocus(index);
}

int32_t View_Overview::pageFirstStrip() const
{
    return m_table != nullptr && width() > 0 ? (m_table->offsetValue() / width()) * kStripsPerPage : 0;
}

// The last page can be short: with 19 strips the page starting at 16 has 3. The lower bound of 0
// covers a page that begins past the last strip.
int32_t View_Overview::pageStripCount() const
{
    const int32_t first = pageFirstStrip();
    return std::max(0, std::min<int32_t>(kStripsPerPage, static_cast<int32_t>(m_strips.size()) - first));
}

// The offset at which the window shows the last 418 pixels: a content height of 1500 gives 1082.
int32_t View_Overview::faderSectionOffset() const
{
    return m_visibleFirstBar != nullptr ? m_visibleFirstBar->contentHeight() - kBarWindow : 0;
}

// The furthest scroll in the module area, where the window ends just above the fader section: 1500
// - 836 = 664, and 664 + 418 = 1082. Without a bar the maximum value leaves the caller's offset
// unlimited.
int32_t View_Overview::lowestModuleOffset() const
{
    return m_visibleFirstBar != nullptr ? m_visibleFirstBar->contentHeight() - 2 * kBarWindow : INT32_MAX;
}

int32_t View_Overview::visibleOffset() const
{
    return m_visibleFirstBar != nullptr ? m_visibleFirstBar->scrollArea().offsetValue() : 0;
}

// A bar that is still scrolling makes scrollVertical return without moving any strip.
int32_t View_Overview::stopBarScrolling()
{
    for (Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar != nullptr)
            bar->scrollArea().stopScrolling(false);
    }
    return kResultOk;
}

int32_t View_Overview::updateStripModes()
{
    for (Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar != nullptr)
            bar->overviewMode = overviewMode() != ModuleArea ? 1 : 0;
    }
    return kResultOk;
}

// Moves the strips to one offset, either the whole row or just the current page. If a bar is
// pressed or scrolling, nothing moves and the result is still ok.
int32_t View_Overview::scrollVertical(int32_t offset, bool pageOnly, bool animated, int32_t durationMs)
{
    for (Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar != nullptr && (bar->scrollArea().isPressed() || bar->scrollArea().isScrolling()))
            return kResultOk;
    }
    int32_t target = offset;
    // Outside a mode change the fader section ignores the requested offset and the module area
    // caps it: with a content height of 1500, a request for 900 becomes 664. While m_animating is
    // set the offset is used unchanged, so that a move can cross between the sections.
    if (m_animating == 0)
        target = overviewMode() == FaderSection ? faderSectionOffset() : std::min(offset, lowestModuleOffset());
    const int32_t first = pageOnly ? pageFirstStrip() : 0;
    const int32_t end = pageOnly ? first + pageStripCount() : static_cast<int32_t>(m_strips.size());
    // The last strip of the range with a bar reports the animation's end.
    int32_t last = -1;
    for (int32_t i = first; i < end; ++i) {
        if (m_strips.at(i) != nullptr)
            last = i;
    }
    for (int32_t i = first; i < end; ++i) {
        Widget_ChBar* bar = m_strips.at(i);
        if (bar == nullptr)
            continue;
        if (animated) {
            bar->scrollArea().setAnimationDuration(durationMs);
            // The connection is not removed here, so the unique type keeps repeated animations
            // from calling the slot several times.
            if (i == last)
                connect(bar, &Widget_ChBar::animationFinished, this, &View_Overview::chBarAnimationFinished,
                    Qt::UniqueConnection);
        }
        bar->setOffsetValue(target, animated);
    }
    // Only the module area's offset is kept in the view info; the fader section's follows from the
    // content height.
    if (overviewMode() == ModuleArea && viewInfo() != nullptr)
        viewInfo()->setProperty(QStringLiteral("_ChBarScroll"), visibleOffset());
    return kResultOk;
}

// While m_animating is set, meter ticks go to the base class and the bars' meters are not updated.
void View_Overview::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_meterTimer || m_animating != 0) {
        View_AbstractMain::timerEvent(event);
        return;
    }
    tickMeters();
}

// Updates the current page only; bars on other pages are skipped until their page is shown.
void View_Overview::tickMeters()
{
    const int32_t first = pageFirstStrip();
    const int32_t end = first + pageStripCount();
    for (int32_t i = first; i < end; ++i) {
        if (Widget_ChBar* bar = m_strips.at(i))
            bar->updateMeters();
    }
}

// Can be called repeatedly: a running timer, metering switched off or a hidden view each make it
// return without starting another.
void View_Overview::startMeters()
{
    if (m_metering == 0 || m_meterTimer != 0 || !isVisible())
        return;
    m_meterTimer = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterTickMs);
}

void View_Overview::stopMeters()
{
    UIWidgets::MeterClock::instance().stopMeterTimer(m_meterTimer);
    // startMeters takes a non-zero id as a running timer and would not start again.
    m_meterTimer = 0;
}

void View_Overview::showEvent(QShowEvent* event)
{
    View_AbstractMain::showEvent(event);
    if (m_metering == 0 || m_meterTimer != 0)
        return;
    // The meters' last readings are from before the view was covered: read them before the
    // first paint, so that a tick compares with what that paint shows.
    if (m_animating == 0)
        tickMeters();
    startMeters();
}

void View_Overview::hideEvent(QHideEvent* event)
{
    // m_metering keeps its value, so showEvent knows to start the meters again.
    stopMeters();
    View_AbstractMain::hideEvent(event);
}

// ---- Drags ----------------------------------------------------------------------------------

void View_Overview::mousePressEvent(QMouseEvent* event)
{
    m_dragPoint = event->pos();
    m_dragging = 0;
}

void View_Overview::mouseMoveEvent(QMouseEvent* event)
{
    // Measured from the last point that led to a scroll. Once the drag runs, moves to 4 and 8
    // pixels are skipped and one to 12 scrolls by the full 12, so slow drags lose no distance.
    const int32_t distance = event->pos().y() - m_dragPoint.y();
    if (m_dragging != 0 && std::abs(distance) <= kVerticalDragThreshold)
        return;
    // Dragging down lowers the offset, so the content follows the pointer. Only the current page
    // moves; the release brings the other pages along.
    scrollVertical(visibleOffset() - distance, true, false, kRowScrollMs);
    m_dragPoint = event->pos();
    m_dragging = 1;
}

void View_Overview::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = 0;
    if (overviewMode() != ModuleArea)
        return;
    // The first visible bar gives the offset for the whole row, which ends the difference between
    // pages that the drag left.
    m_rememberedOffset = visibleOffset();
    scrollVertical(m_rememberedOffset, false, false, kRowScrollMs);
}

View_Overview::OverviewTable::OverviewTable(View_Overview& view, QWidget* parent, int32_t cellCount)
    : UIWidgets::PATable(parent, kHorizontal, cellCount, &view)
    , m_view(view)
{
}

// Ten strips are 800 + 109 + 97 = 1006 pixels wide; rounded up that is two pages, so the content
// becomes 1600 and the offset 800 can be reached. An empty row still gets one page.
int32_t View_Overview::OverviewTable::layoutCells()
{
    const int32_t result = UIWidgets::PATable::layoutCells();
    UIWidgets::PAWidget& content = contentBase();
    const int pages = std::max(1, (content.width() + kPageWidth - 1) / kPageWidth);
    if (content.width() < pages * kPageWidth) {
        content.resize(pages * kPageWidth, content.height());
        emit contentResized();
    }
    return result;
}

// The view compares positions between events, so they must be in its own coordinates. sendEvent
// delivers before it returns, so an event on the stack is enough.
void View_Overview::OverviewTable::passOn(QMouseEvent* event)
{
    QMouseEvent moved(event->type(), m_view.mapFromGlobal(event->globalPos()), event->windowPos(),
        event->screenPos(), event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(&m_view, &moved);
}

// Both the table and the view get the press, since the direction is not known until the first
// move.
void View_Overview::OverviewTable::mousePressEvent(QMouseEvent* event)
{
    m_direction = 0;
    m_last = event->pos();
    UIWidgets::PATable::mousePressEvent(event);
    passOn(event);
}

void View_Overview::OverviewTable::mouseMoveEvent(QMouseEvent* event)
{
    if (m_direction == 0) {
        const QPoint moved = event->pos() - m_last;
        // Equal distances count as vertical: a move of (5, 5) goes to the view, one of (6, 5)
        // pages. The choice holds until the next press or release.
        m_direction = std::abs(moved.y()) < std::abs(moved.x()) ? 1 : 2;
    }
    m_last = event->pos();
    if (m_direction == 1)
        UIWidgets::PATable::mouseMoveEvent(event);
    else
        passOn(event);
}

// Both sides saw the press, so both get the release, whichever way the drag went.
void View_Overview::OverviewTable::mouseReleaseEvent(QMouseEvent* event)
{
    m_direction = 0;
    UIWidgets::PATable::mouseReleaseEvent(event);
    passOn(event);
}

} // namespace ZEPHRA
