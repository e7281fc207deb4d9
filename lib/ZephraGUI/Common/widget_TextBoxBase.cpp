/*
 * Gives text-entry boxes their common frame: a nine-patch background that follows the focus, an
 * optional CLEAR button and a touch edit bar placed over the parent view. The constructor sets up
 * the box and builds the button; afterwards the slots react to the line edits. A hold or drag
 * release goes through showEditPopup(), which replaces the bar kept in m_editPopup, while a focus
 * loss hides that bar and repaints the box. The background is picked on each paint from
 * hasFocusWithin(), so a focus change shows only once the box is repainted.
 */
#include "ZephraGUI/Common/widget_TextBoxBase.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALineEdit.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_PopupEditMenu.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QTimer>

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {
    using UIWidgets::PAButtonProperty;

    constexpr int32_t kPushButton = 2;
    constexpr int kClearRightMargin = 8;
    constexpr int kSlowSelectMs = 150;
    const char* const kBackground = ":/Common/TextBox/textbox_bg";
    // Without "/" after the colon: the resource system still finds it at the root.
    const char* const kBackgroundFocused = ":Common/TextBox/textbox_bg_selected";

    const ZephraWidgetRecord* clearTable(int32_t tag)
    {
        // Both tables point at this one property block, so it has to be static like them: the
        // returned records must stay valid after the function ends.
        static const PAButtonProperty clear { kPushButton, false, nullptr, 0x84, 1,
            { { KVariant(static_cast<int32_t>(0)), 0, "white", ":/Common/TextBox/textbox_bt_clear",
                  ":/Common/TextBox/textbox_bt_clear_handled", 0, nullptr, nullptr },
                {} },
            0 };
        // One table per tag the boxes use; the records are static.
        static const ZephraWidgetRecord textBox[] = {
            { ZephraWidgetFactory::TypeButton, "CLEAR", 102, 0, 0, 28, 32, nullptr, nullptr, nullptr, 1, 1, 0, nullptr,
                nullptr, &clear, nullptr },
            ZephraWidgetRecord {},
        };
        static const ZephraWidgetRecord addressBox[] = {
            { ZephraWidgetFactory::TypeButton, "CLEAR", 105, 0, 0, 28, 32, nullptr, nullptr, nullptr, 1, 1, 0, nullptr,
                nullptr, &clear, nullptr },
            ZephraWidgetRecord {},
        };
        // Tag 105 picks addressBox; any other tag, not just 102, falls back to textBox and yields
        // a button tagged 102. A new tag therefore needs a table of its own here.
        return tag == addressBox[0].tag ? addressBox : textBox;
    }
} // namespace

Widget_TextBoxBase::Widget_TextBoxBase(
    QWidget* parent, const QRect& geometry, const QString& objectName, int32_t clearTag)
    : PAWidget(parent)
{
    setObjectName(objectName);
    setOpaquePaintEvent(false);
    setFocusPolicy(Qt::StrongFocus);
    setClickable(true);
    setGeometry(geometry);
    // Has to follow setGeometry(), because the button's position is worked out once from the box's
    // current width and height.
    if (clearTag != kNoClear)
        m_clearButton = buildClearButton(clearTag);
}

// The line edits report their focus loss when the widget's own destructor takes them down, after
// this part is gone: their slots must not run on what is left.
Widget_TextBoxBase::~Widget_TextBoxBase()
{
    // children() lists direct children only, so this cuts the signals of line edits that sit
    // immediately under the box.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

// Builds the one-button table under this box and moves the result into place. On failure it breaks
// into the debugger and returns null, and the box goes on without a CLEAR button.
UIWidgets::PAButton* Widget_TextBoxBase::buildClearButton(int32_t tag)
{
    ZephraWidgetFactory factory;
    UIWidgets::PAWidget* built = nullptr;
    if (factory.buildTable(this, clearTable(tag), &built) != UIWidgets::kResultOk) {
        K_DBGBRK();
        return nullptr;
    }
    auto* button = qobject_cast<UIWidgets::PAButton*>(built);
    if (button == nullptr) {
        K_DBGBRK();
        return nullptr;
    }
    // In a box 300 wide and 48 high, a 28 x 32 button lands at x = 299 - 28 - 8 = 263 and y = 23 -
    // 16 = 7, vertically centred by integer division.
    button->move((width() - 1) - button->width() - kClearRightMargin, (height() - 1) / 2 - button->height() / 2);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

bool Widget_TextBoxBase::focusWithin(const QWidget& widget)
{
    if (widget.hasFocus())
        return true;
    const QWidget* window = widget.window();
    const QWidget* focused = window != nullptr ? window->focusWidget() : nullptr;
    // A window remembers its focus widget even while it is inactive, so hasFocus() is asked as
    // well; otherwise an inactive window's box would count as focused.
    return focused != nullptr && widget.isAncestorOf(focused) && focused->hasFocus();
}

bool Widget_TextBoxBase::hasFocusWithin() const
{
    return focusWithin(*this);
}

Widget_PopupEditMenu* Widget_TextBoxBase::editPopup() const
{
    return m_editPopup.data();
}

int32_t Widget_TextBoxBase::showEditPopup(UIWidgets::PALineEdit* lineEdit, const QPoint& pos, int32_t selectionMode)
{
    // All the checks come before the old bar is deleted, so a call that stops at one of them
    // leaves an earlier bar as it was.
    if (!editActive || lineEdit == nullptr)
        return UIWidgets::kResultFailed;
    auto* holder = qobject_cast<UIWidgets::PAWidget*>(parentWidget());
    if (holder == nullptr)
        return UIWidgets::kResultFailed;
    // The bar belongs to the view that directly holds the box.
    auto* view = qobject_cast<UIWidgets::View*>(holder);
    if (view == nullptr)
        return UIWidgets::kResultOk;
    // The position is relative to the line edit and is clamped to its width. With the box at x =
    // 40, the edit at x = 10 and 300 wide, a release at 500 is cut to 300 and anchors the bar at
    // 350 in the view.
    const int x = std::max(0, std::min(pos.x(), lineEdit->width()));
    delete m_editPopup.data();
    m_editPopup
        = new (std::nothrow) Widget_PopupEditMenu(view, this->x() + lineEdit->x() + x, y(), lineEdit, selectionMode);
    // The QPointer is null here only when the allocation failed; the previous bar is already gone
    // by then.
    if (m_editPopup.isNull())
        return UIWidgets::kResultFailed;
    UIWidgets::PAWidget* base = m_editPopup->base();
    if (base != nullptr) {
        const int rightEdge = view->width() - 1;
        // QRect::right() is x + width - 1, hence the matching -1 and +1: in a view 800 wide, a bar
        // of 200 that runs over is moved to 799 - 200 + 1 = 600.
        if (base->geometry().right() > rightEdge)
            base->move(rightEdge - base->width() + 1, base->y());
        // Checked after the right edge, so a bar wider than the view ends at x = 0 with its left
        // end visible.
        if (base->x() < 0)
            base->move(0, base->y());
    }
    m_editPopup->show();
    m_editPopup->raise();
    return UIWidgets::kResultOk;
}

void Widget_TextBoxBase::repaintParent()
{
    if (auto* holder = qobject_cast<UIWidgets::PAWidget*>(parentWidget()))
        holder->update();
}

void Widget_TextBoxBase::pressedLineEdit(UIWidgets::PALineEdit* pLineEdit)
{
    if (pLineEdit != nullptr)
        pLineEdit->setEditFocus();
    repaintParent();
}

void Widget_TextBoxBase::holdReleasedEvent(UIWidgets::PALineEdit* pLineEdit, QPoint pos)
{
    (void)showEditPopup(pLineEdit, pos, Widget_PopupEditMenu::kAfterHold);
}

void Widget_TextBoxBase::dragReleasedEvent(UIWidgets::PALineEdit* pLineEdit, QPoint pos)
{
    (void)showEditPopup(pLineEdit, pos, Widget_PopupEditMenu::kAfterDrag);
}

void Widget_TextBoxBase::focusOutLineEdit(UIWidgets::PALineEdit*)
{
    update();
    // Hidden, not deleted: editPopup() still returns the bar until the next showEditPopup()
    // replaces it.
    if (!m_editPopup.isNull())
        m_editPopup->hide();
}

void Widget_TextBoxBase::applyTextLook(QLineEdit& edit, int32_t fontKey)
{
    edit.setFont(UIWidgets::ResourceCache::instance().font(static_cast<uint32_t>(fontKey)));
    QPalette palette = edit.palette();
    // Set for all three groups so the text stays white when the window is inactive or the edit is
    // disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::Text, Qt::white);
    edit.setPalette(palette);
}

void Widget_TextBoxBase::selectAllOnFocus(UIWidgets::PALineEdit& lineEdit)
{
    const bool slow = ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kOtherApplication;
    // Even with 0 ms the selection runs only after control returns to the event loop. The line
    // edit is the timer's context object, so nothing is called if it is destroyed first.
    QTimer::singleShot(slow ? kSlowSelectMs : 0, &lineEdit, &UIWidgets::PALineEdit::onFocusInSelect);
}

void Widget_TextBoxBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // hasFocusWithin() is virtual, so a derived box can widen or narrow what counts as focused for
    // its background.
    UIWidgets::paintBackground(painter, rect(), UIWidgets::BackgroundNinePatch,
        QString::fromLatin1(hasFocusWithin() ? kBackgroundFocused : kBackground));
}

} // namespace ZEPHRA
