/*
 * Builds, paints and positions the pieces of a text-entry box as free functions that keep no
 * changing state of their own. The caller hands in the box, the line edit and, for the edit bar,
 * the QPointer that remembers the open bar, so tracking the bar and deciding whether it may open
 * stay with the caller. Widget_TextBoxBase carries the same logic in its own members, so a change
 * made here does not reach it.
 */
#include "ZephraGUI/Common/widget_TextBoxParts.h"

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
namespace TextBoxParts {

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
            // Shared by both tables through a pointer, so it must live as long as the static
            // records do.
            static const PAButtonProperty clear { kPushButton, false, nullptr, 0x84, 1,
                { { KVariant(static_cast<int32_t>(0)), 0, "white", ":/Common/TextBox/textbox_bt_clear",
                      ":/Common/TextBox/textbox_bt_clear_handled", 0, nullptr, nullptr },
                    {} },
                0 };
            // One table per tag the boxes use; the records are static.
            static const ZephraWidgetRecord textBox[] = {
                { ZephraWidgetFactory::TypeButton, "CLEAR", 102, 0, 0, 28, 32, nullptr, nullptr, nullptr, 1, 1, 0,
                    nullptr, nullptr, &clear, nullptr },
                ZephraWidgetRecord {},
            };
            static const ZephraWidgetRecord addressBox[] = {
                { ZephraWidgetFactory::TypeButton, "CLEAR", 105, 0, 0, 28, 32, nullptr, nullptr, nullptr, 1, 1, 0,
                    nullptr, nullptr, &clear, nullptr },
                ZephraWidgetRecord {},
            };
            // Only 105 selects addressBox. Every other value gets textBox, whose button carries
            // tag 102 whatever was asked for.
            return tag == addressBox[0].tag ? addressBox : textBox;
        }
    } // namespace

    // The box must already have its final size, since the button is placed from it once. Either
    // failure breaks into the debugger and returns null, so callers have to check the result
    // before using it.
    UIWidgets::PAButton* buildClearButton(UIWidgets::PAWidget& box, int32_t tag)
    {
        ZephraWidgetFactory factory;
        UIWidgets::PAWidget* built = nullptr;
        if (factory.buildTable(&box, clearTable(tag), &built) != UIWidgets::kResultOk) {
            K_DBGBRK();
            return nullptr;
        }
        auto* button = qobject_cast<UIWidgets::PAButton*>(built);
        if (button == nullptr) {
            K_DBGBRK();
            return nullptr;
        }
        // The -1 terms work with the last pixel index: for a box 400 wide and a button 28 wide, x
        // = 399 - 28 - 8 = 363, which leaves 9 free pixels at the right.
        button->move(
            (box.width() - 1) - button->width() - kClearRightMargin, (box.height() - 1) / 2 - button->height() / 2);
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    }

    bool hasFocusWithin(const QWidget& box)
    {
        if (box.hasFocus())
            return true;
        const QWidget* window = box.window();
        const QWidget* focused = window != nullptr ? window->focusWidget() : nullptr;
        // The window's focus widget is only the one it would give the focus to, so the final
        // hasFocus() rules out an inactive window.
        return focused != nullptr && box.isAncestorOf(focused) && focused->hasFocus();
    }

    void paintBackground(QPainter& painter, const QRect& rect, bool focused)
    {
        // The framework function of the same name does the drawing; this one only maps the focus
        // flag to an image.
        UIWidgets::paintBackground(painter, rect, UIWidgets::BackgroundNinePatch,
            QString::fromLatin1(focused ? kBackgroundFocused : kBackground));
    }

    void applyTextLook(QLineEdit& edit, int32_t fontKey)
    {
        edit.setFont(UIWidgets::ResourceCache::instance().font(static_cast<uint32_t>(fontKey)));
        QPalette palette = edit.palette();
        // A palette keeps one text colour per group, so setting only the active one would let the
        // colour change when the window loses activation.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            palette.setColor(group, QPalette::Text, Qt::white);
        edit.setPalette(palette);
    }

    void selectAllOnFocus(UIWidgets::PALineEdit& lineEdit)
    {
        const bool slow = ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kOtherApplication;
        // Deferred through the event loop even at 0 ms, so the current focus handling finishes
        // before the text is selected. Destroying the line edit cancels the call.
        QTimer::singleShot(slow ? kSlowSelectMs : 0, &lineEdit, &UIWidgets::PALineEdit::onFocusInSelect);
    }

    // Unlike Widget_TextBoxBase::showEditPopup(), this does not look at editActive; a caller that
    // can be inactive has to test that first.
    int32_t openEditPopup(UIWidgets::PAWidget& box, UIWidgets::PALineEdit& lineEdit, const QPoint& pos,
        int32_t selectionMode, QPointer<Widget_PopupEditMenu>& popup)
    {
        auto* holder = qobject_cast<UIWidgets::PAWidget*>(box.parentWidget());
        if (holder == nullptr)
            return UIWidgets::kResultFailed;
        // The bar belongs to the view that directly holds the box.
        auto* view = qobject_cast<UIWidgets::View*>(holder);
        // Returning here or above leaves an existing popup untouched, because it is deleted only
        // further down.
        if (view == nullptr)
            return UIWidgets::kResultOk;
        const int x = std::max(0, std::min(pos.x(), lineEdit.width()));
        // The sum is in view coordinates only because the view is the box's direct parent and the
        // line edit's x() is relative to the box. A negative release position counts as 0, the
        // edit's left end.
        const QPoint anchor(box.x() + lineEdit.x() + x, box.y());
        // Deleting clears the caller's QPointer, so it never dangles, even if the allocation below
        // fails.
        delete popup.data();
        popup = new (std::nothrow) Widget_PopupEditMenu(view, anchor.x(), anchor.y(), &lineEdit, selectionMode);
        if (popup.isNull())
            return UIWidgets::kResultFailed;
        UIWidgets::PAWidget* base = popup->base();
        if (base != nullptr) {
            const int rightEdge = view->width() - 1;
            // A bar of 300 in a view 800 wide may start at 500 at most: 799 - 300 + 1.
            if (base->geometry().right() > rightEdge)
                base->move(rightEdge - base->width() + 1, base->y());
            // The left edge wins over the right one when the bar is wider than the view.
            if (base->x() < 0)
                base->move(0, base->y());
        }
        popup->show();
        // Puts the bar above its sibling widgets, which could otherwise cover it.
        popup->raise();
        return UIWidgets::kResultOk;
    }

} // namespace TextBoxParts
} // namespace ZEPHRA
