/*
 * Shows one preset row of the library list and turns presses on it into lock, rating and drag
 * signals. The child widgets are built from a static table, and the cell paints the lock,
 * timestamp and rating columns itself through their paint delegates, reading the current item each
 * time. These columns let the mouse through, so the cell gets the events and works out by position
 * which column was meant. In the editor, a row must be held for the system's drag time before a
 * move starts a drag.
 */
#include "ZephraGUI/Service/widget_LibraryListCell.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_Label.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFontMedium16 = 10;
    constexpr int32_t kFontBold16 = 11;
    constexpr int32_t kFontMedium18 = 12;
    // Qt::AlignLeft (0x01) combined with Qt::AlignVCenter (0x80).
    constexpr int kLeftCentred = 0x81;
    constexpr int32_t kSmallIcon = 0;
    constexpr int32_t kLightShade = 1;
    const QPoint kIconPosition(24, 7);
    // Used for the Category label of the table and for the tile that takes its place, so both
    // cover the same area.
    const QRect kCategoryRect(0, 0, 76, 45);

    ZephraWidgetRecord child(uint32_t type, const char* name, const QRect& geometry, const void* properties)
    {
        return ZephraWidgetRecord { type, name, 0, geometry.x(), geometry.y(), geometry.width(), geometry.height(),
            nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, properties, nullptr };
    }

    const ZephraWidgetRecord* cellLayout()
    {
        // Static, because the table below keeps only a pointer to it.
        static const UIWidgets::PALabelProperty title { false, kFontMedium18, "#808080", kLeftCentred, nullptr,
            KVariant(), 0, nullptr };
        static const UIWidgets::PABaseProperty conflict { KVariant(), UIWidgets::BackgroundImage,
            ":/Service/Library/lib_ind_conflict" };
        using F = ZephraWidgetFactory;
        // Only a pointer is returned, without a count, so the empty record at the end marks where
        // the table stops and must stay last.
        static const ZephraWidgetRecord table[] = {
            child(F::TypeLabel, "Category", kCategoryRect, nullptr),
            child(F::TypeBase, "Conflict", QRect(8, 2, 64, 12), &conflict),
            child(F::ConsoleLabel, "Title", QRect(76, 0, 163, 45), &title),
            child(F::TypeButton, "Lock", QRect(253, 0, 54, 45), nullptr),
            child(F::TypeLabel, "Timestamp", QRect(308, 0, 94, 45), nullptr),
            child(F::TypeButton, "Rating", QRect(403, 0, 60, 45), nullptr),
            ZephraWidgetRecord {},
        };
        return table;
    }

    QString utf8(const KVariant& value)
    {
        return QString::fromUtf8(value.getString());
    }
} // namespace

// ---- Channel tile ---------------------------------------------------------------------------

Widget_LibraryListCell::WidgetChID::WidgetChID(QWidget* parent)
    : UIWidgets::PABase(parent)
    , m_cache(kCategoryRect.size())
{
    setGeometry(kCategoryRect);
    setObjectName(QStringLiteral("WidgetChID"));
    setClickable(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Widget_LibraryListCell::WidgetChID::setContents(
    const QString& categoryKey, const QString& icon, const QString& colour)
{
    m_categoryKey = categoryKey;
    m_icon = icon;
    m_colour = colour;
    // Only marks the picture as outdated. The costly colouring waits for the next paint, so
    // several changes in a row are paid for once.
    m_dirty = true;
    update();
}

void Widget_LibraryListCell::WidgetChID::setSelected(bool selected)
{
    // The cached picture stays valid, because selection affects only the text, which is drawn
    // fresh at each paint.
    m_selected = selected;
    update();
}

void Widget_LibraryListCell::WidgetChID::paintEvent(QPaintEvent*)
{
    if (m_dirty) {
        m_cache.fill(Qt::transparent);
        QColor colour;
        QPixmap icon;
        // If the colour or the icon cannot be resolved, the cache stays transparent and the tile
        // shows its text alone. The dirty mark is cleared all the same, so the next attempt comes
        // with new contents.
        if (ZephraGUIUtil::channelColor(colour, m_colour, kLightShade) == UIWidgets::kResultOk
            && ZephraGUIUtil::colorizeImage(icon, m_icon, kSmallIcon, colour) == UIWidgets::kResultOk) {
            QPainter cachePainter(&m_cache);
            cachePainter.drawPixmap(kIconPosition, icon);
        }
        m_dirty = false;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
    UIWidgets::paintText(painter, QRect(5, 17, width(), 16), m_categoryKey,
        m_selected ? kFontBold16 : kFontMedium16, textColour(m_selected), kLeftCentred, -1, nullptr, false);
}

// ---- Cell -----------------------------------------------------------------------------------

Widget_LibraryListCell::Widget_LibraryListCell(QWidget* parent, int32_t row, ItemCache* item)
    : Widget_ServiceListCell(parent, row, item)
{
    setObjectName(QStringLiteral("Widget_LibraryListCell"));
    ZephraWidgetFactory factory;
    if (factory.build(this, cellLayout()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // The table's Category label is only a placeholder; it is removed so that the tile can take
    // its area. If the build failed and there is no label, deleting null does nothing.
    delete findChild<UIWidgets::PALabel*>(QStringLiteral("Category"), Qt::FindDirectChildrenOnly);
    m_tile = new WidgetChID(this);
    setTitleLabel(findChild<Widget_Label*>(QStringLiteral("Title")));
    m_lock = findChild<UIWidgets::PAButton*>(QStringLiteral("Lock"));
    m_rating = findChild<UIWidgets::PAButton*>(QStringLiteral("Rating"));
    if (auto* conflict = findChild<UIWidgets::PABase*>(QStringLiteral("Conflict")))
        conflict->hide();

    const struct {
        const char* name;
        void (Widget_LibraryListCell::*slot)(UIWidgets::PAWidget&, QPaintEvent&, bool&);
    } painters[] = { { "Lock", &Widget_LibraryListCell::paintLock },
        { "Timestamp", &Widget_LibraryListCell::paintTimestamp }, { "Rating", &Widget_LibraryListCell::paintRating } };
    // A missing column stops in the debugger but does not end the loop, so the remaining columns
    // still get their painter.
    for (const auto& painter : painters) {
        auto* column = findChild<UIWidgets::PAWidget*>(QString::fromLatin1(painter.name));
        if (column == nullptr) {
            K_DBGBRK();
            continue;
        }
        // The cell's presses and drags belong to the cell and the table behind it.
        column->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(column, &UIWidgets::PAWidget::delegatePaintEvent, this, painter.slot);
    }
    // Comes last because it fills the tile and the title, which must exist by then.
    setRowItem(row, item);
}

LibraryItemCache* Widget_LibraryListCell::libraryItem() const
{
    // Gives null for a row without an item and for an item of another type, so callers have to
    // test the result.
    return dynamic_cast<LibraryItemCache*>(itemData());
}

bool Widget_LibraryListCell::isEditor()
{
    return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
}

int32_t Widget_LibraryListCell::setRowItem(int32_t row, ItemCache* item)
{
    setRow(row);
    // The item must be stored before libraryItem is called, since that reads it back; otherwise
    // the row would show the previous preset.
    setItemData(item);
    const LibraryItemCache* preset = libraryItem();
    if (preset != nullptr) {
        m_tile->setContents(QString::fromUtf8(getLibraryCategoryKey(preset->category)), utf8(preset->icon),
            utf8(preset->colour));
    } else {
        // A row without a preset still sets the tile, so a reused cell does not keep the icon of
        // its last preset.
        m_tile->setContents(QString::fromUtf8(getLibraryCategoryKey(LibraryItemCache::kCategoryNoTable)), QString(),
            QString());
    }
    m_tile->setSelected(preset != nullptr && preset->isSelected());
    showTitle(preset != nullptr ? utf8(preset->title) : QString());
    update();
    return UIWidgets::kResultOk;
}

void Widget_LibraryListCell::selectionShown(bool isSelected)
{
    m_tile->setSelected(isSelected);
}

void Widget_LibraryListCell::stopDragTimer()
{
    if (m_dragTimer != 0)
        killTimer(m_dragTimer);
    // Zero means no timer is running, so the method can be called at any time, even twice.
    m_dragTimer = 0;
}

void Widget_LibraryListCell::rowPressed()
{
    if (!isEditor())
        return;
    // Each press starts over: a drag armed earlier is dropped and the hold time counts from zero.
    m_dragArmed = false;
    stopDragTimer();
    m_dragTimer = startTimer(QApplication::startDragTime(), Qt::CoarseTimer);
}

void Widget_LibraryListCell::movedWhilePressed()
{
    // A move before the hold time has passed does nothing. Once armed, each further move sends the
    // signal again until the release or the next press.
    if (m_dragArmed && isEditor())
        emit startDrag(this, row());
}

void Widget_LibraryListCell::releasedAt(const QPoint& position)
{
    // Toggling works in every application type, unlike dragging. The columns do not overlap: Lock
    // spans x 253 to 306 and Rating 403 to 462, so one release can hit only one of them.
    if (m_lock != nullptr && covers(m_lock, position))
        emit toggledLock(*m_lock, row());
    if (m_rating != nullptr && covers(m_rating, position))
        emit toggledRating(*m_rating, row());
    if (isEditor()) {
        // A release before the hold time ends must stop the timer, or it would arm a drag with no
        // button held.
        stopDragTimer();
        m_dragArmed = false;
    }
}

void Widget_LibraryListCell::timerEvent(QTimerEvent* event)
{
    if (event != nullptr && m_dragTimer != 0 && event->timerId() == m_dragTimer) {
        // A QObject timer repeats, so it is stopped at its first tick to act as a single shot.
        stopDragTimer();
        m_dragArmed = true;
        return;
    }
    Widget_ServiceListCell::timerEvent(event);
}

void Widget_LibraryListCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundNinePatch,
        selected() ? QStringLiteral(":/Service/Library/lib_cell_selected")
                   : QStringLiteral(":/Service/Library/lib_cell"));
}

QString Widget_LibraryListCell::ratingImage(int32_t rating)
{
    switch (rating) {
    case 1:
        return QStringLiteral(":/Service/Library/lib_rate_low");
    case 2:
        return QStringLiteral(":/Service/Library/lib_rate_mid");
    case 3:
        return QStringLiteral(":/Service/Library/lib_rate_high");
    // Covers 0 and any value outside 1 to 3.
    default:
        return QStringLiteral(":/Service/Library/lib_rate_none");
    }
}

void Widget_LibraryListCell::paintLock(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    const LibraryItemCache* item = libraryItem();
    // A row without an item is painted as unlocked, whereas the rating column stays blank for it.
    paintLockMark(widget, item != nullptr && item->protect != 0);
}

void Widget_LibraryListCell::paintRating(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    const LibraryItemCache* item = libraryItem();
    if (item == nullptr)
        return;
    const QString image = ratingImage(item->rating);
    const QPixmap pixmap = UIWidgets::ResourceCache::instance().pixmap(image);
    QPainter painter(&widget);
    // Aligned to the right edge: a picture 40 wide in the 60 wide column starts at x 20.
    UIWidgets::paintImage(painter, QPoint(widget.width() - pixmap.width(), 0), image);
}

void Widget_LibraryListCell::paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    // Moves only the left and top edges inward, so the 94 by 45 column leaves 91 by 40 for the
    // text.
    if (const LibraryItemCache* item = libraryItem())
        paintTimeStamp(widget, widget.rect().adjusted(3, 5, 0, 0), item->timeStampText);
}

} // namespace ZEPHRA
