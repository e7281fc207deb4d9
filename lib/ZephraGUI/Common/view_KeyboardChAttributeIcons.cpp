// The icon panel of the channel attribute page: the icon list, its sample names and scrolling.

#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute_p.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>

namespace ZEPHRA {

namespace {
    using namespace ChAttribute;
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PAButtonStateProperty;
    using UIWidgets::PALabelProperty;
    using CF = ZephraWidgetFactory;

    constexpr int32_t kCategoryTag = 201;
    constexpr int32_t kColumns = 6;
    constexpr int32_t kColumnWidth = 108;
    // A cell sits kCellTop (15) below its row's top and is 90 high, so 15 + 90 fills the 105
    // exactly. A change to the cell size in iconCellTable or to kCellTop needs this value changed
    // too.
    constexpr int32_t kRowHeight = 105;
    constexpr int32_t kCellLeft = 12;
    constexpr int32_t kCellTop = 15;
    constexpr int32_t kContentWidth = 640;
    constexpr int32_t kCaptionTop = 50;
    constexpr int32_t kCaptionFont = 6;
    constexpr int32_t kBarTop = 72;
    constexpr int32_t kListImageSize = 2;
    constexpr int32_t kModeImageSize = 1;
    const QPoint kModeImageAt(5, 5);
    // Equal to kRowHeight, and the scroll table is 210 high, so it shows two full rows.
    constexpr int32_t kPageSize = 105;
    constexpr int32_t kScrollAnimationMs = 50;
    // A drag that starts on an icon scrolls the list instead of choosing the icon.
    constexpr int32_t kIconPressDelayMs = 300;

    // Fills the first state only and leaves the second empty. The strings are kept as bare
    // pointers, so callers must pass text that outlives the property, such as literals.
    PAButtonProperty faceButton(int32_t fontKey, const char* textColor, const char* face, const char* pressedFace)
    {
        return PAButtonProperty { 0, false, "", Qt::AlignCenter, 1,
            { PAButtonStateProperty {
                  zero(), fontKey, textColor, nullptr, nullptr, UIWidgets::BackgroundNinePatch, face, pressedFace },
                {} },
            0 };
    }

    struct SampleNameButton {
        const char* name;
        int32_t x;
    };
    // Serves both as the object name in the panel table and as the key buildIconPanel and
    // updateSampleNames look the heading up by.
    const char* const kSampleNameHeading = "attribute_label_samplename";

    // The position in this array gives both the tag (205 + position) and the index into an icon's
    // sampleNames, so the order matters. Each button is 124 wide and the last ends at 666 + 124 =
    // 790, inside the 800 wide panel.
    constexpr SampleNameButton kSampleNameButtons[] = { { "attribute_button_samplename_1", 121 },
        { "attribute_button_samplename_2", 258 }, { "attribute_button_samplename_3", 394 },
        { "attribute_button_samplename_4", 530 }, { "attribute_button_samplename_5", 666 } };

    // The records hold the addresses of the property objects and child tables, so all of these are
    // function statics that stay alive after the return. Each table ends with an empty record.
    const ZephraWidgetRecord* iconPanelTable()
    {
        static const PABaseProperty plain { zero(), UIWidgets::BackgroundNone, nullptr };
        static const PAButtonProperty pullDown
            = faceButton(12, "#FFFFFF", ":/Common/PullDown/pulldown_bt", ":/Common/PullDown/pulldown_bt_handled");
        static const PAButtonProperty sampleName
            = faceButton(10, "#dadada", ":/Common/Button/bt_small_off", ":/Common/Button/bt_small_off_handled");
        static const PALabelProperty category { false, 0, "#bebebe", Qt::AlignCenter, "Category", zero(),
            UIWidgets::BackgroundNone, nullptr };
        static const PALabelProperty sampleLabel { false, 0, "#bebebe", Qt::AlignCenter, "Sample Name", zero(),
            UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PAScrollAreaProperty area { UIWidgets::PAScrollArea::kVertical, kPageSize,
            kScrollAnimationMs };
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical, zero(),
            UIWidgets::BackgroundColour, nullptr, zero(), UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, zero(),
            0, "white", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
        // The 90 by 90 size is only a start; buildIconList resizes the content once it knows how
        // many rows there are.
        static const ZephraWidgetRecord content[] = {
            record(CF::TypeBase, "BASE_CONTENTS_ICON", 203, QRect(0, 0, 90, 90), true, false, &plain),
            ZephraWidgetRecord {},
        };
        // Ten records are filled in: the category button and its label, five sample names, their
        // heading, the scroll bar and the scroll area. The eleventh element stays empty and ends
        // the table, so a further record needs a larger array.
        static const auto children = [] {
            std::array<ZephraWidgetRecord, 11> result {};
            size_t i = 0;
            result[i++] = record(CF::TypeButton, "attribute_button_category", kCategoryTag, QRect(5, 27, 123, 42), true,
                false, &pullDown);
            result[i++]
                = record(CF::TypeLabel, "attribute_label_category", 0, QRect(13, 5, 106, 24), false, false, &category);
            // For n = 2 this gives tag 207 at x = 394. The row starts at y = 217, just below the
            // 210 high scroll table.
            for (size_t n = 0; n < std::size(kSampleNameButtons); ++n)
                result[i++] = record(CF::TypeButton, kSampleNameButtons[n].name,
                    View_KeyboardChAttribute::kFirstSampleNameTag + static_cast<int32_t>(n),
                    QRect(kSampleNameButtons[n].x, 217, 124, 30), true, false, &sampleName);
            result[i++] = record(
                CF::TypeLabel, kSampleNameHeading, 0, QRect(5, 219, 106, 26), false, false, &sampleLabel);
            // Starts at x = 780, where the scroll table (130 + 650) ends, and has the same height.
            result[i++]
                = record(CF::ConsoleScrollBar, "ICON_SCROLL_BAR", 211, QRect(780, 0, 15, 210), true, false, &bar);
            result[i++] = record(
                CF::ConsoleScrollArea, "ICON_SCROLL_TABLE", 202, QRect(130, 0, 650, 210), true, true, &area, content);
            return result;
        }();
        static const ZephraWidgetRecord table[] = {
            record(CF::TypeBase, "BASE_ICON", 200, QRect(0, 178, 800, 256), false, false, &plain, children.data()),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // One list cell: a button the page paints, bound to the channel's icon.
    const ZephraWidgetRecord* iconCellTable()
    {
        static const PABaseProperty plain { zero(), UIWidgets::BackgroundNone, nullptr };
        static const PAButtonStateProperty face { zero(), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundNone,
            nullptr, nullptr };
        // State 0 carries the integer -1, while icon values are strings. State 1 has no value
        // here; buildIconList gives it the name of the cell's own icon.
        static const PAButtonProperty button { 3, true, "", Qt::AlignCenter, 2,
            { PAButtonStateProperty { KVariant(static_cast<int32_t>(-1)), 0, nullptr, nullptr, nullptr,
                  UIWidgets::BackgroundNone, nullptr, nullptr },
                face },
            0 };
        // Every cell is built with this same object name and the same parameter address. What
        // tells the buttons apart, namely tag, object name and state value, is set after the
        // build.
        static const ZephraWidgetRecord children[] = {
            record(CF::TypeButton, "ICON BUTTON", 204, QRect(0, 0, 90, 90), true, false, &button, nullptr,
                "#SEL_CH/Label:0/Icon:0"),
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord table[] = {
            record(CF::TypeBase, "ICON CELL", 0, QRect(0, 0, 90, 90), false, false, &plain, children),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Double clicks are not included, so event() leaves them to the base class.
    bool isMouseEvent(const QEvent& event)
    {
        return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease
            || event.type() == QEvent::MouseMove;
    }
} // namespace

// Builds the panel from its table, looks the widgets up by object name, connects them and then
// fills the list. The names here must match those in iconPanelTable, because a lookup that finds
// nothing yields null.
void View_KeyboardChAttribute::buildIconPanel()
{
    ZephraWidgetFactory factory;
    if (factory.build(this, iconPanelTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_iconPanel = findChild<UIWidgets::PABase*>(QStringLiteral("BASE_ICON"));
    m_categoryButton = findChild<UIWidgets::PAButton*>(QStringLiteral("attribute_button_category"));
    if (m_categoryButton != nullptr) {
        connect(m_categoryButton, &UIWidgets::PAButton::released, this,
            &View_KeyboardChAttribute::releaseButtonPopupCategory);
        connect(m_categoryButton, &UIWidgets::PAWidget::delegatePaintEvent, this,
            &View_KeyboardChAttribute::paintBtnCategoryPopupMeunuEvent);
    }
    m_iconTable = findChild<UIWidgets::PAScrollArea*>(QStringLiteral("ICON_SCROLL_TABLE"));
    m_iconContent = findChild<UIWidgets::PABase*>(QStringLiteral("BASE_CONTENTS_ICON"));
    m_scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("ICON_SCROLL_BAR"));
    // Without these three there is nothing to fill. The early return leaves m_icons empty, so
    // recordOfTag and currentIconRecord give null and their callers do nothing with an icon.
    if (m_iconPanel == nullptr || m_iconTable == nullptr || m_iconContent == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_iconPanel, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_KeyboardChAttribute::paintIconViewEvent);
    m_iconPanel->hide();
    for (int32_t tag = kFirstSampleNameTag; tag < kFirstSampleNameTag + static_cast<int32_t>(kChannelSampleNameCount);
         ++tag) {
        auto* button = qobject_cast<UIWidgets::PAButton*>(m_iconPanel->findChildByTag(tag, -1));
        if (button == nullptr)
            continue;
        connect(button, &UIWidgets::PAButton::released, this, &View_KeyboardChAttribute::releaseButtonSampleName);
        // Shown once an icon of the list gives them names: a blank one would erase the name.
        button->hide();
    }
    // Hidden together with the buttons; updateSampleNames shows it again as soon as one name is
    // there.
    if (auto* heading = m_iconPanel->findChild<QWidget*>(QString::fromLatin1(kSampleNameHeading)))
        heading->hide();
    m_iconTable->setFlickEnabled(true);
    connect(
        m_iconContent, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_KeyboardChAttribute::paintIconListBase);
    buildIconList(*m_iconContent);
    // Comes after buildIconList, so the content already has its full height when the bar is tied
    // to the table.
    if (m_scrollBar != nullptr && m_scrollBar->setBuddy(m_iconTable) != UIWidgets::kResultOk)
        K_DBGBRK();
}

UIWidgets::PAButton* View_KeyboardChAttribute::addIconCell(
    UIWidgets::PABase& content, const QPoint& at, int32_t position)
{
    ZephraWidgetFactory factory;
    UIWidgets::PAWidget* cell = nullptr;
    if (factory.buildTable(&content, iconCellTable(), &cell) != UIWidgets::kResultOk || cell == nullptr)
        return nullptr;
    // The cell is moved, not the button, which stays at 0,0 inside it. That is why
    // scrollToCurrentIcon reads the parent's y.
    cell->move(at);
    // Searched within this cell only, as the template name is the same in each new cell.
    // buildIconList replaces it with the icon's name afterwards.
    auto* button = cell->findChild<UIWidgets::PAButton*>(QStringLiteral("ICON BUTTON"));
    if (button == nullptr)
        return nullptr;
    // The eighth icon, position 7, gets tag 1007, which recordOfTag turns back into 7.
    button->setTag(kFirstIconTag + position);
    if (button->setHoldTime(kIconPressDelayMs) != UIWidgets::kResultOk)
        K_DBGBRK();
    return button;
}

// Lays the icons out in rows of six, group by group, in a single pass over the table. With the
// origin at 0,0 and eight icons in group 0, the eighth lands in row 1, column 1, at x = 108 + 12 =
// 120 and y = 105 + 15 = 120, and group 1 starts row 2 at y = 210.
void View_KeyboardChAttribute::buildIconList(UIWidgets::PABase& content)
{
    m_icons.clear();
    m_iconsByName.clear();
    m_groupRows.clear();
    // IconRecord keeps pointers to these rows, so the table must outlive the page.
    const TableView<ChannelIconRow> icons = channelIconTable();
    m_icons.reserve(icons.count);
    const QPoint origin = content.pos();
    // Raised before use, so the first icon lands in row 0.
    int32_t row = -1;
    int32_t rowY = origin.y();
    int32_t position = 0;
    const ChannelIconRow* icon = icons.begin();
    for (int32_t group = 0; group < kChannelIconGroupCount; ++group) {
        // Every group starts a row of its own.
        int32_t column = kColumns;
        // The pass never goes back, so the table must be sorted by ascending group. An icon whose
        // group is lower than the current one, or not below kChannelIconGroupCount, would stop the
        // list there and drop everything after it.
        for (bool first = true; icon != icons.end() && icon->group == group; ++icon, ++position, first = false) {
            if (column == kColumns) {
                column = 0;
                rowY = origin.y() + ++row * kRowHeight;
            }
            const QPoint at(column++ * kColumnWidth + origin.x() + kCellLeft, rowY + kCellTop);
            UIWidgets::PAButton* button = addIconCell(content, at, position);
            if (button == nullptr) {
                K_DBGBRK();
                continue;
            }
            IconRecord entry { icon, {}, {} };
            const QString name = QString::fromLatin1(icon->name);
            // Coloured once here, so that painting a cell while the list scrolls only has to draw
            // a finished image. Index 0 is grey and 1 is white, as paintIconButtons expects.
            if (ZephraGUIUtil::colorizeImage(entry.listImages[0], name, kListImageSize, Qt::gray) != 0
                || ZephraGUIUtil::colorizeImage(entry.listImages[1], name, kListImageSize, Qt::white) != 0)
                K_DBGBRK();
            // The icon's name becomes the object name, which lets scrollToCurrentIcon find the
            // button straight from the stored text.
            button->setObjectName(name);
            button->setText(QString::fromLatin1(channelIconCaption(*icon)));
            // The length leaves out the terminating zero.
            button->setStateValue(1, KVariant(icon->name, static_cast<uint32_t>(std::strlen(icon->name))));
            connect(button, &UIWidgets::PAButton::pressed, this, &View_KeyboardChAttribute::pressedIconButton);
            connect(
                button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_KeyboardChAttribute::paintIconButtons);
            // Stores the top of the row, not of the cell, so scrolling to a group keeps the 15
            // pixels above its icons in view.
            if (first)
                m_groupRows.insert(group, rowY);
            // The size before push_back is the index the new record is about to get, so this must
            // stay ahead of it. If a name came twice, the later record would win.
            m_iconsByName.insert(name, m_icons.size());
            m_icons.push_back(std::move(entry));
        }
    }
    // Room for the last row too: with three rows and the origin at 0, rowY is 210 and the height
    // 315.
    content.resize(kContentWidth, rowY + kRowHeight);
}

const View_KeyboardChAttribute::IconRecord* View_KeyboardChAttribute::recordOfTag(int32_t tag) const
{
    // Tags below the icon range give a negative position (205 gives -795) and are turned away
    // before the cast to size_t, which would make them huge.
    const int32_t position = tag - kFirstIconTag;
    return position >= 0 && static_cast<size_t>(position) < m_icons.size() ? &m_icons[static_cast<size_t>(position)]
                                                                           : nullptr;
}

View_KeyboardChAttribute::IconRecord* View_KeyboardChAttribute::currentIconRecord()
{
    // Looks up the stored text on each call, so the result follows the channel without a cached
    // selection. The pointer goes into m_icons and is valid only until buildIconList runs again.
    const auto found = m_iconsByName.constFind(slotText(kIconSlot));
    return found != m_iconsByName.constEnd() ? &m_icons[found.value()] : nullptr;
}

void View_KeyboardChAttribute::pressedIconButton(UIWidgets::PAButton* pButton)
{
    // The button writes the icon itself.
    if (pButton != nullptr && recordOfTag(pButton->tag()) != nullptr && m_iconModeButton != nullptr)
        m_iconModeButton->update();
}

void View_KeyboardChAttribute::updateSampleNames()
{
    const IconRecord* icon = currentIconRecord();
    // An icon outside the list returns before anything is touched, so the buttons and the heading
    // keep their last state.
    if (icon == nullptr || m_iconPanel == nullptr)
        return;
    bool anyName = false;
    for (size_t n = 0; n < kChannelSampleNameCount; ++n) {
        auto* button = qobject_cast<UIWidgets::PAButton*>(
            m_iconPanel->findChildByTag(kFirstSampleNameTag + static_cast<int32_t>(n), -1));
        if (button == nullptr)
            continue;
        const char* sample = icon->row->sampleNames[n];
        // A null entry hides its own button only. With names at 0 and 1 and null after them,
        // buttons 205 and 206 stay visible and 207 to 209 go.
        if (sample == nullptr) {
            button->hide();
            continue;
        }
        anyName = true;
        button->setText(QString::fromLatin1(sample));
        button->show();
        button->update();
    }
    // A heading over no names would read as names missing.
    if (auto* heading = m_iconPanel->findChild<QWidget*>(QString::fromLatin1(kSampleNameHeading)))
        heading->setVisible(anyName);
}

void View_KeyboardChAttribute::releaseButtonSampleName(UIWidgets::PAButton* pButton)
{
    // The button's caption is the name to write, as updateSampleNames put it there. Buttons
    // without a name are hidden and cannot be released.
    if (pButton != nullptr)
        (void)writeText(pButton->text(), kNameSlot, false);
}

void View_KeyboardChAttribute::scrollToGroup(int32_t group)
{
    const auto row = m_groupRows.constFind(group);
    // A group without icons has no entry, and the list then stays where it is.
    if (row != m_groupRows.constEnd() && m_iconTable != nullptr)
        m_iconTable->setOffsetValue(row.value());
}

void View_KeyboardChAttribute::scrollToCurrentIcon()
{
    if (m_iconTable == nullptr)
        return;
    const QString icon = slotText(kIconSlot);
    // findChild with a null name matches any PAButton, which would scroll to an unrelated icon.
    if (icon.isEmpty())
        return;
    auto* button = m_iconTable->findChild<UIWidgets::PAButton*>(icon);
    // Takes the cell's y back to the top of its row, the same kind of value scrollToGroup uses: a
    // cell at y = 225 gives 225 - 15 = 210.
    if (button != nullptr && button->parentWidget() != nullptr)
        m_iconTable->setOffsetValue(button->parentWidget()->y() - kCellTop);
}

// Presses, moves and releases are consumed whatever panel is shown and never reach the base class;
// all other events go there. While the icon panel is shown, a copy is sent to the icon table
// first.
bool View_KeyboardChAttribute::event(QEvent* event)
{
    if (!isMouseEvent(*event))
        return View_AbstractIncoming::event(event);
    // A drag anywhere on the page scrolls the icon list.
    if (m_panelMode == kIconPanel && m_iconTable != nullptr && !m_forwardingMouse) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        // Only the local position is converted to the table's coordinates; window and screen
        // positions hold for both widgets. The copy can live on the stack because sendEvent
        // returns after delivery and does not take ownership.
        QMouseEvent forwarded(mouse.type(), m_iconTable->mapFrom(this, mouse.pos()), mouse.windowPos(),
            mouse.screenPos(), mouse.button(), mouse.buttons(), mouse.modifiers());
        // An event the table ignores comes back up to the page.
        m_forwardingMouse = true;
        // With the flag set, an event that comes back up skips this block and returns true.
        // Without it, the page would send the same event down again without end.
        QCoreApplication::sendEvent(m_iconTable, &forwarded);
        m_forwardingMouse = false;
    }
    return true;
}

// ---- Painting -------------------------------------------------------------------------------

void View_KeyboardChAttribute::paintIconButtons(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    // Done before the record is looked up, so a button with no record is still painted, in plain
    // black.
    painter.fillRect(widget.rect(), Qt::black);
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    const IconRecord* icon = button != nullptr ? recordOfTag(button->tag()) : nullptr;
    if (icon == nullptr)
        return;
    const bool on = button->isOn();
    const QPixmap& image = icon->listImages[on ? 1 : 0];
    painter.drawPixmap((widget.width() - image.width()) / 2, 0, image);
    painter.setFont(UIWidgets::ResourceCache::instance().font(kCaptionFont));
    painter.setPen(QColor(on ? "#ffffff" : "#808080"));
    // The caption has the 40 pixels from y = 50 to the cell's bottom at 90.
    painter.drawText(QRect(0, kCaptionTop, widget.width(), widget.height() - kCaptionTop),
        Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(channelIconCaption(*icon->row)));
    // Marks the selected icon. It is drawn after the caption, so it covers any text reaching down
    // to y = 72.
    if (on)
        (void)UIWidgets::paintHorizontalThreePatchImage(
            painter, QRect(0, kBarTop, widget.width(), kBarHeight), QString::fromLatin1(kFocusBar), kBarEnd, kBarEnd);
}

void View_KeyboardChAttribute::paintSelIconButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    const bool panelShown = m_panelMode == kIconPanel;
    // Drawn before the icon lookup, so the button keeps its face when the channel's icon is not in
    // the list.
    paintModeButtonFace(painter, widget, panelShown);
    IconRecord* icon = currentIconRecord();
    if (icon == nullptr)
        return;
    // A reference into the record, so an image made below is kept and later paints reuse it. Each
    // icon has one image for the hidden panel and one for the shown panel, as their colours
    // differ.
    QPixmap& image = icon->modeImages[panelShown ? 1 : 0];
    if (image.isNull()
        && ZephraGUIUtil::colorizeImage(
               image, QString::fromLatin1(icon->row->name), kModeImageSize, QColor(panelShown ? "#181818" : "#a6a6a6"))
            != 0)
        return;
    painter.drawPixmap(kModeImageAt, image);
}

void View_KeyboardChAttribute::paintIconViewEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), Qt::black);
}

void View_KeyboardChAttribute::paintIconListBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed)
{
    paintIconViewEvent(widget, event, returnConsumed);
}

} // namespace ZEPHRA
