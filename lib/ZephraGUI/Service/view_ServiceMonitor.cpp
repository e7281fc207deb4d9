/*
 * Runs a service screen with two pages, cue/monitor and oscillator, of which one shows at a time.
 * The constructor builds both from a widget table, adds value labels, popups and the channel grid,
 * and binds the numbered slots to parameters. From then on parameter changes arrive in
 * modelValueChanged(), which passes them to the update functions; these read the slots again and
 * set texts, visibility and focus. User input goes the other way, by writing a parameter or
 * opening a keyboard view. Menu, title and default focus depend on m_page, so updatePage() has to
 * run before they are refreshed.
 */
#include "ZephraGUI/Service/view_ServiceMonitor.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Service/util_ChNamePlates.h"
#include "ZephraGUI/Service/view_ServiceMonitorLayout.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "expression/DelayTimeFeetExpression.h"
#include "expression/DelayTimeFrameExpression.h"
#include "expression/DelayTimeMeterExpression.h"
#include "expression/DelayTimeSampleExpression.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>
#include <QPainter>

namespace ZEPHRA {

using namespace ServiceMonitorLayout;

namespace {
    constexpr int32_t kPopupWidth = 200;
    constexpr int32_t kPopupFont = 13;
    constexpr int32_t kPlateWidth = 78;
    constexpr int32_t kPlateHeight = 53;
    // Stride and step are the plate size plus a gap of 3 pixels: 78 + 3 = 81 across and 53 + 3 =
    // 56 down. They have to change together with the plate size.
    constexpr int32_t kPlateStride = 81;
    constexpr int32_t kGridStep = 56;
    constexpr int32_t kGridColumns = 8;
    // Marks a gap in gridTable(). buildGrid() skips it before a channel is made, so it must differ
    // from the kinds of the real runs.
    constexpr int32_t kEmptyCell = 17;
    constexpr int32_t kDelayRight = 6;
    constexpr int32_t kClearAllRight = 9;
    constexpr int32_t kPageCount = 2;

    // Indexed by the Slot enum of the header, whose values start at 1, so entry 0 is a filler. A
    // new slot needs its path at the matching position.
    const char* const kSlotNames[] = { nullptr, "/ConsoleStatus/GUI:0/View_ServiceMonitor:0/Tab:0/Page:0",
        "/Setup/Cue:0/Input:0/Point:0", "/Setup/Cue:0/Output:0/Point:0", "/Setup/Oscillator:0/Mode:0",
        "/StaticSetup/UserAccount/CurrentUserIndex", "/ConsoleSetup/Preference:0/Delay:0/Scale:0",
        "/ConsoleSetup/Preference:0/Delay:0/Frame:0", "/Mixing/Mix/Signal/Relation", "/Mixing/Matrix/Signal/Relation",
        "/Setup/WordClock:0/Source:0" };

    // The position in the cue tables is the parameter's value: 0 is the first text, 1 the second.
    const char* const kCueInputTexts[] = { "PFL", "POST PAN" };
    const char* const kCueOutputTexts[] = { "PFL", "AFL" };
    // The mode parameter holds a string, not an index. kModeValues has what is stored and
    // kModeTexts what is shown, matched by row, and updateModeDisplay() also relies on row 0 being
    // sine and row 2 burst.
    const char* const kModeValues[] = { "SINE 1CH", "PINK", "BURST" };
    const char* const kModeTexts[] = { "SINE WAVE", "PINK NOISE", "BURST NOISE" };
    constexpr int32_t kCuePoints = 2;
    constexpr int32_t kModes = 3;

    // The delay in the preferred unit: text, the upper label's expression, whether it shows.
    struct DelayScale {
        const char* unit;
        const Expression::IExpression* expression;
        bool shown;
    };
    // Maps the scale parameter to its table row, or to null when the value lies outside 0 to 4.
    // Scale 1 gives "feet"; scale 2 gives the "ms" row, which has no expression and hides the
    // upper label.
    const DelayScale* delayScale(int32_t scale)
    {
        // Static, because the rows keep pointers to these objects and the labels are given the
        // same pointers, which must stay valid after the call returns.
        static const Expression::DelayTimeMeterExpression meters;
        static const Expression::DelayTimeFeetExpression feet;
        static const Expression::DelayTimeFrameExpression frames;
        static const Expression::DelayTimeSampleExpression samples;
        static const DelayScale kScales[] = { { "meter", &meters, true }, { "feet", &feet, true },
            { "ms", nullptr, false }, { "frame", &frames, true }, { "sample", &samples, true } };
        return scale >= 0 && scale < static_cast<int32_t>(sizeof kScales / sizeof kScales[0]) ? &kScales[scale]
                                                                                              : nullptr;
    }

    // The four source pairs: the two single buttons and the pair button, and the pair's first
    // channel.
    const struct {
        int32_t first;
        int32_t second;
        int32_t pair;
        // Kind and number form the channel whose link state is queried. Buttons 110 and 111, for
        // example, give way to 115 when kind 9, number 2 is linked.
        int32_t kind;
        int32_t number;
    } kPairs[] = { { 108, 109, 114, 9, 0 }, { 110, 111, 115, 9, 2 }, { 112, 113, 116, 9, 4 }, { 117, 118, 119, 14, 0 } };

    // A stretch of neighbouring cells: count channels of one kind, numbered from first. For
    // kEmptyCell only the count matters.
    struct GridRun {
        int32_t kind;
        int32_t first;
        int32_t count;
    };
    // The oscillator's channels, eight to a row; kind 17 keeps empty cells.
    std::vector<GridRun> gridTable(int32_t mixerType)
    {
        // The counts add up to 40 cells, five full rows. The gaps fill up the fourth row (2 + 4 +
        // 2) and the sixth-to-last cells of the layout, so that the next kinds start on a new row.
        if (mixerType == 5 || mixerType == 6 || mixerType == 0)
            return { { 3, 0, 16 }, { 5, 0, 2 }, { 6, 0, 4 }, { kEmptyCell, 0, 2 }, { 9, 0, 6 }, { 13, 0, 2 },
                { 14, 0, 2 }, { 15, 0, 2 }, { kEmptyCell, 0, 4 } };
        // The counts add up to 24 cells, three full rows. Kind 10 is split into numbers 0 to 7,
        // which fill the second row, and 8 to 11, which open the third.
        return { { 9, 0, 8 }, { 10, 0, 8 }, { 10, 8, 4 }, { 13, 0, 2 }, { 12, 0, 1 }, { kEmptyCell, 0, 1 } };
    }

    // One menu per page, each closed by an End record. Clear All has to stay at index 2, since
    // updateClearAllEnabled() finds it through kClearAllItem. Its slot is named by a string that
    // the compiler does not check.
    const ZephraContextMenuRecord kPageMenus[kPageCount][6] = {
        { { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr } },
        { { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::Item, "Clear All", 1, 1, ":/Common/ContextMenu/icon_clearall",
                SLOT(menuClearAll()) },
            { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
            { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr } },
    };

    // Gives the path bound to the widget's slot 0, or an empty string while no model data is
    // attached there.
    QString parameterPath(UIWidgets::PAWidget& widget)
    {
        return widget.modelData(0) != nullptr ? widget.parameterName(0) : QString();
    }
} // namespace

View_ServiceMonitor::View_ServiceMonitor(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractService(viewInfo, parent)
{
    // Prepares the link lookup on which updatePairs() relies for its isLinked() calls.
    m_link.initialize(&m_fields);
    setObjectName(QStringLiteral("View_ServiceMonitor"));
    ZephraWidgetFactory factory;
    // Construction goes on after a failed build, which is why the page pointers and child lookups
    // below are tested for null.
    if (factory.build(this, table()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_cuePage = qobject_cast<UIWidgets::PABase*>(findChildByTag(CuePageTag, -1));
    m_oscillatorPage = qobject_cast<UIWidgets::PABase*>(findChildByTag(OscillatorPageTag, -1));
    // Walks the enum from first to last value, so the slots must stay contiguous and kSlotNames
    // must cover all of them.
    for (uint32_t slot = SlotPage; slot <= SlotWordClock; ++slot)
        setParameterName(QString::fromLatin1(kSlotNames[slot]), slot, false);
    replaceValueLabels();
    m_outputPopup = buildPopup(pageChild(CueOutputPointTag), kCueOutputTexts, kCuePoints);
    m_inputPopup = buildPopup(pageChild(CueInputPointTag), kCueInputTexts, kCuePoints);
    if (m_outputPopup != nullptr)
        connect(m_outputPopup, &Widget_PopupMenu::selected, this, &View_ServiceMonitor::selectPopupMenuCuePointOutput);
    if (m_inputPopup != nullptr)
        connect(m_inputPopup, &Widget_PopupMenu::selected, this, &View_ServiceMonitor::selectPopupMenuCuePointInput);
    if (auto* clear = qobject_cast<UIWidgets::PAButton*>(pageChild(ClearCueTag)))
        connect(clear, &UIWidgets::PAButton::released, this, &View_ServiceMonitor::releasedCueClearButton);
    // The mode popup and the grid belong to the oscillator page; buildGrid() uses that page as a
    // parent and depends on this check.
    if (m_oscillatorPage != nullptr) {
        if (UIWidgets::PAWidget* width = pageChild(BurstWidthValueTag))
            connect(width, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ServiceMonitor::paintLabelWidth);
        m_modePopup = buildPopup(pageChild(OscillatorModeTag), kModeTexts, kModes);
        if (m_modePopup != nullptr)
            connect(m_modePopup, &Widget_PopupMenu::selected, this, &View_ServiceMonitor::selectPopupMenuOscMode);
        buildGrid();
    }
    // Comes after buildGrid(), so that the grid's plates already exist when the view is searched.
    // eventRefresh() later invalidates the collected list.
    collectChNamePlates(m_plates, this);
    setServiceTab(kServiceTab);
}

// Widgets made here have a parent in the view's tree, so Qt deletes them with it and the raw
// pointers need no cleanup.
View_ServiceMonitor::~View_ServiceMonitor() = default;

// Asks the cue page first, so a tag used on both pages would yield the cue page's widget. Hidden
// pages are searched as well, which lets updates reach the page not on screen.
UIWidgets::PAWidget* View_ServiceMonitor::pageChild(int32_t tag) const
{
    for (UIWidgets::PABase* page : { m_cuePage, m_oscillatorPage }) {
        UIWidgets::PAWidget* found = page != nullptr ? page->findChildByTag(tag, -1) : nullptr;
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

void View_ServiceMonitor::replaceValueLabels()
{
    if (m_cuePage == nullptr)
        return;
    // Both delay rows name the same parameter; the tag decides which one is shown in the preferred
    // unit and which in milliseconds.
    const struct {
        int32_t tag;
        const char* name;
        const char* parameter;
        bool delay;
    } kLabels[] = {
        { DelayUnitTag, "monitor_label_delay_feet", "/Setup/Monitor:0/Delay:0/Time:0", true },
        { DelayMsTag, "monitor_label_delay_msec", "/Setup/Monitor:0/Delay:0/Time:0", true },
        { PflTrimInputTag, "pfl_trim_input", "/Setup/Cue:0/Input:0/Trim:0", false },
        { PflTrimOutputTag, "pfl_trim_output", "/Setup/Cue:0/Output:0/Trim:0", false },
    };
    // Matched to kLabels by position, so rows must be added or moved in both arrays. The delay
    // labels are stacked: 267 + 48 = 315.
    const QRect places[] = { QRect(496, 267, 95, 48), QRect(496, 315, 95, 48), QRect(322, 90, 70, 48),
        QRect(322, 135, 70, 48) };
    for (size_t i = 0; i < sizeof kLabels / sizeof kLabels[0]; ++i) {
        auto* label = new Widget_FocusableLabel(m_cuePage);
        label->setGeometry(places[i]);
        label->setOpaquePaintEvent(false);
        label->setTag(kLabels[i].tag);
        label->setObjectName(QLatin1String(kLabels[i].name));
        (void)label->setFontKey(kPopupFont);
        (void)label->setTextColor(Qt::white);
        // A click gives the label focus, while the Tab key passes it by.
        label->setFocusPolicy(Qt::ClickFocus);
        (void)label->setParameterName(QLatin1String(kLabels[i].parameter), 0, false);
        // The flag chooses the keyboard that a release on the focused label opens.
        if (kLabels[i].delay)
            connect(label, &Widget_FocusableLabel::releasedOnFocus, this, &View_ServiceMonitor::openKeyboardDelayTime);
        else
            connect(label, &Widget_FocusableLabel::releasedOnFocus, this, &View_ServiceMonitor::openKeyboardPLF);
    }
}

// Returns null when the button is missing or is not a PAButton; callers then skip connecting the
// selection. The popup starts hidden and is opened by pressPopupMenuButton().
Widget_PopupMenu* View_ServiceMonitor::buildPopup(UIWidgets::PAWidget* button, const char* const* texts, int32_t count)
{
    auto* pullDown = qobject_cast<UIWidgets::PAButton*>(button);
    if (pullDown == nullptr)
        return nullptr;
    // The popup is a child of the view, not of the button, so the button's origin is converted to
    // view coordinates first.
    const QRect place(pullDown->mapTo(this, QPoint(0, 0)), pullDown->size());
    // Centres the popup under the button. For a button at x 100 with width 80, center().x() is
    // 139, and 139 + 1 - 100 = 40, so the popup covers 40 to 239 around the middle at 140.
    // QRect::bottom() is the last row inside the button, hence the + 1.
    const QRect rect(place.center().x() + 1 - kPopupWidth / 2, place.bottom() + 1, kPopupWidth,
        Widget_PopupMenu::popupHeight(count));
    auto* popup = new Widget_PopupMenu(this, rect, texts, count, -1, kPopupFont);
    (void)popup->setNozzle(Widget_PopupMenu::NozzleTop, -1);
    popup->hide();
    connect(pullDown, &UIWidgets::PAButton::released, this, &View_ServiceMonitor::pressPopupMenuButton);
    return popup;
}

void View_ServiceMonitor::buildGrid()
{
    m_gridBar = qobject_cast<Widget_ScrollBar*>(pageChild(GridScrollBarTag));
    m_gridContent = qobject_cast<UIWidgets::PABase*>(pageChild(GridContentTag));
    if (m_gridContent == nullptr)
        return;
    // cell counts gaps too and fixes the position; tag advances for real plates only, so plate
    // tags run without holes.
    int32_t cell = 0;
    int32_t tag = FirstPlateTag;
    std::vector<std::pair<Widget_ChNamePlate*, int32_t>> built;
    for (const GridRun& run : gridTable(ZephraProductInfo::getInstance().getMixerType(0))) {
        // cell is advanced in the loop header, so the continue for a gap still uses up its place.
        for (int32_t k = 0; k < run.count; ++k, ++cell) {
            if (run.kind == kEmptyCell)
                continue;
            const ZephraChInfo channel(run.kind, run.first + k);
            auto* plate = new Widget_ChNamePlate(m_gridContent, channel, Widget_ChNamePlate::Small, 0, 1, 0,
                QStringLiteral(":/Common/ChNamePlate/cnp_small"), 300);
            plate->setObjectName(QStringLiteral("SELECT_BUTTON"));
            plate->setTag(tag++);
            plate->setClickable(true);
            plate->setState(1, false);
            // Cell 9, for example, is column 1 of row 1 and lands at x 81, y 56.
            plate->setGeometry(kPlateStride * (cell % kGridColumns), kGridStep * (cell / kGridColumns), kPlateWidth,
                kPlateHeight);
            (void)plate->setParameterName(
                QStringLiteral("/Setup/Oscillator:0/SendAssign:0/%1")
                    .arg(QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot))),
                0, false);
            built.emplace_back(plate, cell);
        }
    }
    // Integer division finds the first cell of the last row: 40 cells give 39 / 8 * 8 = 32, and 24
    // cells give 16.
    const int32_t cells = cell;
    const int32_t lastRow = (cells - 1) / kGridColumns * kGridColumns;
    // Makes sure that just the first plate of the last row is considered for mask 4. It is also
    // set when cell 0 or 7 lies in that row, as these take their own mask first.
    bool lastRowStyled = false;
    for (const auto& entry : built) {
        if (entry.second == 0)
            entry.first->setCornerMask(1);
        else if (entry.second == kGridColumns - 1)
            entry.first->setCornerMask(2);
        else if (entry.second >= lastRow && !lastRowStyled)
            entry.first->setCornerMask(4);
        lastRowStyled = lastRowStyled || entry.second >= lastRow;
    }
    // Needs a last row that is full when gaps are counted. The mask goes to the last real plate,
    // which with 40 cells is cell 35, because the four after it are gaps.
    if (!built.empty() && cells > kGridColumns - 1 && cells % kGridColumns == 0)
        built.back().first->setCornerMask(8);

    // Read before the content is moved to 0, 0 below, since the scroll area takes over this place.
    const QRect frame = m_gridContent->geometry();
    // The last row adds its plate height without the gap: 40 cells give 4 * 56 + 53 = 277, and 24
    // cells give 2 * 56 + 53 = 165.
    const int32_t height = (cells - 1) / kGridColumns * kGridStep + kPlateHeight;
    m_gridArea = new UIWidgets::PAScrollArea(m_oscillatorPage);
    // The area shrinks to the content when that is shorter than the frame; otherwise it keeps the
    // frame's height and the content scrolls.
    m_gridArea->setGeometry(frame.x(), frame.y(), frame.width(), std::min(frame.height(), height));
    m_gridArea->setOrientation(UIWidgets::PAScrollArea::kVertical);
    m_gridContent->setGeometry(0, 0, frame.width(), height);
    m_gridArea->setContent(m_gridContent);
    // One row per snap, so scrolling comes to rest with a whole plate at the top.
    m_gridArea->setSnapUnit(kGridStep);
    // The bar follows the area's final height, so this has to come after the area is sized.
    // Raising it keeps it above the newly created area.
    if (m_gridBar != nullptr) {
        m_gridBar->resize(m_gridBar->width(), m_gridArea->height());
        m_gridBar->setBuddy(m_gridArea);
        m_gridBar->raise();
    }
}

// Takes the page from the parameter. An unbound or out-of-range value returns a failure and leaves
// m_page and the visible page as they were.
int32_t View_ServiceMonitor::updatePage()
{
    if (modelData(SlotPage) == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t page = parameterInt(SlotPage);
    if (page < 0 || page >= kPageCount)
        return UIWidgets::kResultFailed;
    m_page = page;
    if (m_cuePage != nullptr)
        m_cuePage->setVisible(page == 0);
    if (m_oscillatorPage != nullptr)
        m_oscillatorPage->setVisible(page == 1);
    // Refreshes the controls of the page now showing.
    if (page == 1) {
        updateModeDisplay();
    } else {
        updateCuePointButton(false);
        updateCuePointButton(true);
    }
    return UIWidgets::kResultOk;
}

// An unbound or unknown value shows "PFL" and leaves the popup's marked row alone.
void View_ServiceMonitor::updateCuePointButton(bool input)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(pageChild(input ? CueInputPointTag : CueOutputPointTag));
    Widget_PopupMenu* popup = input ? m_inputPopup : m_outputPopup;
    if (button == nullptr)
        return;
    const int32_t value = parameterInt(input ? SlotCueInputPoint : SlotCueOutputPoint);
    const bool known = modelData(input ? SlotCueInputPoint : SlotCueOutputPoint) != nullptr && value >= 0
        && value < kCuePoints;
    const char* const* texts = input ? kCueInputTexts : kCueOutputTexts;
    button->setText(QLatin1String(known ? texts[value] : "PFL"));
    if (known && popup != nullptr)
        (void)popup->setCurrentIndex(value);
    button->update();
}

// Matches the stored string against kModeValues. No match leaves row at -1, which blanks the
// button and hides both the sine and the burst controls.
void View_ServiceMonitor::updateModeDisplay()
{
    const QString mode = ZephraGUIUtil::textOfValue(parameterValue(SlotOscillatorMode));
    int32_t row = -1;
    for (int32_t i = 0; i < kModes; ++i) {
        if (mode == QLatin1String(kModeValues[i]))
            row = i;
    }
    if (auto* button = qobject_cast<UIWidgets::PAButton*>(pageChild(OscillatorModeTag))) {
        button->setText(row >= 0 ? QLatin1String(kModeTexts[row]) : QString());
        button->update();
    }
    if (row >= 0 && m_modePopup != nullptr)
        (void)m_modePopup->setCurrentIndex(row);
    // Relies on contiguous tags with the sine block first, as a tag above LastSineTag counts as
    // burst. With pink noise, row 1, both groups are hidden.
    for (int32_t tag = FirstSineTag; tag <= LastBurstTag; ++tag) {
        UIWidgets::PAWidget* child = pageChild(tag);
        if (child == nullptr)
            continue;
        const bool sine = tag <= LastSineTag;
        child->setVisible(sine ? row == 0 : row == 2);
    }
}

// Applies the preferred unit to the upper delay label and its unit text. In milliseconds both are
// hidden, and an unknown scale changes nothing.
void View_ServiceMonitor::updateDelayUnit()
{
    const DelayScale* scale = delayScale(parameterInt(SlotDelayScale));
    if (scale == nullptr || modelData(SlotDelayScale) == nullptr)
        return;
    UIWidgets::PAWidget* upper = pageChild(DelayUnitTag);
    auto* unit = qobject_cast<UIWidgets::PALabel*>(pageChild(DelayUnitLabelTag));
    if (upper != nullptr) {
        (void)upper->setExpression(scale->expression, 0, true);
        upper->setVisible(scale->shown);
    }
    if (unit != nullptr) {
        (void)unit->setText(QLatin1String(scale->unit));
        unit->setVisible(scale->shown);
    }
    // Hiding the upper label may take the focus away with it, so the page's slider gets it when no
    // visible widget holds it.
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget());
    if (focused == nullptr || !focused->isVisible())
        setDefaultFocus();
}

// Shows either the two single buttons or the pair button. Linking kind 9, number 0 hides 108 and
// 109 and shows 114.
void View_ServiceMonitor::updatePairs()
{
    for (const auto& pair : kPairs) {
        const bool linked = m_link.isLinked(ZephraChInfo(pair.kind, pair.number));
        for (int32_t tag : { pair.first, pair.second }) {
            if (UIWidgets::PAWidget* single = pageChild(tag))
                single->setVisible(!linked);
        }
        if (UIWidgets::PAWidget* both = pageChild(pair.pair))
            both->setVisible(linked);
    }
}

// Rebuilds the items from the table, which drops the enabled state set earlier; call
// updateClearAllEnabled() afterwards, as the callers here do.
void View_ServiceMonitor::fillContextMenu()
{
    m_menu.clear();
    m_menu.addItems(this, kPageMenus[m_page == 1 ? 1 : 0]);
}

void View_ServiceMonitor::updateClearAllEnabled()
{
    if (ZephraContextMenuItem* item = m_menu.item(kClearAllItem))
        item->enabled = ZephraUserLevelFacade().isPermitted(kClearAllRight) ? 1 : 0;
    notifyMenuConditionChanged();
}

// The base class handles the change first. Results are combined with OR, so failure bits from
// either step stay in the return value.
int32_t View_ServiceMonitor::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    int32_t result = View_AbstractService::modelValueChanged(slot, modelData);
    switch (slot) {
    case SlotPage:
        // Goes first, because the menu and the default focus chosen below depend on the new
        // m_page.
        result |= updatePage();
        fillContextMenu();
        updateClearAllEnabled();
        setFocusIfTop(nullptr);
        break;
    case SlotCueInputPoint:
    case SlotCueOutputPoint:
        updateCuePointButton(slot == SlotCueInputPoint);
        break;
    case SlotOscillatorMode:
        updateModeDisplay();
        // A mode change can hide the control that has the focus, so it is moved to the slider.
        setFocusIfTop(nullptr);
        break;
    case SlotCurrentUser:
        updateClearAllEnabled();
        break;
    case SlotDelayScale:
        updateDelayUnit();
        break;
    case SlotMixRelation:
    case SlotMatrixRelation:
        updatePairs();
        break;
    // Unit and expression stay the same here, so the upper label just needs repainting.
    case SlotWordClock:
        if (UIWidgets::PAWidget* upper = pageChild(DelayUnitTag))
            upper->update();
        break;
    default:
        break;
    }
    return result;
}

// Opens on the page given by "_TabPage", the key that bookmarkProperties() writes, or on the
// stored page without it. A failure of the base class ends the opening at once.
int32_t View_ServiceMonitor::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    int32_t result = View_AbstractService::eventOpen(rect, properties);
    if (result < 0)
        return result;
    const QVariant tabPage = properties.value(QStringLiteral("_TabPage"));
    if (tabPage.isValid()) {
        bool converted = false;
        const uint32_t page = tabPage.toUInt(&converted);
        if (!converted || modelData(SlotPage) == nullptr)
            result |= UIWidgets::kResultFailed;
        else
            result |= setParameterValue(KVariant(int32_t { page != 0 ? 1 : 0 }), SlotPage) < 0 ? UIWidgets::kResultFailed
                                                                                              : UIWidgets::kResultOk;
    }
    // Called directly, so that opening does not depend on a change notice for the page slot. It
    // also runs when "_TabPage" could not be used, and then shows the page the parameter holds.
    result |= updatePage();
    fillContextMenu();
    updateClearAllEnabled();
    return result;
}

// Brings the controls of both pages up to date but leaves the page choice alone. The return value
// is the base class's result.
int32_t View_ServiceMonitor::eventRefresh()
{
    const int32_t result = View_AbstractService::eventRefresh();
    updateDelayUnit();
    updatePairs();
    invalidateChNamePlates(m_plates);
    fillContextMenu();
    updateClearAllEnabled();
    updateCuePointButton(false);
    updateCuePointButton(true);
    updateModeDisplay();
    return result;
}

bool View_ServiceMonitor::hasContextMenu() const
{
    return m_page == 1;
}

// Leaves text untouched until a valid page has been read, as m_page starts outside 0 and 1.
int32_t View_ServiceMonitor::title(QString& text) const
{
    if (m_page == 0)
        text = QStringLiteral("CUE/MONITOR");
    else if (m_page == 1)
        text = QStringLiteral("OSCILLATOR");
    return UIWidgets::kResultOk;
}

int32_t View_ServiceMonitor::bookmarkProperties(QVariantMap& properties) const
{
    properties.insert(QStringLiteral("_TabPage"), m_page);
    return UIWidgets::kResultOk;
}

// Refuses when another view is on top, so that a parameter change in the background cannot pull
// the focus away from it.
int32_t View_ServiceMonitor::setDefaultFocus()
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    UIWidgets::PAWidget* slider = pageChild(m_page == 1 ? OscillatorSliderTag : MonitorSliderTag);
    if (slider == nullptr)
        return UIWidgets::kResultFailed;
    slider->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// Falls back to the page's slider when the widget is null or hidden; passing null is the way to
// ask for that default.
int32_t View_ServiceMonitor::setFocusIfTop(QWidget* widget)
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    if (widget != nullptr && widget->isVisible()) {
        widget->setFocus(Qt::OtherFocusReason);
        return UIWidgets::kResultOk;
    }
    return setDefaultFocus();
}

// Serves all three pull-down buttons and tells them apart by tag, so a further popup needs a
// branch here as well as its buildPopup() call.
void View_ServiceMonitor::pressPopupMenuButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    Widget_PopupMenu* popup = nullptr;
    if (pButton->tag() == CueOutputPointTag)
        popup = m_outputPopup;
    else if (pButton->tag() == CueInputPointTag)
        popup = m_inputPopup;
    else if (pButton->tag() == OscillatorModeTag)
        popup = m_modePopup;
    if (popup != nullptr)
        (void)popup->popup(true);
}

void View_ServiceMonitor::releasedCueClearButton(UIWidgets::PAButton*)
{
    // Through the view's own collection, so that the write path checks the user's rights.
    (void)setValueOf(QStringLiteral("/Volatile/Cue:0/ActiveCategory:0"), KVariant(int32_t { 0 }));
}

void View_ServiceMonitor::openKeyboardDelayTime(Widget_FocusableLabel* pLabel)
{
    if (pLabel == nullptr)
        return;
    if (!ZephraUserLevelFacade().isPermitted(kDelayRight)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    const DelayScale* scale = delayScale(parameterInt(SlotDelayScale));
    if (scale == nullptr)
        return;
    // Both labels edit the same parameter, so the unit tells the keyboard how to read the entry.
    // With scale 1 the upper label passes "feet" and the lower one "ms".
    const QString unit = pLabel->tag() == DelayMsTag ? QStringLiteral("ms") : QLatin1String(scale->unit);
    guiSystem().openView(QStringLiteral("View_KeyboardDelayTime"),
        { { QStringLiteral("_Title"), QStringLiteral("DelayTime") }, { QStringLiteral("_Unit"), unit },
            { QStringLiteral("_MMSAddress"), parameterPath(*pLabel) } },
        true);
}

void View_ServiceMonitor::openKeyboardPLF(Widget_FocusableLabel* pLabel)
{
    if (pLabel == nullptr)
        return;
    guiSystem().openView(QStringLiteral("View_KeyboardPFLTrim"),
        { { QStringLiteral("_MMSAddress"), parameterPath(*pLabel) } }, true);
}

// The popup row is written as the parameter value itself, so its order must match kCueOutputTexts.
void View_ServiceMonitor::selectPopupMenuCuePointOutput(int32_t selectedIndex)
{
    if (selectedIndex < 0 || selectedIndex >= kCuePoints)
        return;
    (void)setParameterValue(KVariant(static_cast<uint32_t>(selectedIndex)), SlotCueOutputPoint);
    // Reads the parameter back, so the button shows what the model holds rather than what was
    // picked.
    updateCuePointButton(false);
}

void View_ServiceMonitor::selectPopupMenuCuePointInput(int32_t selectedIndex)
{
    if (selectedIndex < 0 || selectedIndex >= kCuePoints)
        return;
    (void)setParameterValue(KVariant(static_cast<uint32_t>(selectedIndex)), SlotCueInputPoint);
    updateCuePointButton(true);
}

// Translates the row into the stored string: row 1 writes "PINK", while the popup shows "PINK
// NOISE".
void View_ServiceMonitor::selectPopupMenuOscMode(int32_t selectedIndex)
{
    if (selectedIndex < 0 || selectedIndex >= kModes)
        return;
    const char* value = kModeValues[selectedIndex];
    (void)setParameterValue(KVariant(value, static_cast<uint32_t>(qstrlen(value))), SlotOscillatorMode);
    updateModeDisplay();
}

// Draws the value itself, because the parameter is in milliseconds and the label shows seconds.
// Setting returnConsumed reports the painting as done.
void View_ServiceMonitor::paintLabelWidth(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    UIWidgets::paintText(painter, widget.rect(), burstWidthText(widget.parameterValue(0)), kPopupFont, Qt::white,
        Qt::AlignCenter, -1, nullptr, false);
}

// A value that does not convert to a number gives "0.0"; 12000 gives "12.0".
QString View_ServiceMonitor::burstWidthText(const KVariant& value)
{
    bool ok = false;
    const uint32_t milliseconds = static_cast<uint32_t>(value.toInt(&ok));
    return QStringLiteral("%1").arg(ok ? static_cast<double>(milliseconds) / 1000.0 : 0.0, 2, 'f', 1);
}

void View_ServiceMonitor::menuClearAll()
{
    if (m_gridContent == nullptr)
        return;
    // The search starts at the grid's content, so name plates elsewhere in the view keep their
    // state. Each plate writes 0 to its own SendAssign parameter.
    for (Widget_ChNamePlate* plate : m_gridContent->findChildren<Widget_ChNamePlate*>())
        (void)plate->setParameterValue(KVariant(int32_t { 0 }), 0);
    showWarning("WMID_MENU_GENERIC_CLEAR");
}

} // namespace ZEPHRA
