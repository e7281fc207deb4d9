/*
 * Builds one row of the scene list from a static layout table and draws it from the scene item the
 * row points at. The constructor creates the children through the widget factory, hands the title
 * label to the base class, fills the row and then connects the column painters to their children's
 * delegatePaintEvent. The title text is pushed into its label, while the other columns read the
 * item at paint time, so a repaint is what shows a changed item. Mouse input goes to the cell
 * itself: the base class runs the press gesture, and releasedAt turns a release over the lock
 * column into a signal.
 */
#include "ZephraGUI/Service/widget_SceneListCell.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_Label.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    // The keys come in pairs of one size: a text takes the bold one while its row is selected and
    // the medium one otherwise.
    constexpr int32_t kFontMedium14 = 6;
    constexpr int32_t kFontBold14 = 7;
    constexpr int32_t kFontMedium18 = 12;
    constexpr int32_t kFontBold18 = 13;
    constexpr int kNumberAlignment = 0xA4;
    constexpr int kLeftCentred = 0x81;
    const char* const kLastSceneImage = ":/Service/Scene/scn_lastscene";
    const char* const kFadeImage = ":/Service/Scene/scn_list_fade";
    const char* const kLockImage = ":/Service/Scene/scn_lock";

    // The table and the property records it points to are static, because the rows hold bare
    // addresses of title, lock and fadeOn that must outlive this call. The constructor looks the
    // children up by these names, so a rename has to be made in both places. Fade time and fading
    // mark are stacked in the column at 356: the text starts at 1 and is 24 high, so the mark
    // begins at 25. The empty record closes the table, which is passed on without a count.
    const ZephraWidgetRecord* cellLayout()
    {
        static const UIWidgets::PALabelProperty title { false, kFontMedium18, "#808080", kLeftCentred, nullptr,
            KVariant(), 0, nullptr };
        static const UIWidgets::PAButtonProperty lock { 0, false, nullptr, 0x84, 1,
            { { KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage, kLockImage,
                  ":/Service/Scene/scn_lock_handled" },
                {} },
            0 };
        static const UIWidgets::PABaseProperty fadeOn { KVariant(), UIWidgets::BackgroundImage, kFadeImage };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, "LastScene", 0, 0, 0, 38, 46, nullptr, nullptr, nullptr, 0, 0, 0, nullptr,
                nullptr, nullptr, nullptr },
            { ZephraWidgetFactory::TypeLabel, "No.", 0, 38, 0, 44, 46, nullptr, nullptr, nullptr, 0, 0, 0, nullptr,
                nullptr, nullptr, nullptr },
            { ZephraWidgetFactory::ConsoleLabel, "Title", 0, 95, 0, 260, 46, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &title, nullptr },
            { ZephraWidgetFactory::TypeButton, "Lock", 0, 416, 0, 54, 46, nullptr, nullptr, nullptr, 0, 0, 0, nullptr,
                nullptr, &lock, nullptr },
            { ZephraWidgetFactory::TypeLabel, "Timestamp", 0, 471, 0, 105, 46, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, nullptr, nullptr },
            { ZephraWidgetFactory::TypeLabel, "LabelFadeTime", 0, 356, 1, 59, 24, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, nullptr, nullptr },
            { ZephraWidgetFactory::TypeBase, "BaseFadeOn", 0, 356, 25, 59, 17, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &fadeOn, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    QString utf8(const KVariant& value)
    {
        return QString::fromUtf8(value.getString());
    }
} // namespace

Widget_SceneListCell::Widget_SceneListCell(QWidget* parent, int32_t row, ItemCache* item)
    : Widget_ServiceListCell(parent, row, item)
{
    // Registered once for the process; later cells find it cached.
    UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(kLastSceneImage), true);
    setObjectName(QStringLiteral("Widget_SceneListCell"));
    ZephraWidgetFactory factory;
    // If K_DBGBRK returns after a failed build, the constructor carries on: a child that was not
    // made is found as null, and the title, the lock and the painted columns are each checked for
    // null before use.
    if (factory.build(this, cellLayout()) != UIWidgets::kResultOk)
        K_DBGBRK();
    setTitleLabel(findChild<Widget_Label*>(QStringLiteral("Title")));
    m_lock = findChild<UIWidgets::PAButton*>(QStringLiteral("Lock"));
    // Has to follow setTitleLabel, because showTitle does nothing while the cell has no title
    // label.
    setItem(row, item);

    // Pairs the layout name of a child with the slot that draws it. Title is left out, as its
    // label gets text, font and colour through the base class.
    const struct {
        const char* name;
        void (Widget_SceneListCell::*slot)(UIWidgets::PAWidget&, QPaintEvent&, bool&);
    } painters[] = { { "LastScene", &Widget_SceneListCell::paintLastScene }, { "No.", &Widget_SceneListCell::paintNo },
        { "Timestamp", &Widget_SceneListCell::paintTimestamp },
        { "LabelFadeTime", &Widget_SceneListCell::paintFadeTime }, { "BaseFadeOn", &Widget_SceneListCell::paintFadeOn },
        { "Lock", &Widget_SceneListCell::paintLock } };
    for (const auto& painter : painters) {
        auto* child = findChild<UIWidgets::PAWidget*>(QString::fromLatin1(painter.name));
        if (child == nullptr) {
            K_DBGBRK();
            continue;
        }
        // The cell's presses and drags belong to the cell and the table behind it.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(child, &UIWidgets::PAWidget::delegatePaintEvent, this, painter.slot);
    }
}

SceneItemCache* Widget_SceneListCell::sceneItem() const
{
    // A null item also casts to null, so callers need a single check for no item and for an item
    // of another type.
    return dynamic_cast<SceneItemCache*>(itemData());
}

int32_t Widget_SceneListCell::setItem(int32_t row, ItemCache* item)
{
    // Row and item go in before showTitle, which takes the title's font and colour from the
    // selection held in the item.
    setRow(row);
    setItemData(item);
    const SceneItemCache* scene = sceneItem();
    showTitle(scene != nullptr ? utf8(scene->title) : QString());
    update();
    return UIWidgets::kResultOk;
}

void Widget_SceneListCell::releasedAt(const QPoint& position)
{
    // The lock button lets mouse events through and so cannot notice a click itself; the position
    // is tested here instead. The signal goes out whatever the protect state is, and the item is
    // left unchanged.
    if (m_lock != nullptr && covers(m_lock, position))
        emit toggledLock(*m_lock, row());
}

void Widget_SceneListCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundImage,
        selected() ? QStringLiteral(":/Service/Scene/scn_cell_selected") : QStringLiteral(":/Service/Scene/scn_cell"));
}

QRect Widget_SceneListCell::textRect(const QWidget& widget)
{
    // The right and bottom edges stay put: a 59 by 24 child gives an area of 51 by 21 starting at
    // (8, 3).
    return widget.rect().adjusted(8, 3, 0, 0);
}

void Widget_SceneListCell::paintLastScene(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // Set before the early return, so the answer is the same whether or not the row has a mark to
    // show.
    returnConsumed = true;
    const SceneItemCache* item = sceneItem();
    if (item == nullptr || !item->current)
        return;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, widget.rect().topLeft() + QPoint(0, 3), QString::fromLatin1(kLastSceneImage));
}

void Widget_SceneListCell::paintNo(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    // The number is the item's key, which ItemCache itself offers, so no cast to a scene item is
    // needed.
    const ItemCache* item = itemData();
    if (item == nullptr)
        return;
    const bool isSelected = selected();
    QPainter painter(&widget);
    UIWidgets::paintText(painter, widget.rect(), utf8(item->getKey()), isSelected ? kFontBold18 : kFontMedium18,
        textColour(isSelected), kNumberAlignment, -1, nullptr, false);
}

void Widget_SceneListCell::paintFadeTime(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    const SceneItemCache* item = sceneItem();
    if (item == nullptr)
        return;
    const bool isSelected = selected();
    QPainter painter(&widget);
    // Font and colour follow different conditions: the font turns bold with the selection, but
    // white also needs fadingOn. A selected row with fading off is therefore bold and grey.
    UIWidgets::paintText(painter, textRect(widget), utf8(item->fadeText), isSelected ? kFontBold14 : kFontMedium14,
        textColour(item->fadingOn && isSelected), kLeftCentred, 14, nullptr, false);
}

void Widget_SceneListCell::paintFadeOn(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    const SceneItemCache* item = sceneItem();
    if (item == nullptr || !item->fadingOn)
        return;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(kFadeImage));
}

void Widget_SceneListCell::paintLock(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    const SceneItemCache* item = sceneItem();
    // No item, an item of another type and a protect state other than kProtected all leave the
    // column without a mark.
    paintLockMark(widget, item != nullptr && item->protectState == SceneItemCache::kProtected);
}

void Widget_SceneListCell::paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    if (const SceneItemCache* item = sceneItem())
        paintTimeStamp(widget, textRect(widget), item->timeStampText);
}

} // namespace ZEPHRA
