#include "editor/EditorBannerLift.h"

#include <QEvent>
#include <QRegion>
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
} // namespace

EditorBannerLift::EditorBannerLift(QWidget* editorArea, QWidget* consoleScreen, const QRect& bannerRect)
    : m_editorArea(editorArea)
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

void EditorBannerLift::lift(QWidget* banner)
{
    if (banner == nullptr || m_overlay == nullptr)
        return;
    if (m_banner != nullptr) {
        m_overlay->raise();
        return;
    }
    const bool visible = banner->isVisibleTo(banner->parentWidget());
    m_above = siblingAbove(*banner);
    m_banner = banner;
    banner->setParent(m_overlay);
    banner->setVisible(visible);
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
    if (m_overlay != nullptr)
        m_overlay->hide();
}

bool EditorBannerLift::eventFilter(QObject* watched, QEvent* event)
{
    // The console screen moves when the window widens; the lifted banner goes with it.
    if (watched == m_consoleScreen && m_overlay != nullptr
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_overlay->setGeometry(m_consoleScreen->geometry());
    return QObject::eventFilter(watched, event);
}

} // namespace ZEPHRA
