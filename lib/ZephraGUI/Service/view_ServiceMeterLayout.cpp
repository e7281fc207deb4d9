// The meter screen's layout: its controls, the three pages with their blocks and titles, and the
// metering-point popups.
#include "ZephraGUI/Service/view_ServiceMeter.h"
#include "ZephraGUI/Service/view_ServiceMeter_p.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <algorithm>
#include <vector>

namespace ZEPHRA {

using namespace MeterScreen;
using namespace ServiceMeterPage;

namespace {
    // Tab tags are 104 plus the page and page tags 109 plus the page, so three pages take 104 to
    // 106 and 109 to 111. A fourth page would give its tab 107, the tag of the scroll area.
    constexpr int32_t kInputButtonTag = 101;
    constexpr int32_t kOutputButtonTag = 102;
    constexpr int32_t kPeakHoldTag = 103;
    constexpr int32_t kFirstTabTag = 104;
    constexpr int32_t kScrollAreaTag = 107;
    constexpr int32_t kScrollBarTag = 108;
    constexpr int32_t kFirstPageTag = 109;
    constexpr int32_t kBlockHoldTime = 300;
    constexpr int32_t kScaleWidth = 32;
    // Only a starting height: buildBlocks resizes each page to kBlockHeight once its blocks are
    // placed.
    constexpr int32_t kPageHeight = 270;
    constexpr int32_t kPopupWidth = 200;
    constexpr int32_t kPopupFont = 13;
    const QRect kScrollAreaRect(16, 90, 768, 256);

    // Page tabs: the value each writes and its icons.
    const struct {
        // Used as an index into m_tabs, as an offset to the tab's tag and as the value a press
        // writes, so the order of the rows here does not matter.
        int32_t page;
        QRect geometry;
        const char* on;
        const char* off;
    } kTabs[PageCount] = {
        { PageX1, QRect(430, 370, 60, 36), ":/Service/Meter/meter_x1_icon_bt_on", ":/Service/Meter/meter_x1_icon_bt_off" },
        { PageX3, QRect(370, 370, 60, 36), ":/Service/Meter/meter_x3_icon_bt_on", ":/Service/Meter/meter_x3_icon_bt_off" },
        { PageX9, QRect(310, 370, 60, 36), ":/Service/Meter/meter_x9_icon_bt_on", ":/Service/Meter/meter_x9_icon_bt_off" },
    };

    // Indexed by page number, so the order must follow the page values.
    const char* const kPageNames[PageCount] = { "MeterBaseX1", "MeterBaseX3", "MeterBaseX9" };

    // Block titles per page: image and x inside the block.
    struct Title {
        const char* image;
        // Counted from the left edge of the meter area, since buildBlocks adds areaX. On x1 an x
        // of 232 lands at 36 + 232 = 268 in the block button.
        int32_t x;
    };
    // Chooses the title images by page and block. A block may carry two titles where it shows two
    // groups, or none, in which case buildBlocks adds no image.
    std::vector<Title> blockTitles(int32_t page, int32_t block)
    {
        const bool x9 = page == PageX9;
        switch (block) {
        case 0:
            return { { ":/Service/Meter/meter_title_input1_8", 4 } };
        case 1:
            return { { ":/Service/Meter/meter_title_input9_16", 4 } };
        case 2:
            if (x9)
                return { { ":/Service/Meter/meter_title_stin_rtn", 4 } };
            return { { ":/Service/Meter/meter_x1x3_title_stin", page == PageX1 ? 232 : 56 },
                { page == PageX1 ? ":/Service/Meter/meter_x1_title_rtn" : ":/Service/Meter/meter_x3_title_rtn",
                    page == PageX1 ? 384 : 108 } };
        case 3:
            return { { ":/Service/Meter/meter_title_fx", 4 } };
        case 4:
            return { { ":/Service/Meter/meter_title_mix", 4 } };
        case 5:
            if (x9)
                return { { ":/Service/Meter/meter_title_st", 4 } };
            return { { ":/Service/Meter/meter_title_st_long", page == PageX1 ? 156 : 31 },
                { ":/Service/Meter/meter_title_matrix1_4", page == PageX1 ? 539 : 135 } };
        case 6:
            if (x9)
                return { { ":/Service/Meter/meter_title_mtrx1_4", 4 } };
            // On x1 and x3 the matrix title is the second one of block 5, so this block has none
            // of its own.
            return {};
        default:
            return {};
        }
    }

    // The width of a block's meter area (after its scale on x1 and x3).
    int32_t areaWidth(int32_t page, int32_t block)
    {
        // Indexed without a check, so the block must be from 0 to kBlockCount - 1. The widths
        // differ here, while x1 and x3 use one width for every block.
        constexpr int32_t kX9Widths[kBlockCount] = { 106, 106, 106, 58, 106, 46, 58 };
        // With the 36 pixels for the scale this makes 768, the width of the scroll area, so one x1
        // block fills the view.
        if (page == PageX1)
            return 732;
        // 220 + 36 = 256, so three x3 blocks fill the 768 pixels of the scroll area.
        if (page == PageX3)
            return 220;
        return kX9Widths[block];
    }

    const ZephraWidgetRecord* scrollBarLayout()
    {
        // Static because the record below keeps a pointer to it; both must outlive this call.
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kHorizontal,
            KVariant(int32_t { 0 }), UIWidgets::BackgroundColour, nullptr, KVariant(int32_t { 0 }),
            UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, ":/Service/Meter/meter_scrollbar_h", ":/Service/Meter/meter_scrollbar_h",
            0 };
        // The build call gets a pointer without a count, so the empty record has to stay last. The
        // bar's y of 348 puts it two pixels below the scroll area, which ends at 90 + 256 = 346.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::ConsoleScrollBar, "meter_scrollbar", kScrollBarTag, 46, 348, 730, 6, nullptr,
                nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &bar, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Makes a metering-point button without text. It has a single state and does not follow the
    // model, so its text is set by the view, first in buildPointPopup.
    UIWidgets::PAButton* makePullDown(QWidget* parent, const char* name, int32_t tag, const QRect& geometry)
    {
        auto* button = new UIWidgets::PAButton(parent, 2, QString(), 0);
        button->setObjectName(QLatin1String(name));
        button->setOpaquePaintEvent(false);
        button->setTag(tag);
        button->setGeometry(geometry);
        button->setClickable(true);
        button->setUseModelState(false);
        button->addState(KVariant(int32_t { 0 }), kPopupFont, "white", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
            ":/Common/PullDown/pulldown_bt", ":/Common/PullDown/pulldown_bt_handled");
        return button;
    }

    UIWidgets::PALabel* makeLabel(QWidget* parent, const QRect& geometry, const char* text)
    {
        auto* label = new UIWidgets::PALabel(parent);
        label->setGeometry(geometry);
        label->setOpaquePaintEvent(false);
        label->setFontKey(12);
        label->setTextColor(Qt::white);
        label->setText(QLatin1String(text));
        label->setBackground(KVariant(int32_t { 0 }), UIWidgets::BackgroundNone, nullptr);
        return label;
    }

    // Returns the widget so that the caller can name it or let mouse events through; the parent
    // owns it.
    UIWidgets::PABase* makeImage(QWidget* parent, const QRect& geometry, const char* image)
    {
        auto* base = new UIWidgets::PABase(parent);
        base->setGeometry(geometry);
        base->setOpaquePaintEvent(false);
        base->setBackground(KVariant(int32_t { 0 }), UIWidgets::BackgroundImage, image);
        return base;
    }
} // namespace

// Must succeed before buildPages and buildPointPopups run, as they use the scroll area and the two
// pull-down buttons made here. On failure the widgets made so far remain as children of the view.
int32_t View_ServiceMeter::buildControls()
{
    m_inputButton = makePullDown(this, "MeteringPoint-Input", kInputButtonTag, QRect(119, 37, 145, 42));
    m_outputButton = makePullDown(this, "MeteringPoint-Output", kOutputButtonTag, QRect(357, 37, 145, 42));
    auto* peakHold = new UIWidgets::PAButton(this, 0, QStringLiteral("Peak Hold"), 0);
    peakHold->setTag(kPeakHoldTag);
    peakHold->setOpaquePaintEvent(false);
    peakHold->setGeometry(533, 37, 157, 42);
    peakHold->setClickable(true);
    peakHold->addState(KVariant(int32_t { 0 }), kPopupFont, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
        ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled");
    peakHold->addState(KVariant(int32_t { 1 }), kPopupFont, "#181818", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
        ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled");
    // This button is tied to its parameter by path, and its two states stand for the values 0 and
    // 1, so it needs no slot and no release handler here.
    peakHold->setParameterName(QStringLiteral("/Setup/Meter:0/PeakHold:0/On:0"), 0, false);
    for (const auto& tab : kTabs) {
        // The view lights the tab of the shown page; a press writes the tab's page.
        auto* button = new UIWidgets::PAButton(this, 2, QString(), 0);
        button->setTag(kFirstTabTag + tab.page);
        button->setOpaquePaintEvent(false);
        button->setGeometry(tab.geometry);
        button->setClickable(true);
        button->setUseModelState(false);
        button->addState(KVariant(int32_t { 0 }), 0, "white", tab.off, tab.off, UIWidgets::BackgroundNone, nullptr,
            nullptr);
        button->addState(KVariant(int32_t { 1 }), 0, "white", tab.on, tab.on, UIWidgets::BackgroundNone, nullptr,
            nullptr);
        // Captured by value, so each button keeps its own page. The handler writes the parameter
        // and leaves m_page and the tab icons untouched.
        const int32_t page = tab.page;
        connect(button, &UIWidgets::PAButton::released, this,
            [this, page](UIWidgets::PAButton*) { setParameterValue(KVariant(page), SlotPage); });
        m_tabs[static_cast<size_t>(tab.page)] = button;
    }
    makeLabel(this, QRect(63, 46, 53, 25), "Input");
    makeLabel(this, QRect(281, 46, 72, 25), "Output");
    ZephraWidgetFactory factory;
    if (factory.build(this, scrollBarLayout()) != UIWidgets::kResultOk)
        return UIWidgets::kResultFailed;
    // The factory does not hand back the widget, so it is looked up by tag. The cast gives null
    // for a missing child or another type, which is tested below before the bar is used.
    m_scrollBar = qobject_cast<Widget_ScrollBar*>(findChildByTag(kScrollBarTag, -1));
    m_scrollArea = new UIWidgets::PAScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("meter_scrollarea"));
    m_scrollArea->setTag(kScrollAreaTag);
    m_scrollArea->setGeometry(kScrollAreaRect);
    m_scrollArea->setOrientation(UIWidgets::PAScrollArea::kHorizontal);
    m_scrollArea->setFocusPolicy(Qt::ClickFocus);
    m_scrollArea->installEventFilter(this);
    if (m_scrollBar == nullptr)
        return UIWidgets::kResultFailed;
    m_scrollBar->installEventFilter(this);
    m_scrollBar->hide();
    return UIWidgets::kResultOk;
}

// Builds all three pages up front, stacked at the same origin in the scroll area and hidden, so
// that changing the zoom only needs another page shown.
void View_ServiceMeter::buildPages()
{
    for (int32_t page = 0; page < PageCount; ++page) {
        auto* base = new UIWidgets::PABase(m_scrollArea);
        base->setObjectName(QLatin1String(kPageNames[page]));
        base->setTag(kFirstPageTag + page);
        base->setGeometry(0, 0, kScreenWidth, kPageHeight);
        // Black between the blocks.
        base->setBackground(KVariant("#000000", 8), UIWidgets::BackgroundColour, "#000000");
        base->hide();
        // Stored before buildBlocks is called, which takes its parent widget from this array.
        m_pages[static_cast<size_t>(page)] = base;
        // The x9 blocks share one scale, placed on the page itself. It spans 34 to 66, and the
        // first block starts at 66.
        if (page == PageX9)
            makeImage(base, QRect(34, 0, kScaleWidth, kBlockHeight), ":/Service/Meter/meter_scale")
                ->setObjectName(QStringLiteral("MeterScale"));
        buildBlocks(page);
    }
}

// Lays the present blocks from left to right, with x as the running left edge. m_present must be
// filled before this runs, because a block left out here is not added later by this code.
void View_ServiceMeter::buildBlocks(int32_t page)
{
    UIWidgets::PABase* base = m_pages[static_cast<size_t>(page)];
    const bool x9 = page == PageX9;
    // On x1 and x3 this is the strip inside each block for its scale, 32 pixels and 4 spare, and
    // the buttons touch each other. On x9 it is real space between the buttons.
    const int32_t gap = x9 ? 4 : 36;
    int32_t x = x9 ? 66 : 0;
    for (int32_t index = 0; index < kBlockCount; ++index) {
        // A missing block leaves no hole, but the tags keep the block number. On x3 without block
        // 3, block 4 moves from 1024 to 768 and still has tag 120.
        if (!m_present[static_cast<size_t>(index)])
            continue;
        const int32_t width = areaWidth(page, index);
        const int32_t areaX = x9 ? 0 : gap;
        auto* block = new UIWidgets::PAButton(base, 2, QString(), kBlockHoldTime);
        // The same tag occurs on every page where the block is built and again on the background
        // below, so a search by tag must start from one page and check the type.
        block->setTag(kFirstBlockTag + index);
        block->setClickable(true);
        block->setUseModelState(false);
        block->setOpaquePaintEvent(false);
        block->setGeometry(x, 0, areaX + width, kBlockHeight);
        if (!x9)
            makeImage(block, QRect(0, 0, kScaleWidth, kBlockHeight), ":/Service/Meter/meter_scale")
                ->setObjectName(QStringLiteral("MeterScale"));
        auto* background = new UIWidgets::PABase(block);
        background->setObjectName(QStringLiteral("Block BG"));
        background->setTag(kFirstBlockTag + index);
        background->setGeometry(areaX, 0, width, kBlockHeight);
        // The background covers the meter area of the button, so without this it would be the
        // target of presses meant for the button. The titles need it for the same reason.
        background->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(background, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ServiceMeter::paintEvnentMeterBlock);
        for (const Title& title : blockTitles(page, index)) {
            // The title takes the image's own size, so it is drawn unscaled.
            const QSize size = UIWidgets::imageSize(QLatin1String(title.image));
            UIWidgets::PABase* image = makeImage(block, QRect(QPoint(areaX + title.x, 10), size), title.image);
            image->setObjectName(QStringLiteral("Block Name"));
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        connect(block, &UIWidgets::PAButton::released, this, &View_ServiceMeter::releaseButtonMeter);
        // The x9 page leaves a wider gap between the input and the output blocks.
        x += width + (x9 && index == 2 ? 28 : gap);
    }
    // On x1 and x3 x is the exact total, such as 7 * 768 = 5376, and the page scrolls. On x9 it
    // includes the gap after the last block, 704 with all seven, and is capped at the screen
    // width.
    base->resize(x9 ? std::min(x, kScreenWidth) : x, kBlockHeight);
}

Widget_PopupMenu* View_ServiceMeter::buildPointPopup(UIWidgets::PAButton* button, int32_t current)
{
    // Any button other than m_inputButton gets the output texts, so that member must be set first.
    // Both tables need at least kMenuRows entries.
    const char* const* texts = button == m_inputButton ? kInputTexts : kOutputTexts;
    const QRect place = button->geometry();
    // Centres the popup under its button. For the input button the centre is 191, so the left edge
    // is 191 + 1 - 100 = 92, and the top is 79, just below the last button row at 78.
    const QRect rect(place.center().x() + 1 - kPopupWidth / 2, place.bottom() + 1, kPopupWidth,
        Widget_PopupMenu::popupHeight(kMenuRows));
    // A value outside the menu selects no row and leaves the button text as it is, which also
    // keeps the index into texts in range.
    const bool known = current >= 0 && current < kMenuRows;
    auto* popup = new Widget_PopupMenu(this, rect, texts, kMenuRows, known ? current : -1, kPopupFont);
    (void)popup->setNozzle(Widget_PopupMenu::NozzleTop, -1);
    popup->hide();
    if (known)
        button->setText(QLatin1String(texts[current]));
    return popup;
}

// Meant to run once per view: a second call would create two more popups and connect the button
// handlers again, so one press would run them twice.
void View_ServiceMeter::buildPointPopups()
{
    // Reads the current point from the parameter, so the slots must be bound by now for the popup
    // and the button text to start on the right row.
    m_inputPopup = buildPointPopup(m_inputButton, parameterInt(SlotInputPoint));
    m_outputPopup = buildPointPopup(m_outputButton, parameterInt(SlotOutputPoint));
    connect(m_inputPopup, &Widget_PopupMenu::selected, this, &View_ServiceMeter::selectedInput);
    connect(m_outputPopup, &Widget_PopupMenu::selected, this, &View_ServiceMeter::selectedOutput);
    connect(m_inputButton, &UIWidgets::PAButton::released, this, &View_ServiceMeter::releaseButtonInput);
    connect(m_outputButton, &UIWidgets::PAButton::released, this, &View_ServiceMeter::releaseButtonOutput);
}

} // namespace ZEPHRA
