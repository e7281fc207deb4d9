/*
 * Builds a three-button bar from a record table, places it at the touched point and runs the
 * released button's command on the target's QLineEdit. The constructor settles the position, the
 * pointer side and which buttons are enabled; nothing here updates them later. Mouse events on the
 * buttons mark the base as handled and repaint it, and menuPaintEvent() then chooses the images
 * from the buttons' pressed state. Pointer positions and button tags share the values 1 to 3, so
 * m_pointer can be passed straight to button().
 */
#include "ZephraGUI/Common/widget_PopupEditMenu.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALineEdit.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {
    using UIWidgets::PAButtonProperty;

    constexpr int32_t kPushButton = 2;
    constexpr int32_t kCentred = 0x84;
    constexpr int32_t kButtonFont = 5;
    constexpr int kBarTopAbove = 54;
    constexpr int32_t kCopy = 1;
    constexpr int32_t kCut = 2;
    constexpr int32_t kPaste = 3;

    const char* const kBar = ":/Common/Keyboard/pop_menu";
    const char* const kBarHandled[] = { ":/Common/Keyboard/pop_menu_handled_left",
        ":/Common/Keyboard/pop_menu_handled_center", ":/Common/Keyboard/pop_menu_handled_right" };
    const char* const kNozzle = ":/Common/Keyboard/pop_menu_nozzle";
    const char* const kNozzleHandled = ":/Common/Keyboard/pop_menu_nozzle_handled";

    PAButtonProperty barButton(const char* caption)
    {
        return PAButtonProperty { kPushButton, false, caption, kCentred, 1,
            { { KVariant(static_cast<int32_t>(0)), kButtonFont, "white", nullptr, nullptr, 0, nullptr, nullptr }, {} },
            0 };
    }

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t tag, int32_t x, int32_t width, const void* block,
        const ZephraWidgetRecord* children)
    {
        return ZephraWidgetRecord { type, name, tag, x, 0, width, Widget_PopupEditMenu::kBarHeight, nullptr, nullptr,
            nullptr, 1, 0, 0, nullptr, nullptr, block, children };
    }

    const ZephraWidgetRecord* layoutTable()
    {
        // The records hold the addresses of these properties and of the button array, so all of
        // them are static and outlive the call. An empty record closes each list.
        static const PAButtonProperty copy = barButton("COPY");
        static const PAButtonProperty cut = barButton("CUT");
        static const PAButtonProperty paste = barButton("PASTE");
        static const ZephraWidgetRecord buttons[] = {
            record(ZephraWidgetFactory::TypeButton, nullptr, kCopy, 10, 70, &copy, nullptr),
            record(ZephraWidgetFactory::TypeButton, nullptr, kCut, 80, 70, &cut, nullptr),
            record(ZephraWidgetFactory::TypeButton, nullptr, kPaste, 150, 70, &paste, nullptr),
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord table[] = {
            record(ZephraWidgetFactory::TypeBase, "BASE", 0, 0, Widget_PopupEditMenu::kBarWidth, nullptr, buttons),
            ZephraWidgetRecord {},
        };
        return table;
    }

    bool clipboardHasText()
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard != nullptr && !clipboard->text().isEmpty();
    }
} // namespace

Widget_PopupEditMenu::Widget_PopupEditMenu(
    UIWidgets::View* view, int x, int y, UIWidgets::PALineEdit* target, int32_t selectionMode)
    : LocalPopup(view, false)
    , m_target(target)
{
    setObjectName(QStringLiteral("Widget_PopupEditMenu"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != 0)
        K_DBGBRK();
    m_base = findChildByTag(0, -1);
    if (m_base == nullptr) {
        K_DBGBRK();
        return;
    }
    // Centres the bar on the finger, then holds it inside the popup. With a width of 1024, x = 50
    // gives -64, which becomes 0 with the pointer under COPY; x = 1000 gives 886, which becomes
    // 796 with the pointer under PASTE.
    int left = x - kBarWidth / 2;
    if (left < 0) {
        left = 0;
        m_pointer = kPointerLeft;
    } else if (left + kBarWidth > width()) {
        left = width() - kBarWidth;
        m_pointer = kPointerRight;
    }
    // The bar is 62 high and starts 54 above y, so its last 8 pixels reach below the text box's
    // top edge.
    m_base->move(left, y - kBarTopAbove);
    connect(m_base, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_PopupEditMenu::menuPaintEvent);
    for (auto* key : m_base->findChildren<UIWidgets::PAButton*>()) {
        const int32_t tag = key->tag();
        // COPY and CUT need the selection that a drag leaves behind. PASTE depends on the
        // clipboard at this moment; a later clipboard change does not alter the button.
        key->setEnabled(tag == kPaste ? clipboardHasText() : selectionMode == kAfterDrag);
        connect(key, &UIWidgets::PAButton::released, this, &Widget_PopupEditMenu::releaseButton);
        connect(key, &UIWidgets::PAWidget::delegateMouseEvent, this, &Widget_PopupEditMenu::menuMouseEvent);
    }
}

UIWidgets::PAButton* Widget_PopupEditMenu::button(int32_t tag) const
{
    // The range check also keeps out tag 0, which is the base itself.
    if (m_base == nullptr || tag < kCopy || tag > kPaste)
        return nullptr;
    return qobject_cast<UIWidgets::PAButton*>(m_base->findChildByTag(tag, -1));
}

UIWidgets::PAButton* Widget_PopupEditMenu::pressedButton() const
{
    for (int32_t tag = kCopy; tag <= kPaste; ++tag) {
        UIWidgets::PAButton* key = button(tag);
        if (key != nullptr && key->isPressed())
            return key;
    }
    return nullptr;
}

void Widget_PopupEditMenu::menuMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed)
{
    if (m_base != nullptr) {
        if (event.type() == QEvent::MouseButtonPress)
            m_base->setHandled(true);
        else if (event.type() == QEvent::MouseButtonRelease)
            m_base->setHandled(false);
        // The base draws the pressed look for the buttons, so it is repainted on each of their
        // mouse events, moves included.
        m_base->update();
    }
    // Events of a disabled button are reported as consumed; those of an enabled one go on to the
    // button.
    returnConsumed = !widget.isEnabled();
}

void Widget_PopupEditMenu::menuPaintEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    const UIWidgets::PAButton* pressed = widget.isHandled() ? pressedButton() : nullptr;
    // pressedButton() yields only tags 1 to 3, which keeps the index in range: PASTE, tag 3, takes
    // entry 2, the right-hand image.
    const QString bar = QString::fromLatin1(pressed != nullptr ? kBarHandled[pressed->tag() - 1] : kBar);
    UIWidgets::paintImage(painter, QPoint(0, 0), bar);
    const UIWidgets::PAButton* under = button(m_pointer);
    if (under == nullptr)
        return;
    const QString nozzle = QString::fromLatin1(under->isPressed() ? kNozzleHandled : kNozzle);
    const QSize size = UIWidgets::imageSize(nozzle);
    const QRect keyRect = under->geometry();
    // The button's geometry is in the base's coordinates, the same as the painter's. bottom() is
    // the last pixel inside, hence the + 1: a button 62 high and a nozzle 10 high put the nozzle's
    // top at 52.
    UIWidgets::paintImage(
        painter, QPoint(keyRect.center().x() - size.width() / 2, keyRect.bottom() + 1 - size.height()), nozzle);
}

void Widget_PopupEditMenu::releaseButton(UIWidgets::PAButton* pButton)
{
    // The target is a QPointer, so it reads as null once the line edit has been destroyed, and the
    // release then does nothing.
    if (pButton == nullptr || !pButton->isEnabled() || m_target.isNull())
        return;
    QLineEdit& line = m_target->edit();
    switch (pButton->tag()) {
    case kCopy:
        line.copy();
        break;
    case kCut:
        line.cut();
        break;
    case kPaste:
        line.paste();
        break;
    default:
        return;
    }
    hide();
}

} // namespace ZEPHRA
