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

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFontMedium14 = 6;
    constexpr int32_t kFontBold14 = 7;
    constexpr int32_t kFontMedium18 = 12;
    constexpr int32_t kFontBold18 = 13;
    constexpr int kNumberAlignment = 0xA4;
    constexpr int kLeftCentred = 0x81;
    const char* const kLastSceneImage = ":/Service/Scene/scn_lastscene";
    const char* const kFadeImage = ":/Service/Scene/scn_list_fade";
    const char* const kLockImage = ":/Service/Scene/scn_lock";

    const QColor& white()
    {
        static const QColor colour(QStringLiteral("#FFFFFF"));
        return colour;
    }

    const QColor& grey()
    {
        static const QColor colour(QStringLiteral("#808080"));
        return colour;
    }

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
    : ZephraTableCell(parent, row, item)
{
    // Registered once for the process; later cells find it cached.
    UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(kLastSceneImage), true);
    setFixedSize(kWidth, kHeight);
    setObjectName(QStringLiteral("Widget_SceneListCell"));
    ZephraWidgetFactory factory;
    if (factory.build(this, cellLayout()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_title = findChild<Widget_Label*>(QStringLiteral("Title"));
    m_lock = findChild<UIWidgets::PAButton*>(QStringLiteral("Lock"));
    setItem(row, item);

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
    if (m_title != nullptr)
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
}

SceneItemCache* Widget_SceneListCell::sceneItem() const
{
    return dynamic_cast<SceneItemCache*>(itemData());
}

bool Widget_SceneListCell::selected() const
{
    const SceneItemCache* item = sceneItem();
    return item != nullptr ? item->isSelected() : PATableCell::isHighlighted();
}

void Widget_SceneListCell::applyTitleLook(bool isSelected)
{
    m_title->setFontKey(isSelected ? kFontBold18 : kFontMedium18);
    m_title->setTextColor(isSelected ? white() : grey());
}

int32_t Widget_SceneListCell::setItem(int32_t row, ItemCache* item)
{
    setRow(row);
    setItemData(item);
    if (m_title != nullptr) {
        m_title->stopScroll();
        m_title->resetScroll();
        const SceneItemCache* scene = sceneItem();
        m_title->setText(scene != nullptr ? utf8(scene->title) : QString());
        applyTitleLook(scene != nullptr && scene->isSelected());
    }
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_SceneListCell::setHighlighted(bool highlighted)
{
    PATableCell::setHighlighted(highlighted);
    SceneItemCache* item = sceneItem();
    if (item == nullptr || item->isSelected() == highlighted)
        return UIWidgets::kResultOk;
    item->setSelected(highlighted);
    update();
    if (m_title == nullptr)
        return UIWidgets::kResultOk;
    applyTitleLook(highlighted);
    if (highlighted) {
        m_title->startScroll(true);
    } else {
        m_title->stopScroll();
        m_title->resetScroll();
    }
    return UIWidgets::kResultOk;
}

bool Widget_SceneListCell::isHighlighted() const
{
    return selected();
}

double Widget_SceneListCell::textScrollPosition() const
{
    return m_title != nullptr ? m_title->scrollPosition() : 0.0;
}

int32_t Widget_SceneListCell::setTextScrollPosition(double position)
{
    if (m_title == nullptr)
        return UIWidgets::kResultOk;
    return m_title->setScrollPosition(position);
}

void Widget_SceneListCell::stopPressTimer()
{
    if (m_pressTimer != 0)
        killTimer(m_pressTimer);
    m_pressTimer = 0;
}

void Widget_SceneListCell::emitPressed()
{
    emit pressed(this, row());
    update();
}

void Widget_SceneListCell::timerEvent(QTimerEvent* event)
{
    if (event == nullptr || m_pressTimer == 0 || event->timerId() != m_pressTimer)
        return;
    stopPressTimer();
    if (m_pressState != Pending)
        return;
    m_pressState = Pressed;
    emitPressed();
}

void Widget_SceneListCell::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    m_pressPosition = event->pos();
    if (m_pressDelay == 0) {
        m_pressState = Pressed;
        emitPressed();
        return;
    }
    stopPressTimer();
    m_pressTimer = startTimer(m_pressDelay, Qt::CoarseTimer);
    if (m_pressTimer == 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "<< PAButton::mousePressEvent - couldn't start timer");
        m_pressState = Idle;
    } else {
        m_pressState = Pending;
    }
    // The table behind sees the press too, so that a drag scrolls it.
    event->ignore();
}

void Widget_SceneListCell::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    if (m_pressState == Pending && (event->pos() - m_pressPosition).manhattanLength() > kPressSlack) {
        stopPressTimer();
        m_pressState = Dragging;
    }
    if (m_pressState == Pending || m_pressState == Dragging)
        event->ignore();
}

void Widget_SceneListCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    const int32_t state = m_pressState;
    m_pressState = Idle;
    switch (state) {
    case Pending:
        stopPressTimer();
        emitPressed();
        finishRelease(event->pos());
        break;
    case Pressed:
        finishRelease(event->pos());
        break;
    case Dragging:
        break;
    default:
        return;
    }
    event->ignore();
}

void Widget_SceneListCell::finishRelease(const QPoint& position)
{
    // Edges included, as the lock area is drawn.
    if (m_lock != nullptr) {
        const QRect area = m_lock->geometry();
        if (position.x() >= area.left() && position.x() <= area.left() + area.width() && position.y() >= area.top()
            && position.y() <= area.top() + area.height())
            emit toggledLock(*m_lock, row());
    }
    emit released(this, row());
    update();
}

void Widget_SceneListCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundImage,
        selected() ? QStringLiteral(":/Service/Scene/scn_cell_selected") : QStringLiteral(":/Service/Scene/scn_cell"));
}

QRect Widget_SceneListCell::textRect(const QWidget& widget)
{
    return widget.rect().adjusted(8, 3, 0, 0);
}

void Widget_SceneListCell::paintLastScene(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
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
    const ItemCache* item = itemData();
    if (item == nullptr)
        return;
    const bool isSelected = selected();
    QPainter painter(&widget);
    UIWidgets::paintText(painter, widget.rect(), utf8(item->getKey()), isSelected ? kFontBold18 : kFontMedium18,
        isSelected ? white() : grey(), kNumberAlignment, -1, nullptr, false);
}

void Widget_SceneListCell::paintFadeTime(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    const SceneItemCache* item = sceneItem();
    if (item == nullptr)
        return;
    const bool isSelected = selected();
    QPainter painter(&widget);
    UIWidgets::paintText(painter, textRect(widget), utf8(item->fadeText), isSelected ? kFontBold14 : kFontMedium14,
        item->fadingOn && isSelected ? white() : grey(), kLeftCentred, 14, nullptr, false);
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
    if (item == nullptr || item->protectState != SceneItemCache::kProtected)
        return;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(kLockImage));
}

void Widget_SceneListCell::paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    const SceneItemCache* item = sceneItem();
    if (item == nullptr)
        return;
    const bool isSelected = selected();
    QPainter painter(&widget);
    UIWidgets::paintText(painter, textRect(widget), utf8(item->timeStampText), isSelected ? kFontBold14 : kFontMedium14,
        isSelected ? white() : grey(), kLeftCentred, 16, nullptr, false);
}

} // namespace ZEPHRA
