// The meter screen: its channel labels and faders, the painting of its blocks, the page and the
// selected channel it follows, opening and model changes.
#include "ZephraGUI/Service/view_ServiceMeter.h"
#include "ZephraGUI/Service/view_ServiceMeter_p.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "expression/LevelExpression.h"
#include "expression/ValueInfo.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimerEvent>

#include <algorithm>

namespace ZEPHRA {

using namespace MeterScreen;
using namespace ServiceMeterPage;

namespace {
    constexpr int32_t kServiceTab = 2;
    constexpr int32_t kX3Width = 256;
    constexpr uint32_t kFaderSteps = 156;

    const char* const kPageParameter = "/ConsoleStatus/GUI:0/View_ServiceMeter:0/Tab:0/Page:0";
    // Indexed by slot number in the constructor, so the order must match the enumerators from
    // SlotPage to SlotOutputPoint.
    const char* const kSlotNames[] = { kPageParameter, "/ConsoleSetup/Common:0/SelectedCH:0",
        "/Setup/Meter:0/Input:0/Point:0", "/Setup/Meter:0/Output:0/Point:0" };

    // Channels with a record, and how many.
    constexpr int32_t kRecordCounts[ZephraChInfo::kKindCount]
        = { 0, 0, 0, 16, 16, 2, 4, 0, 0, 6, 12, 2, 1, 2, 2, 2 };

    // The parameter paths of one channel kind. In the patterns %0 stands for the channel index,
    // and the level's name is appended when they are bound; colour and name are collection paths
    // without an index. A null path means that the kind has none, as with kind 11, which has a
    // level but no fading switch, colour or name.
    struct LabelRow {
        int32_t kind;
        const char* fadingOn;
        const char* fader;
        const char* fading;
        const char* colour;
        const char* name;
    };
    // The row number is part of the slot: a row's colour is watched in SlotFirstColour + row and
    // its name in SlotFirstName + row. storeChangedLabel() gets back from the slot to the row, and
    // from the row to the kind.
    const LabelRow kLabelTable[View_ServiceMeter::kLabelRows] = {
        { 3, "/ConsoleStatus/Fading:0/InputChannel:%0/On", "/Mixing/InputChannel:%0/Fader:0/",
            "/ConsoleStatus/Fading:0/InputChannel:%0/", "/Mixing/InputChannel/Label/Color",
            "/Mixing/InputChannel/Label/Name" },
        { 5, "/ConsoleStatus/Fading:0/StInChannel:%0/On", "/Mixing/StInChannel:%0/Fader/",
            "/ConsoleStatus/Fading:0/StInChannel:%0/", "/Mixing/StInChannel/Label/Color",
            "/Mixing/StInChannel/Label/Name" },
        { 6, "/ConsoleStatus/Fading:0/FxRtnChannel:%0/On", "/Mixing/FxRtnChannel:%0/Fader/",
            "/ConsoleStatus/Fading:0/FxRtnChannel:%0/", "/Mixing/FxRtnChannel/Label/Color",
            "/Mixing/FxRtnChannel/Label/Name" },
        { 9, "/ConsoleStatus/Fading:0/Mix:%0/On", "/Mixing/Mix:%0/Fader:0/", "/ConsoleStatus/Fading:0/Mix:%0/",
            "/Mixing/Mix/Label/Color", "/Mixing/Mix/Label/Name" },
        { 13, "/ConsoleStatus/Fading:0/Stereo:%0/On", "/Mixing/Stereo:%0/Fader:0/",
            "/ConsoleStatus/Fading:0/Stereo:%0/", "/Mixing/Stereo/Label/Color", "/Mixing/Stereo/Label/Name" },
        { 14, "/ConsoleStatus/Fading:0/Matrix:%0/On", "/Mixing/Matrix:%0/Fader:0/",
            "/ConsoleStatus/Fading:0/Matrix:%0/", "/Mixing/Matrix/Label/Color", "/Mixing/Matrix/Label/Name" },
        { 15, "/ConsoleStatus/Fading:0/FxBus:%0/On", "/Mixing/FxBus:%0/Fader:0/", "/ConsoleStatus/Fading:0/FxBus:%0/",
            "/Mixing/FxBus/Label/Color", "/Mixing/FxBus/Label/Name" },
        { 11, nullptr, "/Setup/Monitor:0/Level:0/", "/Setup/Monitor:0/Level:0/", nullptr, nullptr },
    };

    // With index 5, /Mixing/Mix:%0/Fader:0/ becomes /Mixing/Mix:5/Fader:0/. A pattern without %0
    // comes back unchanged, so the channels of kind 11 share one level.
    QString indexed(const char* pattern, int32_t index)
    {
        return QString::fromLatin1(pattern).replace(QStringLiteral("%0"), QString::number(index));
    }

    // The path inside the mixing field of a collection path ("/Mixing/Mix/Label/Name").
    QByteArray mixingPath(const char* collection)
    {
        // sizeof counts the terminating zero, so 9 - 1 = 8 characters are cut:
        // /Mixing/Mix/Label/Name gives Mix/Label/Name.
        return QByteArray(collection).mid(static_cast<int>(sizeof("/Mixing/") - 1));
    }

    const Expression::LevelExpression& levelExpression()
    {
        static const Expression::LevelExpression expression;
        return expression;
    }

    void readRange(ModelFramework::IModelData& data, Expression::ValueInfo& info)
    {
        int32_t error = 0;
        info.minimum = data.getMinimum(&error);
        info.maximum = data.getMaximum(&error);
        info.nominal = data.getNominal(&error);
        info.step = data.getStep(&error);
        info.scaling = static_cast<uint32_t>(data.getScaling(&error));
    }
} // namespace

// Builds in a fixed order: channel records, controls, pages, parameter slots, point popups,
// images. Either failure exit skips the steps after it, so a view can exist without its popups and
// images.
View_ServiceMeter::View_ServiceMeter(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractService(viewInfo, parent)
{
    installEventFilter(this);
    setObjectName(QStringLiteral("View_ServiceMeter"));
    // Both console types meter all seven blocks.
    m_present.fill(true);
    for (int32_t kind = 0; kind < ZephraChInfo::kKindCount; ++kind) {
        for (int32_t index = 0; index < kRecordCounts[kind]; ++index)
            m_records[static_cast<size_t>(kind)].push_back(std::make_unique<ChannelRecord>());
    }
    int32_t present = 0;
    for (bool flag : m_present)
        present += flag ? 1 : 0;
    // Until a page has been left once it opens at the middle block: with seven blocks present, 7 /
    // 2 = 3, so the tag is kFirstBlockTag + 3.
    m_remembered.fill(kFirstBlockTag + present / 2);
    setServiceTab(kServiceTab);
    if (buildControls() != UIWidgets::kResultOk) {
        K_DBGBRK();
        return;
    }
    buildPages();
    for (uint32_t slot = SlotPage; slot <= SlotOutputPoint; ++slot)
        setParameterName(QString::fromLatin1(kSlotNames[slot]), slot, false);
    setParameterValue(KVariant(int32_t { PageX9 }), SlotPage);
    if (modelData(SlotInputPoint) == nullptr || modelData(SlotOutputPoint) == nullptr) {
        K_DBGBRK();
        return;
    }
    buildPointPopups();
    for (int32_t page = 0; page < PageCount; ++page)
        m_images[static_cast<size_t>(page)] = loadPageImages(page);
}

// eventClose() sets m_timerId back to 0, so the timer is stopped here only if the view goes
// without being closed. The holds taken by bindHeld() are given back record by record.
View_ServiceMeter::~View_ServiceMeter()
{
    if (m_timerId != 0)
        UIWidgets::MeterClock::instance().stopMeterTimer(m_timerId);
    for (auto& records : m_records) {
        for (auto& channel : records) {
            releaseHeld(channel->fadingOn);
            releaseHeld(channel->fader);
            releaseHeld(channel->fading);
        }
    }
}

// Finds a block's button by its tag among the children of the page. Null covers a missing page, an
// index outside the blocks and a block that the page lacks; callers skip it.
UIWidgets::PAButton* View_ServiceMeter::block(int32_t page, int32_t index) const
{
    UIWidgets::PABase* base = pageWidget(page);
    if (base == nullptr || index < 0 || index >= kBlockCount)
        return nullptr;
    return qobject_cast<UIWidgets::PAButton*>(base->findChildByTag(kFirstBlockTag + index, -1));
}

UIWidgets::PABase* View_ServiceMeter::pageWidget(int32_t page) const
{
    return page >= 0 && page < PageCount ? m_pages[static_cast<size_t>(page)] : nullptr;
}

// The bounds check for m_records. Kinds have different numbers of records, and a kind with none
// gives null for every index.
View_ServiceMeter::ChannelRecord* View_ServiceMeter::record(int32_t kind, int32_t index) const
{
    if (kind < 0 || kind >= ZephraChInfo::kKindCount || index < 0)
        return nullptr;
    const auto& records = m_records[static_cast<size_t>(kind)];
    return static_cast<size_t>(index) < records.size() ? records[static_cast<size_t>(index)].get() : nullptr;
}

const ChannelLook* View_ServiceMeter::channelLook(int32_t kind, int32_t index) const
{
    const ChannelRecord* found = record(kind, index);
    return found != nullptr ? &found->look : nullptr;
}

void View_ServiceMeter::bindHeld(ModelFramework::TempModelData& handle, const QString& path)
{
    // The model hands out one shared object per parameter (the fader and the fading level of the
    // monitor are the same): each handle holds it, so that letting go of one leaves the other's.
    releaseHeld(handle);
    if (bindTempModelData(handle, path) == UIWidgets::kResultOk && handle.get() != nullptr)
        handle.hold();
}

void View_ServiceMeter::bindHeld(
    ModelFramework::TempModelData& handle, const QString& path, Expression::ValueInfo& range)
{
    bindHeld(handle, path);
    // Cleared before it is read, so a failed binding does not leave the range of an earlier
    // parameter.
    range = Expression::ValueInfo();
    if (handle.get() != nullptr)
        readRange(handle, range);
}

void View_ServiceMeter::releaseHeld(ModelFramework::TempModelData& handle)
{
    if (handle.get() == nullptr)
        return;
    // The hold goes first, because after reset() the handle no longer knows the object it held.
    // Empty handles return above, so a second call does not give back a hold twice.
    handle.unhold();
    handle.reset(nullptr);
}

// Reads the colours and names of the kinds in the table, binds each channel's fader parameters and
// takes a first fader reading. Opening and every refresh call it; that works because bindHeld()
// releases the old binding before it makes a new one. A colour or name that cannot be read leaves
// the look as it was.
int32_t View_ServiceMeter::loadChannelLabels()
{
    for (int32_t row = 0; row < kLabelRows; ++row) {
        const LabelRow& label = kLabelTable[row];
        const int32_t count = label.kind == ZephraChInfo::kInput ? ZephraChInfo::getTotalInputChCount()
                                                                 : ZephraChInfo(label.kind, 0).getChCount();
        MMSFUNC::MMSAddress colours;
        MMSFUNC::MMSAddress names;
        if (label.colour != nullptr) {
            setParameterName(QString::fromLatin1(label.colour), SlotFirstColour + static_cast<uint32_t>(row), false);
            colours = MMSFUNC::MMSAddress(&m_fields, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr,
                mixingPath(label.colour).constData());
        }
        if (label.name != nullptr) {
            setParameterName(QString::fromLatin1(label.name), SlotFirstName + static_cast<uint32_t>(row), false);
            names = MMSFUNC::MMSAddress(&m_fields, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr,
                mixingPath(label.name).constData());
        }
        for (int32_t index = 0; index < count; ++index) {
            ChannelRecord* channel = record(label.kind, index);
            // The console may have more channels than there are records: with 40 inputs, for
            // example, and 16 records the loop stops at index 16.
            if (channel == nullptr)
                break;
            KVariant value;
            if (label.colour != nullptr && colours.setIndex(0, index) >= 0 && colours.getValue(value) >= 0)
                (void)ZephraGUIUtil::channelColor(channel->look.colour, ZephraGUIUtil::textOfValue(value), 0);
            if (label.name != nullptr && names.setIndex(0, index) >= 0 && names.getValue(value) >= 0)
                channel->look.name = ZephraGUIUtil::textOfValue(value);
            // The marker reads these in every paint: bound once here.
            if (label.fadingOn != nullptr)
                bindHeld(channel->fadingOn, indexed(label.fadingOn, index));
            bindHeld(channel->fader, indexed(label.fader, index) + QStringLiteral("Level:0"), channel->faderRange);
            bindHeld(channel->fading, indexed(label.fading, index) + QStringLiteral("Level:0"), channel->fadingRange);
            (void)readFader(label.kind, index);
        }
    }
    return UIWidgets::kResultOk;
}

// Works out the fader position in a channel's look. While the channel is fading, the fading level
// is taken with its own range, otherwise the fader's. faderRead is cleared first and set last, so
// it is false after a failure, while the position and atNominal keep their old values.
bool View_ServiceMeter::readFader(int32_t kind, int32_t index)
{
    ChannelRecord* channel = record(kind, index);
    if (channel == nullptr)
        return false;
    channel->look.faderRead = false;
    int32_t error = 0;
    // A kind without a fading switch has an empty handle here and counts as not fading.
    const bool fadingOn = channel->fadingOn.get() != nullptr
        && channel->fadingOn.getValue(0, nullptr, &error).toInt() != 0;
    ModelFramework::TempModelData& source = fadingOn ? channel->fading : channel->fader;
    const Expression::ValueInfo& info = fadingOn ? channel->fadingRange : channel->faderRange;
    if (source.get() == nullptr)
        return false;
    int32_t valueError = 0;
    const KVariant value = source.getValue(0, nullptr, &valueError);
    if (valueError < 0 || !value.isValid())
        return false;
    uint32_t position = 0;
    if (levelExpression().toIndex(position, kFaderSteps, value, info) < 0)
        return false;
    channel->look.faderPosition = static_cast<int32_t>(std::min<uint32_t>(position, kBarLength));
    channel->look.atNominal = info.nominal.isValid() && value == info.nominal;
    channel->look.faderRead = true;
    return true;
}

// Paints one block of the current page: the tag gives the block, the background goes down first
// and the strips on top. Outside the valid pages or blocks the paint is not claimed.
void View_ServiceMeter::paintEvnentMeterBlock(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed)
{
    const int32_t index = widget.tag() - kFirstBlockTag;
    if (m_page < 0 || m_page >= PageCount || index < 0 || index >= kBlockCount) {
        returnConsumed = false;
        return;
    }
    QPainter painter(&widget);
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), blockBackground(m_page, index));
    // A tick repaints a few rows of a few strips: the others are not read. The faders were read
    // by the tick (or the opening) that asked for this paint.
    for (const Strip& strip : strips(m_page, index)) {
        if (event.region().intersects(stripArea(m_page, strip)))
            paintStrip(painter, m_page, strip, m_images[static_cast<size_t>(m_page)], stripPicture(strip, index),
                channelLook(strip.kind, strip.index));
    }
}

// Decides at each tick of the meter clock what must be repainted; the drawing itself happens in
// paintEvnentMeterBlock(). It compares each strip's present picture and look with those in
// m_shownStrips, collects the differing areas in one region and asks for a single update per
// block. Events of other timers go to the base class.
void View_ServiceMeter::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || event->timerId() != m_timerId || m_page < 0 || m_page >= PageCount) {
        View_AbstractService::timerEvent(event);
        return;
    }
    for (int32_t index = 0; index < kBlockCount; ++index) {
        UIWidgets::PAButton* button = block(m_page, index);
        const std::vector<Strip>& list = strips(m_page, index);
        if (button == nullptr || list.empty())
            continue;
        // The area to repaint is a child of the block's button and carries the same tag as the
        // button.
        auto* background = qobject_cast<UIWidgets::PAWidget*>(button->findChildByTag(kFirstBlockTag + index, -1));
        if (background == nullptr)
            continue;
        // A strip whose picture changed repaints the rows of its meter that changed; one whose
        // colour, name or fader changed, all of it. Strips that show what they showed paint nothing.
        QRegion changed;
        for (const Strip& strip : list) {
            const StripPicture picture = stripPicture(strip, index);
            const ChannelLook* look = stripLook(strip);
            // The key is the strip's address, so strips() has to return the same objects at every
            // tick. A strip seen for the first time gets a default entry, and what differs from
            // that is painted.
            ShownStrip& shown = m_shownStrips[&strip];
            if (look != nullptr && *look != shown.look) {
                changed += stripArea(m_page, strip);
                shown.look = *look;
            } else if (picture != shown.picture) {
                changed += changedArea(strip, shown.picture, picture);
            }
            shown.picture = picture;
        }
        if (!changed.isEmpty())
            background->update(changed);
    }
}

// Both the tick and the paint get their picture here, so they use the same metering point for a
// strip.
StripPicture View_ServiceMeter::stripPicture(const Strip& strip, int32_t block) const
{
    return pictureOf(strip, readLevels(strip, meterPointOf(strip.meterGroup, block, m_inputPoint, m_outputPoint)));
}

// Reads the fader before it hands out the look; channelLook() alone would return the last reading.
const ChannelLook* View_ServiceMeter::stripLook(const Strip& strip)
{
    (void)readFader(strip.kind, strip.index);
    return channelLook(strip.kind, strip.index);
}

// Tells which block lies under the middle of the visible part, or kNoBlock. An offset of 512 and a
// width of 1024 give the centre 1024. A block owns its left edge but not its right: at x 1024 with
// width 256 it matches centres from 1024 to 1279, so two neighbours do not both match.
int32_t View_ServiceMeter::centreBlock() const
{
    UIWidgets::PABase* base = pageWidget(m_page);
    if (base == nullptr || m_scrollArea == nullptr)
        return kNoBlock;
    const int32_t centre = m_scrollArea->offsetValue() + m_scrollArea->width() / 2;
    for (int32_t tag = kFirstBlockTag; tag <= kNoBlock; ++tag) {
        UIWidgets::PAWidget* found = base->findChildByTag(tag, -1);
        if (found != nullptr && found->x() <= centre && centre < found->x() + found->width())
            return tag;
    }
    return kNoBlock;
}

void View_ServiceMeter::showPageTab(int32_t page)
{
    for (int32_t tab = 0; tab < PageCount; ++tab) {
        if (UIWidgets::PAButton* button = m_tabs[static_cast<size_t>(tab)])
            button->setState(tab == page ? 1 : 0, false);
    }
}

void View_ServiceMeter::scrollToBlock(int32_t page, int32_t tag)
{
    UIWidgets::PABase* base = pageWidget(page);
    UIWidgets::PAWidget* target = base != nullptr ? base->findChildByTag(tag, -1) : nullptr;
    if (target == nullptr)
        return;
    m_scrollArea->stopScrolling(false);
    int32_t offset = target->x();
    // On the x3 page the target goes one block in from the left edge where there is room: a block
    // at x 512 gives the offset 256, one at x 256 gives 0, and one at x 0 stays at 0.
    if (page == PageX3 && offset > kX3Width - 1)
        offset -= kX3Width;
    m_scrollArea->setOffsetValue(offset);
}

// Shows the page that the page parameter names; taps and openings ask for a page by writing that
// parameter. It notes the centre block of the page it leaves, swaps the content of the scroll area
// and scrolls to a target block. A page already shown returns at once, so eventRefresh() can call
// this freely.
int32_t View_ServiceMeter::switchPage()
{
    if (m_scrollArea == nullptr || modelData(SlotPage) == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t page = parameterInt(SlotPage);
    if (page < 0 || page > PageX9)
        return UIWidgets::kResultFailed;
    if (page == m_page)
        return UIWidgets::kResultOk;
    // The centre has to be read while the old page is still the content and m_page still names it.
    // If m_page names no page, there is nothing to remember or hide.
    if (UIWidgets::PABase* shown = pageWidget(m_page)) {
        m_remembered[static_cast<size_t>(m_page)] = centreBlock();
        shown->hide();
    }
    int32_t present = 0;
    for (bool flag : m_present)
        present += flag ? 1 : 0;
    UIWidgets::PABase* next = m_pages[static_cast<size_t>(page)];
    int32_t width = kScreenWidth;
    if (page == PageX1)
        width = kScreenWidth * present - kScreenWidth;
    else if (page == PageX3)
        width = kX3Width * present - kX3Width;
    m_scrollArea->setSnapUnit(page == PageX1 ? kScreenWidth : page == PageX3 ? kX3Width : next->width());
    // The scroll area would orphan the page it shows: it lets go of it first and keeps it.
    m_scrollArea->setContent(nullptr);
    next->resize(width, kBlockHeight);
    m_scrollArea->setContent(next);
    m_scrollArea->setClickable(true);
    if (page == PageX9) {
        m_scrollBar->hide();
    } else {
        m_scrollBar->setBuddy(m_scrollArea);
        m_scrollBar->show();
    }
    next->show();
    m_page = page;
    showPageTab(page);
    // Three sources in order: the block asked for by a tap or an opening, the one remembered for
    // the page, and the middle one. A request counts once, as m_targetBlock is cleared below.
    int32_t target = m_targetBlock;
    if (target == kNoBlock)
        target = m_remembered[static_cast<size_t>(page)];
    if (target == kNoBlock)
        target = kFirstBlockTag + present / 2;
    scrollToBlock(page, target);
    m_targetBlock = kNoBlock;
    if (m_scrollBar->isVisible())
        m_scrollBar->updateKnob();
    return UIWidgets::kResultOk;
}

// Brings the block with the selected channel into view. The x9 page is one screen wide and needs
// no move. The first strip that shows the channel decides, and a channel found on no block leaves
// the scroll position alone.
void View_ServiceMeter::followSelectedChannel()
{
    if (m_page != PageX1 && m_page != PageX3)
        return;
    const ZephraChInfo selected(static_cast<uint32_t>(parameterInt(SlotSelectedChannel)));
    for (int32_t index = 0; index < kBlockCount; ++index) {
        if (block(m_page, index) == nullptr)
            continue;
        for (const Strip& strip : strips(m_page, index)) {
            if (!(ZephraChInfo(strip.kind, strip.index) == selected))
                continue;
            // A scroll still running could move the area away from the offset set below.
            m_scrollArea->stopScrolling(false);
            // On x1, block 3 starts at three screen widths. On x3, blocks 0 and 1 give 0, and
            // block 4 gives 256 * 3 = 768, which leaves one block's width before it.
            if (m_page == PageX1)
                m_scrollArea->setOffsetValue(kScreenWidth * index);
            else
                m_scrollArea->setOffsetValue(index <= 1 ? 0 : kX3Width * (index - 1));
            return;
        }
    }
}

// Takes over the input or output point setting: pointOfSetting() turns it into a meter point, and
// the same number picks the button's text. Without a current page the setting is ignored, so
// eventRefresh() calls this after switchPage().
void View_ServiceMeter::applyMeteringPoint(bool input)
{
    const int32_t value = parameterInt(input ? SlotInputPoint : SlotOutputPoint);
    if (value < 0 || value >= kMenuRows || m_page < 0 || m_page >= PageCount)
        return;
    const int32_t point = ZephraMeterPool::pointOfSetting(!input, value);
    int32_t& stored = input ? m_inputPoint : m_outputPoint;
    if (point == stored)
        return;
    stored = point;
    UIWidgets::PAButton* button = input ? m_inputButton : m_outputButton;
    button->setText(QLatin1String(input ? kInputTexts[value] : kOutputTexts[value]));
    button->update();
    if (UIWidgets::PABase* base = pageWidget(m_page))
        base->update();
}

// Puts a changed colour or name into the channel's record. A new name just waits for the next
// tick, where timerEvent() sees that the look differs.
void View_ServiceMeter::storeChangedLabel(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const bool colour = slot < SlotFirstName;
    // For example, slot SlotFirstName + 3 gives row 3, the name of a mix.
    const int32_t row = static_cast<int32_t>(slot - (colour ? SlotFirstColour : SlotFirstName));
    std::vector<uint32_t> indexes;
    if (modelData == nullptr || row < 0 || row >= kLabelRows || modelData->getIndexes(indexes) < 0 || indexes.empty())
        return;
    ChannelRecord* channel = record(kLabelTable[row].kind, static_cast<int32_t>(indexes.back()));
    if (channel == nullptr)
        return;
    int32_t error = 0;
    const QString text = ZephraGUIUtil::textOfValue(modelData->getValue(0, nullptr, &error));
    if (!colour) {
        channel->look.name = text;
        return;
    }
    (void)ZephraGUIUtil::channelColor(channel->look.colour, text, 0);
    hide();
    show();
}

int32_t View_ServiceMeter::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // A negative result of either call stays negative through the OR below.
    int32_t result = View_AbstractService::modelValueChanged(slot, modelData);
    switch (slot) {
    case SlotPage:
        result |= switchPage();
        break;
    case SlotSelectedChannel:
        followSelectedChannel();
        break;
    case SlotInputPoint:
    case SlotOutputPoint:
        applyMeteringPoint(slot == SlotInputPoint);
        break;
    default:
        if (slot >= SlotFirstColour && slot < SlotFirstName + kLabelRows)
            storeChangedLabel(slot, modelData);
        break;
    }
    return result;
}

// Goes to the page and block that bookmarkProperties() wrote, if they are given. Labels are loaded
// before switchPage(), so the page comes up with its names and faders, and the timer starts last.
int32_t View_ServiceMeter::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractService::eventOpen(rect, properties);
    if (result < 0)
        return result;
    bool converted = false;
    const QVariant tabPage = properties.value(QStringLiteral("_TabPage"));
    const uint32_t page = tabPage.toUInt(&converted);
    if (tabPage.isValid() && converted) {
        // Forgetting the page makes switchPage() do its full work even for the page already shown,
        // instead of returning early.
        m_page = PageNone;
        setParameterValue(KVariant(static_cast<int32_t>(page)), SlotPage);
    }
    const QVariant block = properties.value(QStringLiteral("_Block"));
    const uint32_t tag = block.toUInt(&converted);
    // A bookmark may hold kNoBlock, and the upper bound turns that down.
    if (block.isValid() && converted && tag >= kFirstBlockTag && tag < kNoBlock)
        m_targetBlock = static_cast<int32_t>(tag);
    loadChannelLabels();
    switchPage();
    // A view that is already open keeps its timer: starting a second one would lose the first
    // one's id, and it could not be stopped.
    if (m_timerId == 0)
        m_timerId = UIWidgets::MeterClock::instance().startMeterTimer(this, kRepaintInterval);
    return UIWidgets::kResultOk;
}

int32_t View_ServiceMeter::eventRefresh()
{
    const int32_t result = View_AbstractService::eventRefresh();
    loadChannelLabels();
    switchPage();
    followSelectedChannel();
    applyMeteringPoint(true);
    applyMeteringPoint(false);
    return result;
}

int32_t View_ServiceMeter::eventClose()
{
    if (m_timerId != 0) {
        UIWidgets::MeterClock::instance().stopMeterTimer(m_timerId);
        // Zero lets the next eventOpen() start the timer again and keeps the destructor from
        // stopping it twice.
        m_timerId = 0;
    }
    return View_AbstractService::eventClose();
}

int32_t View_ServiceMeter::title(QString& text) const
{
    static const char* const kTitles[PageCount] = { "METER x1", "METER x3", "METER x9" };
    if (m_page >= 0 && m_page < PageCount)
        text = QLatin1String(kTitles[m_page]);
    return UIWidgets::kResultOk;
}

int32_t View_ServiceMeter::bookmarkProperties(QVariantMap& properties) const
{
    properties.insert(QStringLiteral("_TabPage"), m_page);
    properties.insert(QStringLiteral("_Block"), centreBlock());
    return UIWidgets::kResultOk;
}

int32_t View_ServiceMeter::setDefaultFocus()
{
    if (!isTopView() || m_scrollArea == nullptr)
        return UIWidgets::kResultFailed;
    m_scrollArea->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// The popup is set to the parameter's present value just before it opens, as the setting may have
// changed since the last time.
void View_ServiceMeter::releaseButtonInput(UIWidgets::PAButton*)
{
    if (m_inputPopup == nullptr)
        return;
    (void)m_inputPopup->setCurrentIndex(parameterInt(SlotInputPoint));
    (void)m_inputPopup->popup(true);
}

void View_ServiceMeter::releaseButtonOutput(UIWidgets::PAButton*)
{
    if (m_outputPopup == nullptr)
        return;
    (void)m_outputPopup->setCurrentIndex(parameterInt(SlotOutputPoint));
    (void)m_outputPopup->popup(true);
}

// Only writes the parameter. m_inputPoint and the button's text follow in applyMeteringPoint()
// when the change is reported, the same way as for a change made elsewhere.
void View_ServiceMeter::selectedInput(int32_t selectedIndex)
{
    setParameterValue(KVariant(selectedIndex), SlotInputPoint);
}

void View_ServiceMeter::selectedOutput(int32_t selectedIndex)
{
    setParameterValue(KVariant(selectedIndex), SlotOutputPoint);
}

// A tap on a block goes one step closer: from x9 to x3, and from x3 to x1. On x1 there is no
// closer page, so nothing happens.
void View_ServiceMeter::releaseButtonMeter(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    int32_t page = parameterInt(SlotPage);
    if (page < 0 || page > PageX9)
        page = PageNone;
    if (page != PageX3 && page != PageX9)
        return;
    const int32_t target = page == PageX3 ? PageX1 : PageX3;
    if (m_tabs[static_cast<size_t>(target)] == nullptr)
        return;
    setParameterValue(KVariant(target), SlotPage);
    m_targetBlock = pButton->tag();
}

// A press on the view, the scroll area or its bar moves the focus to the scroll area. The press is
// not swallowed here; the base class decides on it.
bool View_ServiceMeter::eventFilter(QObject* watched, QEvent* event)
{
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && m_scrollArea != nullptr
        && (watched == this || watched == m_scrollArea || watched == m_scrollBar))
        m_scrollArea->setFocus(Qt::OtherFocusReason);
    return View_AbstractService::eventFilter(watched, event);
}

} // namespace ZEPHRA
