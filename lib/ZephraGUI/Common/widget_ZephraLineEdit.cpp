/*
 * Runs a desktop-style edit menu for the line edit and, in the editor application, filters the
 * events that would disturb the edit around it. showContextMenu() keeps the open menu in m_menu
 * while exec() blocks; during that time eventFilter() consults it through isMenuVisible() to hold
 * back key presses and focus losses. Once the menu closes, m_menu is cleared first, and then the
 * edit either regains the focus or reports the focus loss.
 */
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <memory>
#include <new>

namespace ZEPHRA {

namespace {
    QString menuText(const char* text)
    {
        // The "QLineEdit" context lets the entries use Qt's own translations, so the source texts
        // must match Qt's exactly to be found.
        return QCoreApplication::translate("QLineEdit", text);
    }

    QString menuText(const char* text, QKeySequence::StandardKey key)
    {
        // QMenu shows what follows the tab in its shortcut column, such as "&Copy", tab, "Ctrl+C".
        // It is display text only and registers no shortcut.
        return menuText(text) + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    }

    bool isEditor()
    {
        return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
    }
} // namespace

Widget_ZephraLineEdit::Widget_ZephraLineEdit(QWidget* parent)
    : PALineEdit(parent)
{
}

Widget_ZephraLineEdit::~Widget_ZephraLineEdit()
{
    // The menu's parent is the widget given to showContextMenu(), which need not be this one, so
    // it would not necessarily go away with the line edit.
    delete m_menu;
}

bool Widget_ZephraLineEdit::isMenuVisible() const
{
    return m_menu != nullptr && m_menu->isVisible();
}

bool Widget_ZephraLineEdit::showContextMenu(QWidget* parent, const QPoint& globalPos)
{
    delete m_menu;
    m_menu = new (std::nothrow) QMenu(parent);
    if (m_menu == nullptr)
        return false;
    m_menu->setObjectName(QStringLiteral("qt_edit_menu"));
    QLineEdit& line = edit();
    const bool editable = !line.isReadOnly();
    // In a password or no-echo mode Cut and Copy stay disabled, so hidden text does not reach the
    // clipboard; Delete remains available.
    const bool plainEcho = line.echoMode() == QLineEdit::Normal;
    const bool selected = line.hasSelectedText();
    if (editable) {
        m_menu->addAction(menuText("&Undo", QKeySequence::Undo), &line, &QLineEdit::undo)
            ->setEnabled(line.isUndoAvailable());
        m_menu->addAction(menuText("&Redo", QKeySequence::Redo), &line, &QLineEdit::redo)
            ->setEnabled(line.isRedoAvailable());
        m_menu->addSeparator();
        m_menu->addAction(menuText("&Cut", QKeySequence::Cut), &line, &QLineEdit::cut)
            ->setEnabled(selected && plainEcho);
    }
    m_menu->addAction(menuText("&Copy", QKeySequence::Copy), &line, &QLineEdit::copy)
        ->setEnabled(selected && plainEcho);
    if (editable) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        m_menu->addAction(menuText("&Paste", QKeySequence::Paste), &line, &QLineEdit::paste)
            ->setEnabled(clipboard != nullptr && !clipboard->text().isEmpty());
        m_menu->addAction(menuText("Delete"), this, &Widget_ZephraLineEdit::deleteSelectedText)
            ->setEnabled(!line.text().isEmpty() && selected);
    }
    m_menu->addSeparator();
    // Disabled when there is nothing left to select: with "abcd" in the edit it is enabled while
    // "ab" is selected and disabled once all four characters are.
    m_menu->addAction(menuText("Select All", QKeySequence::SelectAll), &line, &QLineEdit::selectAll)
        ->setEnabled(!line.text().isEmpty() && line.selectedText() != line.text());
    // Blocks in a nested event loop; the chosen entry's slot has already run when this returns.
    const QAction* chosen = m_menu->exec(globalPos);
    // The menu goes before anything it triggered can run into it again.
    std::unique_ptr<QMenu> finished(m_menu);
    // From here isMenuVisible() is false, so the filter no longer holds back key presses or
    // window-activation focus losses while the code below runs.
    m_menu = nullptr;
    // In the editor the focus loss caused by the popup was swallowed, so a dismissed menu has to
    // announce it here.
    if (chosen != nullptr)
        setEditFocus();
    else
        emit focusOut(this);
    return true;
}

void Widget_ZephraLineEdit::deleteSelectedText()
{
    // Without a selection, del() would remove the character to the right of the cursor, hence the
    // check.
    QLineEdit& line = edit();
    if (line.hasSelectedText())
        line.del();
    line.deselect();
}

bool Widget_ZephraLineEdit::swallowedInEditor(const QEvent& event) const
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        // buttons() holds every button currently down, so this matches the right button alone; a
        // right press while the left is held passes through.
        return static_cast<const QMouseEvent&>(event).buttons() == Qt::RightButton;
    case QEvent::KeyPress:
        return isMenuVisible();
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
        // A popup taking the focus is always ignored, but a window change only while the menu is
        // open; otherwise it is a real focus loss.
        return reason == Qt::PopupFocusReason || (reason == Qt::ActiveWindowFocusReason && isMenuVisible());
    }
    default:
        return false;
    }
}

bool Widget_ZephraLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the event before both the inner QLineEdit and the base class filter see
    // it.
    if (watched == &edit() && event != nullptr && isEditor() && swallowedInEditor(*event))
        return true;
    return PALineEdit::eventFilter(watched, event);
}

void Widget_ZephraLineEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Replaces the base class's painting, so the background of the box behind stays visible.
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundColour, QStringLiteral("transparent"));
}

} // namespace ZEPHRA
