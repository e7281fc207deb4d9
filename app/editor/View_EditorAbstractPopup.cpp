/*
 * Runs the open and close cycle the connection popups share and sends commands to the link thread.
 * Opening notes the focus and turns the menus off; closing undoes both, so the two must stay
 * paired. A popup that closes itself only posts the close, and the pending flag covers the time
 * until the next open. The GUI system lookup falls back to a null object, so callers need no null
 * check.
 */
#include "editor/View_EditorAbstractPopup.h"

#include "TMS/AbstractMessage.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NullGUISystem.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "editor/IEditorConnectionHost.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {
    // Alpha 192 of 255 lets about a quarter of the editor show through.
    const QColor kDimColour(0, 0, 0, 192);
}

UIWidgets::IGUISystem& connectionGUISystem()
{
    UIWidgets::IGUISystem* found = findGUISystem();
    return found != nullptr ? *found : UIWidgets::NullGUISystem::instance();
}

int32_t sendSyncCommand(const QString& command, const QVariantMap& texts)
{
    TMS::AbstractMessage message;
    int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    if (result < 0)
        return result;
    result = message.setStringParameter("CommandName", command.toUtf8().constData());
    // The first parameter that fails ends the loop, and its result is returned with nothing sent.
    for (auto it = texts.cbegin(); result >= 0 && it != texts.cend(); ++it)
        result = message.setStringParameter(it.key().toUtf8().constData(), it.value().toString().toUtf8().constData());
    if (result < 0)
        return result;
    return message.sendWithWaitingTo("Sync");
}

View_EditorAbstractPopup::View_EditorAbstractPopup(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    if (viewInfo != nullptr)
        setGeometry(connectionGUISystem().layer(viewInfo->layerName()).rect());
    setOpaquePaintEvent(false);
}

View_EditorAbstractPopup::~View_EditorAbstractPopup() = default;

QWidget* View_EditorAbstractPopup::editorFocus() const
{
    return window()->focusWidget();
}

int32_t View_EditorAbstractPopup::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    QWidget* focused = editorFocus();
    // Focus already inside the popup is not noted, so opening it again keeps the control from the
    // first time.
    if (focused != this && !isAncestorOf(focused))
        m_focusBeforeOpen = focused;
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    m_closePending = false;
    IEditorConnectionHost* host = findEditorConnectionHost();
    // Without a host the popup is open all the same, with the geometry it has and the menus
    // untouched.
    if (host == nullptr)
        return result;
    QSize windowSize;
    if (host->getMainWindowSize(windowSize) >= 0)
        setGeometry(QRect(QPoint(0, 0), windowSize));
    host->setMenuEnabled(false);
    return result;
}

int32_t View_EditorAbstractPopup::eventClose()
{
    const int32_t result = ZephraView::eventClose();
    // A refused close leaves the menus off and the noted control in place, since the popup is
    // still open.
    if (result < 0)
        return result;
    if (IEditorConnectionHost* host = findEditorConnectionHost())
        host->setMenuEnabled(true);
    // The QPointer reads null when the control was deleted while the popup was open.
    QWidget* previous = m_focusBeforeOpen;
    m_focusBeforeOpen = nullptr;
    QWidget* focused = editorFocus();
    // Focus that has moved to a control outside the popup meanwhile stays there.
    if (previous != nullptr && (focused == nullptr || focused == this || isAncestorOf(focused)))
        previous->setFocus(Qt::OtherFocusReason);
    return result;
}

void View_EditorAbstractPopup::paintEvent(QPaintEvent* event)
{
    if (!m_dim)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), kDimColour);
}

QRect View_EditorAbstractPopup::centredPanel(const QSize& area, const QSize& panel)
{
    // A 600x300 panel in 1920x1080 sits at 660, 390; a panel larger than the area gets a negative
    // corner.
    return QRect(area.width() / 2 - panel.width() / 2, area.height() / 2 - panel.height() / 2, panel.width(),
        panel.height());
}

void View_EditorAbstractPopup::closePopupLayer()
{
    // Set before the close is posted, so that a canceled handler already sees it.
    m_closePending = true;
    connectionGUISystem().closeView(QStringLiteral("LayerEditorPopup"), QString(), true);
    emit canceled();
}

void View_EditorAbstractPopup::requestDisconnect()
{
    connectionGUISystem().notifyView({ { QStringLiteral("_Disconnect"), QStringLiteral("Disconnect") } },
        QStringLiteral("LayerEditorConnect"), QStringLiteral("View_EditorConnect"), true);
    // The thread ignores the request when no link exists; a refusal here means it does not run.
    if (sendSyncCommand(QStringLiteral("Disconnect")) < 0)
        K_DBGBRK();
}

} // namespace ZEPHRA
