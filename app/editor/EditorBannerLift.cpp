#include "editor/EditorBannerLift.h"

#include "UI/GUIWidget/gui_PAButton.h"

#include <QEvent>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <new>

namespace ZEPHRA {

namespace {
    // The sibling painted just above the widget, if any.
    QWidget* siblingAbove(QWidget& widget)
    {
        QWidget* parent = widget.parentWidget();
        if (parent == nullptr)
            return nullptr;
        bool passed = false;
        for (QObject* child : parent->children()) {
            if (child == &widget) {
                passed = true;
                continue;
            }
            auto* sibling = qobject_cast<QWidget*>(child);
            if (passed && sibling != nullptr)
                return sibling;
        }
        return nullptr;
    }

    // What a user presses or types into: buttons and whatever takes the focus by a click.
    bool isControl(const QWidget& widget)
    {
        return qobject_cast<const UIWidgets::PAButton*>(&widget) != nullptr
            || (widget.focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
    }
} // namespace

EditorBannerLift::EditorBannerLift(QWidget* editorArea, QWidget* consoleScreen, const QRect& bannerRect)
    : m_bannerRect(bannerRect)
    , m_editorArea(editorArea)
    , m_consoleScreen(consoleScreen)
{
    if (editorArea == nullptr || consoleScreen == nullptr)
        return;
    m_overlay = new (std::nothrow) QWidget(editorArea);
    if (m_overlay == nullptr)
        return;
    m_overlay->setObjectName(QStringLiteral("EditorBannerLift"));
    m_overlay->setAttribute(Qt::WA_NoSystemBackground);
    m_overlay->setAttribute(Qt::WA_TranslucentBackground);
    m_overlay->setGeometry(consoleScreen->geometry());
    // Everywhere else the popup below takes the clicks.
    m_overlay->setMask(QRegion(bannerRect));
    m_overlay->hide();
    consoleScreen->installEventFilter(this);
}

EditorBannerLift::~EditorBannerLift()
{
    drop();
    if (m_consoleScreen != nullptr)
        m_consoleScreen->removeEventFilter(this);
}

void EditorBannerLift::lift(QWidget* banner, QWidget* popup)
{
    if (banner == nullptr || m_overlay == nullptr)
        return;
    watchPopup(popup);
    if (m_banner != nullptr) {
        updateMask();
        m_overlay->raise();
        return;
    }
    const bool visible = banner->isVisibleTo(banner->parentWidget());
    m_above = siblingAbove(*banner);
    m_banner = banner;
    banner->setParent(m_overlay);
    banner->setVisible(visible);
    updateMask();
    m_overlay->show();
    m_overlay->raise();
}

void EditorBannerLift::drop()
{
    QWidget* banner = m_banner;
    m_banner = nullptr;
    if (banner != nullptr && m_consoleScreen != nullptr) {
        const bool visible = banner->isVisibleTo(banner->parentWidget());
        banner->setParent(m_consoleScreen);
        if (m_above != nullptr && m_above->parentWidget() == m_consoleScreen)
            banner->stackUnder(m_above);
        else
            banner->raise();
        banner->setVisible(visible);
    }
    m_above = nullptr;
    watchPopup(nullptr);
    if (m_overlay != nullptr)
        m_overlay->hide();
}

void EditorBannerLift::watchPopup(QWidget* popup)
{
    if (popup == m_popup)
        return;
    if (m_popup != nullptr)
        m_popup->removeEventFilter(this);
    m_popup = popup;
    if (popup != nullptr)
        popup->installEventFilter(this);
}

void EditorBannerLift::updateMask()
{
    if (m_overlay == nullptr)
        return;
    QRegion strip(m_bannerRect);
    // Mapped within the editor window: the screen's coordinates pass through the view's zoom, the
    // controls' sizes do not.
    QWidget* editor = m_overlay->window();
    if (m_popup != nullptr && m_popup->window() == editor) {
        const QPoint overlayOrigin = m_overlay->mapTo(editor, QPoint(0, 0));
        for (QWidget* child : m_popup->findChildren<QWidget*>()) {
            if (isControl(*child) && child->isVisibleTo(m_popup))
                strip -= QRect(child->mapTo(editor, QPoint(0, 0)) - overlayOrigin, child->size());
        }
    }
    m_overlay->setMask(strip);
}

bool EditorBannerLift::eventFilter(QObject* watched, QEvent* event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    // The console screen moves when the window widens; the lifted banner goes with it.
    if (watched == m_consoleScreen && m_overlay != nullptr && moved)
        m_overlay->setGeometry(m_consoleScreen->geometry());
    // The popup places its panel once it has taken the new size: the controls are looked up then.
    if (moved && m_banner != nullptr && (watched == m_consoleScreen || watched == m_popup))
        QTimer::singleShot(0, this, &EditorBannerLift::updateMask);
    return QObject::eventFilter(watched, event);
}

} // namespace ZEPHRA
