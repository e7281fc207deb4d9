/*
 * Drives a channel bar around one stored value, the type number of the open module: presses write
 * it, and the refresh methods read it back to decide which thumbnail blinks and may take focus.
 * Construction stacks the thumbnails by a running y position whose end becomes the content height,
 * and only then scrolls and marks them. Model changes do not refresh the bar by themselves; the
 * surrounding views call updateThumbs or refreshThumbs. The three bar modes share widgets and
 * painting but differ in what a first and a repeated press do.
 */
#include "ZephraGUI/Common/widget_ChBar.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/Common/widget_ChBarThumbs.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_ModuleThumbChNamePlate.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraModuleType.h"
#include "ZephraGUI/ZephraView.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <vector>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    constexpr uint32_t kWriteFlags = 0x26;
    constexpr int kThumbPressDelayMs = 300;
    constexpr int kScrollAnimationMs = 300;
    // Room left below the modules for the name plate.
    constexpr int kPlateRoom = 95;
    constexpr int32_t kEditorApplication = 3;
    const QRect kPlateGeometry(1, 330, 95, 88);
    const char* const kModulePath = "/ConsoleStatus/GUI:0/Module:0";
    const char* const kSelectedChannelPath = "/ConsoleSetup/Common:0/SelectedCH:0";
    const char* const kHomeKeyModePath = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";
    const char* const kBarImage = ":/ChBar/cbr_bg";
    const char* const kSelectedChannelFrame = ":/ChBar/cbr_frame_selch";
    const char* const kBarImages[] = { ":/ChBar/cbr_frame_selected_round", ":/ChBar/cbr_frame_normal_round", kBarImage,
        kSelectedChannelFrame, ":/ChBar/cbr_shade" };
    // The bottom rows of the selected frame drawn on an active overview bar.
    constexpr int kFrameFootRows = 32;
    // Equals kHeight + kFrameFootRows (418 + 32), so the strip ends exactly where the fader page
    // at the bottom begins. Change the three values together.
    constexpr int kFrameFootFromBottom = 450;

    // The thumbnail types for one channel kind, in order from top to bottom. The numbers go to
    // createThumb as types and become the thumbnails' tags, so they must match the module numbers
    // stored in the model.
    struct ModuleList {
        int32_t kind;
        std::vector<int32_t> full;
        std::vector<int32_t> compact;
    };

    // Picks the list by a linear search over the channel kind. The result points into a static
    // table, so it stays valid and must not be freed. Null means the kind has no module
    // thumbnails, and the caller then builds none.
    const std::vector<int32_t>* moduleListFor(int32_t kind, bool compact)
    {
        static const ModuleList lists[] = {
            { ZephraChInfo::kInput, { 0, 3, 6, 7, 18, 9, 10, 12, 16 }, { 9, 10, 12, 16 } },
            { ZephraChInfo::kStereoInput, { 0, 3, 6, 7, 18, 9, 10, 12, 16 }, { 9, 10, 12, 16 } },
            { ZephraChInfo::kFxReturn, { 0, 3, 6, 7, 18, 9, 10, 12, 16 }, { 9, 10, 12, 16 } },
            { ZephraChInfo::kMix, { 2, 3, 4, 7, 18, 12, 15 }, { 2, 12, 25, 15 } },
            { ZephraChInfo::kMatrix, { 2, 3, 23, 7, 18, 23, 15 }, { 2, 24, 15 } },
            { ZephraChInfo::kFxBus, { 2, 8 }, { 2, 8 } },
            { ZephraChInfo::kStereo, { 3, 4, 7, 18, 12, 15 }, { 23, 12, 25, 15 } },
        };
        for (const ModuleList& list : lists) {
            if (list.kind == kind)
                return compact ? &list.compact : &list.full;
        }
        return nullptr;
    }

    // Heights of the input-side modules by module-availability bit.
    struct InputModuleHeight {
        int bit;
        int height;
    };
    // These bits are the types that head the full input list and are left out of the compact one
    // (0, 3, 6, 7 and 18). overviewScrollOffset adds up their heights, so a change to either list
    // or to a thumbnail's height has to be repeated here.
    constexpr InputModuleHeight kInputModuleHeights[]
        = { { 0, 108 }, { 3, 62 }, { 6, 62 }, { 7, 62 }, { 18, 62 } };

    // Besides leaving out the name plate, this keeps setActive from ever making a bar of these
    // kinds active.
    bool hasNoPlate(int32_t kind)
    {
        return kind == ZephraChInfo::kNone || kind == ZephraChInfo::kUnspecified || kind == ZephraChInfo::kRollOut;
    }

    ZephraWidgetRecord baseRecord(const char* name, const QRect& geometry, bool clickable, bool opaque,
        const UIWidgets::PABaseProperty* block)
    {
        return ZephraWidgetRecord { ZephraWidgetFactory::TypeBase, name, 0, geometry.x(), geometry.y(),
            geometry.width(), geometry.height(), nullptr, nullptr, nullptr, static_cast<uint8_t>(clickable ? 1 : 0),
            0, static_cast<uint8_t>(opaque ? 1 : 0), nullptr, nullptr, block, nullptr };
    }

    // Builds a single widget through the table-driven factory. The result can be null after a
    // failed build, so callers test it before use.
    UIWidgets::PAWidget* buildBase(QWidget& parent, const ZephraWidgetRecord& record)
    {
        // The empty second record ends the table; without it the factory would have no mark to
        // stop at.
        const ZephraWidgetRecord table[] = { record, ZephraWidgetRecord {} };
        ZephraWidgetFactory factory;
        UIWidgets::PAWidget* built = nullptr;
        if (factory.buildTable(&parent, table, &built) != kResultOk)
            K_DBGBRK();
        return built;
    }
} // namespace

Widget_ChBar::Widget_ChBar(QWidget* parent, ZephraChInfo channel, BarMode mode)
    : PAWidget(parent)
    , m_channel(channel)
    , m_scrollArea(this)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("Widget_ChBar"));
    resize(kWidth, kHeight);
    // Static because the record keeps only a pointer to this block, which must outlive the
    // constructor call.
    static const UIWidgets::PABaseProperty barBase { KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundColour,
        "darkGreen" };
    m_barBase = buildBase(*this, baseRecord("BarBase", QRect(0, 0, kWidth, kHeight), true, true, &barBase));
    if (m_barBase != nullptr)
        buildThumbnails(*m_barBase);
    // Built after the scroll area and its content, because Qt stacks later siblings on top: the
    // plate and its shade have to cover the thumbnails that scroll beneath them.
    if (!hasNoPlate(m_channel.getKind()))
        buildNamePlate();
    // Slot 0 is what currentModule reads and setCurrentModule writes while overviewMode is 0. It
    // has to be bound before refreshThumbs below asks for the open module.
    setParameterName(QString::fromLatin1(kModulePath), 0, true);
    const MMSFUNC::FieldCollectionForPZ fields;
    // Element 1 of the module pair: the overview's alternate mode. Where the model has no such
    // element the address stays empty, so that mode reads no module and writes nothing, rather
    // than element 0.
    if (m_moduleAddress.setPathInCollection(
            &fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, nullptr, "GUI/Module")
            != 0
        || m_moduleAddress.setIndices(0, 1, 0, 0, 0) != 0)
        m_moduleAddress.clear();
    // The bar's own minimum for now. An owner that lines up several bars can set a larger height
    // later and then call placeFaderThumb, since the fader tile does not follow by itself.
    setContentHeight(naturalContentHeight());
    // Scrolled once the content has its height: before, every offset clamps to 0.
    if (m_mode == Compact) {
        m_scrollArea.stopScrolling(false);
        m_scrollArea.setOffsetValue(kTopMargin);
        m_scrollArea.setScrollLocked(false);
        for (Widget_AbstractModuleThumb* thumb : m_thumbs) {
            thumb->setBlinking(false);
            thumb->dropFocus();
        }
        update();
    }
    // overviewMode is still 0 here, so the first marks come from slot 0.
    refreshThumbs();
    // A later bar finds them registered already (0x80000000), which is what it wants.
    for (const char* path : kBarImages)
        UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(path), true);
}

Widget_ChBar::~Widget_ChBar() = default;

// Stacks the thumbnails by advancing m_nextY and then hands the base to the scroll area.
// Afterwards m_nextY is the height the content needs. In the overview, modules ending at y 500
// give 500 + 95 for the plate, 15 of margin and a 403 high fader tile at 610, so the content is
// 1013 high.
void Widget_ChBar::buildThumbnails(UIWidgets::PAWidget& barBase)
{
    connect(&barBase, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_ChBar::paintBase);
    m_nextY = kTopMargin;
    // Input-side compact bars start without the top margin; the other bars leave 15 pixels above
    // the first thumbnail.
    if (m_mode == Compact && m_channel.isInputSide())
        m_nextY = 0;
    if (const std::vector<int32_t>* list = moduleListFor(m_channel.getKind(), m_mode == Compact)) {
        // A type that yields no thumbnail takes up no height, so the next one moves up into its
        // place.
        for (int32_t type : *list) {
            if (Widget_AbstractModuleThumb* thumb = createThumb(&barBase, type))
                m_nextY += thumb->height();
        }
    }
    // Lets the last module scroll up clear of the name plate, which covers the bottom of the bar.
    m_nextY += kPlateRoom;
    const int32_t kind = m_channel.getKind();
    // The kinds are tested as a numeric range, so the order of the ZephraChInfo kinds matters
    // here: a kind inserted between kInput and kFxBus gets a fader tile unless it is excluded like
    // kDAW.
    if (m_mode == Overview && kind >= ZephraChInfo::kInput && kind <= ZephraChInfo::kFxBus
        && kind != ZephraChInfo::kDAW) {
        m_nextY += kTopMargin;
        if (Widget_AbstractModuleThumb* fader = createThumb(&barBase, ModuleFader))
            m_nextY += fader->height();
    }
    m_scrollArea.setGeometry(0, 0, width(), height());
    m_scrollArea.setOrientation(UIWidgets::PAScrollArea::kVertical);
    m_scrollArea.setContent(&barBase);
    m_scrollArea.setAnimationDuration(kScrollAnimationMs);
    m_scrollArea.setEasingCurve(QEasingCurve::OutSine);
    connect(&m_scrollArea, &UIWidgets::PAScrollArea::offsetChanged, this, &Widget_ChBar::offsetChanged);
    // A second, private listener to the same signal: the first connection only passes it on to the
    // bar's owner, this one repaints the plate.
    connect(&m_scrollArea, &UIWidgets::PAScrollArea::offsetChanged, this, &Widget_ChBar::offsetChangedLocal);
    connect(&m_scrollArea, &UIWidgets::PAScrollArea::animationFinished, this, &Widget_ChBar::scrollAnimationFinished);
}

// Places the plate and the shade above it as fixed children of the bar, outside the scrolled
// content. The numbers interlock: the thumbnail window ends at 320, the shade fills 320 to 330 and
// the plate 330 to 418, which is kHeight.
void Widget_ChBar::buildNamePlate()
{
    auto* plateThumb = new Widget_ModuleThumbChNamePlate(this);
    plateThumb->setGeometry(kPlateGeometry);
    plateThumb->setClickable(true);
    plateThumb->setButtonMode(2);
    plateThumb->setThumbChInfo(m_channel);
    // The plate gets a tag like any other thumbnail but is not added to m_thumbs. Code that has to
    // reach it must go through thumbsBelow.
    plateThumb->setTag(ModuleChNamePlate);
    if (m_mode == Overview)
        plateThumb->setHoldTime(kThumbPressDelayMs);
    connect(plateThumb, &UIWidgets::PAButton::pressed, this, &Widget_ChBar::pressedThumb);
    // Keeps the plate inside the thumbnail, not the thumbnail itself; corner masks and repaints go
    // to this inner widget.
    m_namePlate = plateThumb->plate();
    static const UIWidgets::PABaseProperty shade { KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundNinePatch,
        ":/ChBar/cbr_shade" };
    if (UIWidgets::PAWidget* built = buildBase(*this, baseRecord("Shade", QRect(1, 320, 95, 10), false, false, &shade))) {
        built->setDebuggable(false);
        // Drawn over the lowest thumbnail's lower edge: a click there belongs to the thumbnail.
        built->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Places the thumbnail at m_nextY but leaves advancing that position to the caller. Returns null
// when no thumbnail exists for the type and channel.
Widget_AbstractModuleThumb* Widget_ChBar::createThumb(QWidget* parent, int32_t type)
{
    Widget_AbstractModuleThumb* thumb = ChBarThumbs::create(parent, type, m_channel);
    if (thumb == nullptr)
        return nullptr;
    thumb->move(0, m_nextY);
    thumb->setHoldTime(kThumbPressDelayMs);
    thumb->setTag(type);
    // Types outside this range get no channel and no press or focus handling; they are only
    // stacked and painted.
    if (type >= 0 && type <= ModuleDcaMemberList) {
        thumb->setThumbChInfo(m_channel);
        connect(thumb, &UIWidgets::PAButton::pressed, this, &Widget_ChBar::pressedThumb);
        connect(thumb, &Widget_AbstractModuleThumb::refreshFocus, this, &Widget_ChBar::refreshFocus);
    }
    // Connected for every thumbnail, since each one has the bar paint its part of the shared
    // background.
    connect(thumb, &Widget_AbstractModuleThumb::paintBackground, this, &Widget_ChBar::paintThumbBackground);
    m_thumbs.append(thumb);
    return thumb;
}

int32_t Widget_ChBar::contentHeight() const
{
    return m_barBase != nullptr ? m_barBase->height() : 0;
}

// Never less than the visible height, so a bar with few modules still fills its window and has
// nothing to scroll.
int32_t Widget_ChBar::naturalContentHeight() const
{
    return std::max(m_nextY, kHeight);
}

int32_t Widget_ChBar::setContentHeight(int32_t height)
{
    if (m_barBase == nullptr)
        return kResultFailed;
    m_barBase->resize(m_barBase->width(), height);
    return kResultOk;
}

// The offset at which the fader page fills the bar: 403 + 15 is the full height of 418, so content
// 1013 high gives 595. The other modes have no fader page and return 0.
int32_t Widget_ChBar::scrollRange() const
{
    return m_mode == Overview ? contentHeight() - kFaderHeight - kTopMargin : 0;
}

Widget_AbstractModuleThumb* Widget_ChBar::faderThumb() const
{
    for (Widget_AbstractModuleThumb* thumb : m_thumbs) {
        if (thumb->tag() == ModuleFader)
            return thumb;
    }
    return nullptr;
}

// Pins the fader tile to the bottom of the content. Needed after each setContentHeight: if the
// content grows from 1013 to 1100, the tile has to move from 610 to 697 to stay aligned with the
// page that paintBase draws there.
int32_t Widget_ChBar::placeFaderThumb()
{
    Widget_AbstractModuleThumb* fader = faderThumb();
    if (m_mode != Overview || fader == nullptr)
        return kResultFailed;
    fader->move(0, contentHeight() - kFaderHeight);
    return kResultOk;
}

// Shifts the direct child widgets to the right of an inset and widens the bar by it. An inset of
// 10 makes the bar 107 wide, with the scroll area at 10 and the plate and shade at 11.
int32_t Widget_ChBar::setLeftInset(int32_t x)
{
    if (x == m_leftInset)
        return kResultOk;
    m_leftInset = x;
    resize(x + kWidth, height());
    for (QObject* child : children()) {
        auto* widget = qobject_cast<UIWidgets::PAWidget*>(child);
        if (widget == nullptr)
            continue;
        // These two sit one pixel in from the bar's edge, as in their original geometry. They are
        // recognised by object name, so renaming either would lose that pixel.
        const bool besideContent
            = widget->objectName() == QLatin1String("Shade") || widget->objectName() == QLatin1String("ChNamePlate");
        widget->move(x + (besideContent ? 1 : 0), widget->y());
    }
    update();
    return kResultOk;
}

int32_t Widget_ChBar::setBarWidth(int32_t width)
{
    if (width == m_extraWidth)
        return kResultOk;
    m_extraWidth = width;
    resize(width + kWidth, height());
    update();
    return kResultOk;
}

// The bits are 1 top left, 2 top right, 4 bottom left and 8 bottom right, as paintCorners reads
// them. The plate ends the bar, so it receives only the bottom bits.
int32_t Widget_ChBar::setCornerFlags(int32_t flags)
{
    m_cornerFlags = flags;
    if (m_namePlate != nullptr) {
        if (flags == 0)
            m_namePlate->setCornerMask(0);
        if ((flags & 0x5) != 0)
            m_namePlate->setCornerMask(4);
        if ((flags & 0xA) != 0)
            m_namePlate->setCornerMask(8);
    }
    if (!m_thumbs.isEmpty()) {
        // Folds each side into one top corner: 0x5 (both left corners) becomes 1, 0xA (both right)
        // becomes 2, and 0xF becomes 3. Only the first thumbnail and the fader tile get them,
        // because each of these stands at the top of a page.
        const int32_t thumbFlags = ((flags & 0xA) != 0 ? 2 : 0) | ((flags & 0x5) != 0 ? 1 : 0);
        m_thumbs.front()->setFrameCorners(thumbFlags);
        if (Widget_AbstractModuleThumb* fader = faderThumb())
            fader->setFrameCorners(thumbFlags);
    }
    update();
    return kResultOk;
}

// The scroll area covers the whole bar, so both have to change together for presses to be accepted
// or ignored.
void Widget_ChBar::setBarClickable(bool on)
{
    setClickable(on);
    m_scrollArea.setClickable(on);
}

void Widget_ChBar::setOffsetValue(int32_t value, bool isAnimated)
{
    // A scroll still under way is stopped first, so that it cannot carry on past the new offset.
    m_scrollArea.stopScrolling(false);
    if (isAnimated)
        m_scrollArea.setOffsetValueWithAnimated(value, -1);
    else
        m_scrollArea.setOffsetValue(value);
}

void Widget_ChBar::setOffsetValue(int32_t value)
{
    setOffsetValue(value, false);
}

// Finds the offset that brings the blinking thumbnail into view. INT_MAX means there is nothing to
// scroll: no thumbnail blinks, or the blinking one is already wholly inside the window. Callers
// must test for it before using the value as an offset.
int32_t Widget_ChBar::offsetToShowSelection() const
{
    const QRect window(0, m_scrollArea.offsetValue(), m_scrollArea.width(), kThumbWindow);
    for (const Widget_AbstractModuleThumb* thumb : m_thumbs) {
        if (!thumb->isBlinking() || window.contains(thumb->geometry()))
            continue;
        // The first thumbnail scrolls to 0 so that the margin above it shows as well.
        const int32_t y = thumb->y() == kTopMargin ? 0 : thumb->y();
        // Stops at the end of the content: with content 600 high in a 418 high area, a thumbnail
        // at y 300 gives 182.
        return std::min(y, contentHeight() - m_scrollArea.height());
    }
    return INT_MAX;
}

// Translates this bar's position into one for a bar with the full module list. A compact input bar
// lacks the leading input modules, so their heights are added to the top margin; with all five
// present that is 15 + 108 + 4 * 62 = 371.
int32_t Widget_ChBar::overviewScrollOffset() const
{
    if (m_mode != Compact)
        return m_scrollArea.offsetValue();
    if (m_channel.getKind() == ZephraChInfo::kFxReturn)
        return kTopMargin;
    // An invalid channel counts as having no mask. That case, and a mask without bit 0, fall back
    // to the bar's own offset.
    const int32_t mask = m_channel.isValid() ? m_channel.getModuleMask() : -1;
    if (mask == -1 || (mask & 1) == 0)
        return m_scrollArea.offsetValue();
    int32_t offset = kTopMargin;
    for (const InputModuleHeight& module : kInputModuleHeights) {
        if ((static_cast<uint32_t>(mask) & (1U << module.bit)) != 0)
            offset += module.height;
    }
    return offset;
}

void Widget_ChBar::offsetChangedLocal()
{
    // The plate draws over the scrolled content.
    if (m_namePlate != nullptr)
        m_namePlate->update();
}

void Widget_ChBar::scrollAnimationFinished()
{
    emit animationFinished(*this);
}

// Reads the open module from the element that belongs to the current overview mode. INT_MAX stands
// for a failed read or a number out of range, and matches no thumbnail's tag.
int32_t Widget_ChBar::currentModule() const
{
    uint32_t value = 0;
    if (overviewMode != 0) {
        int32_t result = 0;
        value = static_cast<uint32_t>(m_moduleAddress.value(&result).getInteger());
        if (result != 0)
            return INT_MAX;
    } else {
        value = static_cast<uint32_t>(parameterInt(0));
    }
    // The unsigned comparison also rejects negative model values, which turn into very large
    // numbers.
    return value >= ModuleDcaMemberList ? INT_MAX : static_cast<int32_t>(value);
}

// Writes to the same element that currentModule reads, so overviewMode must be right before a
// press is handled. Negative types and those from ModuleDcaMemberList upwards are refused without
// touching the model.
int32_t Widget_ChBar::setCurrentModule(int32_t type)
{
    if (static_cast<uint32_t>(type) >= ModuleDcaMemberList)
        return kResultFailed;
    const KVariant value(static_cast<uint32_t>(type));
    if (overviewMode != 0)
        return m_moduleAddress.setValue(value, kWriteFlags) == 0 ? kResultOk : kResultFailed;
    ModelFramework::IModelData* data = modelData(0);
    if (data == nullptr)
        return kResultFailed;
    return data->setValue(value, kWriteFlags) < 0 ? kResultFailed : kResultOk;
}

// Only kinds with a plate can become active. A monitor bar keeps its m_active unchanged and merely
// has its marks cleared.
int32_t Widget_ChBar::setActive(bool on)
{
    const int32_t kind = m_channel.getKind();
    const bool monitor = kind == ZephraChInfo::kMonitor;
    const bool effective = on && !hasNoPlate(kind) && !monitor;
    // Skips only the step from inactive to inactive. Activating an active bar goes through again,
    // because the open module may have changed and the marks must follow it.
    if (!effective && effective == (m_active != 0) && !monitor)
        return kResultOk;
    if (!monitor)
        m_active = effective ? 1 : 0;
    updateThumbs(effective);
    // Leaves the bar shown even if it was hidden before the call.
    hide();
    show();
    return kResultOk;
}

// Searches all descendants, so unlike m_thumbs it includes the name plate's thumbnail and any
// nested inside other widgets.
QList<Widget_AbstractModuleThumb*> Widget_ChBar::thumbsBelow() const
{
    return findChildren<Widget_AbstractModuleThumb*>();
}

// Recomputes the thumbnails and moves the mark to the open module, or clears all marks when mark
// is false. In the overview it only sets the blinking; focus is handed out by applyFocus.
int32_t Widget_ChBar::updateThumbs(bool mark)
{
    int32_t target = currentModule();
    // Something has to carry the mark even if no module matches. In normal mode the plate stands
    // in for the fader and for an unreadable value; in the alternate mode anything but the plate
    // falls to the fader tile.
    if (overviewMode == 0) {
        if (target == ModuleFader || target >= ModuleDcaMemberList)
            target = ModuleChNamePlate;
    } else if (target != ModuleChNamePlate) {
        target = ModuleFader;
    }
    for (Widget_AbstractModuleThumb* thumb : thumbsBelow()) {
        thumb->recompute();
        thumb->invalidate();
        const bool blink = mark && thumb->tag() == target;
        thumb->setBlinking(blink);
        if (!blink) {
            thumb->dropFocus();
        } else if (m_mode == Compact) {
            // Without the check on the top view, a bar in a covered view would pull keyboard focus
            // away from the view in front.
            if (thumb->acceptsFocus() && isSelChViewOnTop())
                thumb->takeFocus();
        } else if (m_mode == Navigation && thumb->objectName() == QLatin1String("ChNamePlate")) {
            // In navigation bars a blinking plate opens on the next press, so it is marked only by
            // a press and not by a refresh.
            thumb->setBlinking(false);
            thumb->dropFocus();
        }
    }
    return kResultOk;
}

int32_t Widget_ChBar::refreshThumbs()
{
    const int32_t target = currentModule();
    for (Widget_AbstractModuleThumb* thumb : thumbsBelow()) {
        // The fader tile keeps the state that updateThumbs gave it.
        if (thumb->tag() == ModuleFader)
            continue;
        thumb->recompute();
        thumb->invalidate();
        const bool blink = thumb->tag() == target && (m_mode != Overview || m_active != 0);
        thumb->setBlinking(blink);
        if (!blink)
            thumb->dropFocus();
        else if (m_mode == Compact && thumb->acceptsFocus() && isSelChViewOnTop())
            thumb->takeFocus();
    }
    return kResultOk;
}

int32_t Widget_ChBar::refreshIfCompact()
{
    return m_mode == Compact ? refreshThumbs() : kResultOk;
}

// False when the GUI system, the holder or the view instance is absent, so compact thumbnails then
// blink without taking focus.
bool Widget_ChBar::isSelChViewOnTop() const
{
    if (m_mode != Compact)
        return false;
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    UIWidgets::ViewHolder* holder
        = guiSystem != nullptr ? guiSystem->holder(QStringLiteral("View_SelChView")) : nullptr;
    const auto* view = holder != nullptr ? qobject_cast<ZephraView*>(holder->instance()) : nullptr;
    return view != nullptr && view->isTopView();
}

// Marks a given type without reading the model. The thumbnail blinks whatever the focus id is, but
// takes focus only if the id is this bar's own; the rest lose theirs.
int32_t Widget_ChBar::markModule(int32_t type, uint8_t focus, bool on)
{
    for (Widget_AbstractModuleThumb* thumb : thumbsBelow()) {
        const bool blink = on && thumb->tag() == type;
        thumb->setBlinking(blink);
        if (focus == focusId && blink && thumb->acceptsFocus())
            thumb->takeFocus();
        else
            thumb->dropFocus();
    }
    return kResultOk;
}

// Gives focus to the blinking thumbnail if the strip index is this bar's; index 2, for instance,
// corresponds to focus id 'c'. An index of -1 skips that comparison. The result is ok only if a
// thumbnail really took focus, so a failure can simply mean that the focus belongs to another bar.
int32_t Widget_ChBar::applyFocus(int32_t stripIndex)
{
    if (m_mode != Overview)
        return kResultFailed;
    const auto expected = static_cast<uint8_t>(ZephraChStripCollection::makeStripFocusId(stripIndex));
    bool tookFocus = false;
    for (Widget_AbstractModuleThumb* thumb : thumbsBelow()) {
        if (!thumb->isBlinking() || (stripIndex != -1 && expected != focusId)) {
            thumb->dropFocus();
        } else if (thumb->acceptsFocus()) {
            thumb->takeFocus();
            tookFocus = true;
        } else {
            thumb->dropFocus();
        }
    }
    return tookFocus ? kResultOk : kResultFailed;
}

// A thumbnail reports a focus id, which is turned back into a strip index for applyFocus. Bars
// with a different id drop their focus.
void Widget_ChBar::refreshFocus(uint8_t factor)
{
    applyFocus(ZephraChStripCollection::stripIndexFromFocusId(static_cast<char>(factor)));
}

// Clears only the thumbnails in m_thumbs; the name plate keeps its mark.
int32_t Widget_ChBar::resetThumbs()
{
    for (Widget_AbstractModuleThumb* thumb : m_thumbs) {
        thumb->setBlinking(false);
        thumb->dropFocus();
    }
    update();
    return kResultOk;
}

int32_t Widget_ChBar::updateMeters()
{
    for (Widget_AbstractModuleThumb* thumb : m_thumbs)
        thumb->updateOverlay();
    return kResultOk;
}

// A press counts as the first until the thumbnail is marked and, where it can take focus, also has
// it. A blinking thumbnail that lost focus therefore needs one more press before it opens.
bool Widget_ChBar::isFirstPress(Widget_AbstractModuleThumb& thumb)
{
    return !thumb.isBlinking() || (thumb.acceptsFocus() && !thumb.hasThumbFocus());
}

void Widget_ChBar::writeSelectedChannel()
{
    ModelFramework::TempModelData selected;
    // Unbound: the rest of the press still runs.
    if (bindTempModelData(selected, QString::fromLatin1(kSelectedChannelPath)) != kResultOk || selected.get() == nullptr)
        return;
    selected.setValue(KVariant(m_channel.toId()), kWriteFlags);
}

// In general the first press selects and the next one opens; each mode varies this. The state is
// sampled before anything is changed, because marking the thumbnail would turn a first press into
// a repeated one.
void Widget_ChBar::pressedThumb(UIWidgets::PAButton* pButton)
{
    auto* thumb = qobject_cast<Widget_AbstractModuleThumb*>(pButton);
    if (thumb == nullptr)
        return;
    const bool isPlate = qobject_cast<Widget_ModuleThumbChNamePlate*>(thumb) != nullptr;
    const bool first = isFirstPress(*thumb);
    switch (m_mode) {
    case Navigation:
        // Navigation tests the blinking alone and ignores focus. Pressing the marked module leads
        // to the home view, while pressing the marked plate opens its own module.
        if (thumb->isBlinking()) {
            if (isPlate)
                thumb->openModule();
            else
                openHomeView();
            return;
        }
        // The auto mixer opens without being recorded as the open module, so the previous one
        // stays stored.
        if (thumb->tag() != ModuleAutoMixer)
            setCurrentModule(thumb->tag());
        if (thumb->objectName() == QLatin1String("ChNamePlate")) {
            thumb->setBlinking(true);
            thumb->takeFocus();
        } else {
            thumb->openModule();
        }
        return;
    case Compact:
        if (!first) {
            thumb->openModule();
            return;
        }
        // Marked at once here, without waiting for a refresh. The repeated press then finds it
        // blinking and opens the module.
        thumb->setBlinking(true);
        if (thumb->acceptsFocus() && !thumb->hasThumbFocus())
            thumb->takeFocus();
        setCurrentModule(thumb->tag());
        return;
    case Overview:
        if (first) {
            // In the alternate mode a monitor bar does not change the selected channel; the module
            // is still written and announced.
            if (overviewMode == 0 || m_channel.getKind() != ZephraChInfo::kMonitor)
                writeSelectedChannel();
            setCurrentModule(thumb->tag());
            // Comes after both writes: the notification is sent synchronously, so the overview
            // handles it once they have been made. The mark is not set here.
            notifyChangedFocus(thumb->tag());
            return;
        }
        // In the alternate mode only the plate opens on a repeated press; the other thumbnails
        // just report the strip.
        if (overviewMode == 0 || thumb->tag() == ModuleChNamePlate)
            thumb->openModule();
        notifyChangedSelectedStrip();
        return;
    }
}

int32_t Widget_ChBar::notifyOverview(const QVariantMap& notification)
{
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    if (guiSystem == nullptr)
        return kResultFailed;
    return guiSystem->notifyView(notification, QStringLiteral("LayerMain"), QStringLiteral("View_Overview"), false);
}

int32_t Widget_ChBar::notifyChangedFocus(int32_t type)
{
    return notifyOverview({
        { QStringLiteral("_NotificationType"), QStringLiteral("_ChangedFocus") },
        { QStringLiteral("_ModuleType"), QVariant::fromValue(static_cast<ModuleType>(type)) },
        { QStringLiteral("_ChInfo"), QVariant::fromValue(m_channel) },
        { QStringLiteral("_Factor"), static_cast<uint32_t>(focusId) },
    });
}

int32_t Widget_ChBar::notifyChangedSelectedStrip()
{
    return notifyOverview({
        { QStringLiteral("_NotificationType"), QStringLiteral("_ChangedSelectedStrip") },
        { QStringLiteral("_Factor"), static_cast<uint32_t>(focusId) },
    });
}

// Opens the view chosen by the home key setting, passing this channel and a matching scroll
// offset. Modes 0 to 2 lead to the overview, 3 to the selected-channel view, and 4 to 6 to the
// view named by the console's GUI system.
int32_t Widget_ChBar::openHomeView()
{
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    if (guiSystem == nullptr)
        return kResultFailed;
    uint32_t mode = 0;
    ModelFramework::TempModelData homeKey;
    if (bindTempModelData(homeKey, QString::fromLatin1(kHomeKeyModePath)) == kResultOk && homeKey.get() != nullptr) {
        int32_t error = 0;
        mode = static_cast<uint32_t>(homeKey.getValue(0, nullptr, &error).getInteger());
    }
    // An unbound setting leaves mode 0, and values above 6, including negative ones seen as
    // unsigned, also end at the overview.
    if (mode > 6)
        mode = 0;
    // The editor keeps only modes 3 and 4, so a stored 5 opens the overview there but the
    // console's named view elsewhere.
    if (mode != 3 && mode != 4 && ZephraProductInfo::getInstance().getApplicationType() == kEditorApplication)
        mode = 0;
    QString viewName = QStringLiteral("View_Overview");
    if (mode == 3) {
        viewName = QStringLiteral("View_SelChView");
    } else if (mode >= 4) {
        const auto* console = dynamic_cast<ZephraGUISystem*>(guiSystem);
        viewName = console != nullptr ? console->homeViewName() : QString();
    }
    // Reached when the GUI system is not a ZephraGUISystem or has no home view name to give.
    if (viewName.isEmpty())
        return kResultFailed;
    const QVariantMap properties {
        { QStringLiteral("_ScrollVertical"), overviewScrollOffset() },
        { QStringLiteral("_ChInfo"), QVariant::fromValue(m_channel) },
    };
    return guiSystem->openView(viewName, properties, true);
}

bool Widget_ChBar::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (parameter.contains(QLatin1String("#SEL_CH"))) {
        parameter.replace(
            QLatin1String("#SEL_CH"), QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress)));
    }
    // Below the bar the alias is the bar's channel: no ancestor is asked.
    return true;
}

int32_t Widget_ChBar::modelValueChanged(uint32_t, ModelFramework::IModelData*)
{
    // The views tell the bar when to refresh.
    return kResultOk;
}

// Fills the whole bar, including any inset or extra width that the children leave uncovered.
void Widget_ChBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

// y may be negative: a thumbnail then shows the part of the image that lies behind it. The
// selection frame goes on top of the image only while the bar is active.
void Widget_ChBar::paintBarImage(int y, QPainter& painter)
{
    const UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    painter.drawPixmap(0, y, cache.pixmap(QString::fromLatin1(kBarImage)));
    if (m_active != 0)
        painter.drawPixmap(0, y, cache.pixmap(QString::fromLatin1(kSelectedChannelFrame)));
}

void Widget_ChBar::paintBase(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    // The consumed flag stays set: the base's own background is never painted.
    QPainter painter(&widget);
    paintBarImage(m_mode == Compact && m_channel.isInputSide() ? kTopMargin : 0, painter);
    if (m_mode == Overview) {
        // A second copy of the bar forms the fader page. Content 1013 high puts it at 595, which
        // is 15 above the fader tile at 610.
        paintBarImage(contentHeight() - kFaderHeight - kTopMargin, painter);
        if (m_active != 0) {
            const QPixmap frame = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(kSelectedChannelFrame));
            // Closes the modules page with the frame's lower edge: at a height of 1013 the 32 rows
            // cover 563 to 595, ending where the fader page starts.
            painter.drawPixmap(QPoint(0, painter.viewport().height() - kFrameFootFromBottom), frame,
                QRect(0, frame.height() - kFrameFootRows, frame.width(), kFrameFootRows));
        }
    }
    paintCorners(painter, kTopMargin, m_cornerFlags);
}

// Shifts the bar image up by the thumbnail's own position, so the piece it paints joins up with
// its surroundings; one at y 123 in an overview bar draws the image at -123. The fader tile uses
// -15 because its page starts 15 above it. The line along the bottom row separates it from the
// next thumbnail.
void Widget_ChBar::paintThumbBackground(Widget_AbstractModuleThumb& widget, QPainter& painter)
{
    int y = widget.tag() == ModuleFader ? -kTopMargin : -widget.y();
    if (m_mode == Compact && m_channel.isInputSide())
        y -= kTopMargin;
    paintBarImage(y, painter);
    painter.setPen(QColor(QStringLiteral("#5e5e5e")));
    painter.drawLine(11, widget.height() - 1, 86, widget.height() - 1);
    if (widget.frameCorners() != 0)
        paintCorners(painter, 0, widget.frameCorners());
}

// Cuts the round frame into four quarters and draws those whose flag bits are set. Zero flags
// count as success; a frame image that cannot be found is a failure.
int32_t Widget_ChBar::paintCorners(QPainter& painter, int y, int32_t flags)
{
    if (flags == 0)
        return kResultOk;
    const QPixmap frame = UIWidgets::ResourceCache::instance().pixmap(
        m_active != 0 ? QStringLiteral(":/ChBar/cbr_frame_selected_round") : QStringLiteral(":/ChBar/cbr_frame_normal_round"));
    if (frame.isNull())
        return kResultFailed;
    const int halfWidth = frame.width() / 2;
    const int halfHeight = frame.height() / 2;
    // The right and bottom parts take the remainder, so an odd size loses no pixel: a width of 95
    // splits into 47 and 48.
    const int rightWidth = frame.width() - halfWidth;
    const int bottomHeight = frame.height() - halfHeight;
    const int viewportHeight = painter.viewport().height();
    const struct {
        int32_t bit;
        QRect source;
        QPoint at;
    } parts[] = {
        { 1, { 0, 0, halfWidth, halfHeight }, { 0, y } },
        { 2, { halfWidth, 0, rightWidth, halfHeight }, { halfWidth + 2, y } },
        { 4, { 0, halfHeight, halfWidth, bottomHeight }, { 0, viewportHeight - bottomHeight } },
        { 8, { halfWidth, halfHeight, rightWidth, bottomHeight }, { halfWidth + 2, viewportHeight - bottomHeight } },
    };
    for (const auto& part : parts) {
        if ((flags & part.bit) == 0)
            continue;
        // The module page and the fader page below it each get their own corners.
        if (m_mode == Overview)
            painter.drawPixmap(part.at - QPoint(0, kHeight) + (part.bit <= 2 ? QPoint(0, viewportHeight) : QPoint()),
                frame, part.source);
        painter.drawPixmap(part.at, frame, part.source);
    }
    return kResultOk;
}

} // namespace ZEPHRA
