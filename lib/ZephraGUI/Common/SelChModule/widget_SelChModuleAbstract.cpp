/*
 * Common behaviour of a channel module panel: it resolves its parameters for one channel, follows
 * whether its module is the open one, remembers which child last had focus and opens the module's
 * own view. Slot 0 ties this together: a child gaining focus or the open button being released
 * writes m_moduleId there, and modelValueChanged() restores or drops the focus according to the
 * value. connectChildFocus() reaches only children that already exist, so it has to run after they
 * are created.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"

#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraView.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "surface/surface_PanelLEDState.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <string>

namespace ZEPHRA {

namespace {
    const char* const kPanelGround = "#2b2b2b";
    const char* const kJumpImage = ":/Common/Button/bt_jump_off";
    const char* const kJumpImageHandled = ":/Common/Button/bt_jump_off_handled";
    constexpr int32_t kPlainPush = 2;

    // Every PAWidget below `root`, depth first in child order.
    template <typename Visit> bool forEachDescendant(const QWidget& root, Visit visit)
    {
        // A visitor returning true ends the whole walk, and that true is passed up through each
        // level; false carries on. Plain QWidgets are not visited but are still searched, so a
        // PAWidget nested in one is found. The loop runs over the live child list, so a visitor
        // must not add or remove children.
        for (QObject* child : root.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget == nullptr)
                continue;
            if (auto* paWidget = qobject_cast<UIWidgets::PAWidget*>(widget)) {
                if (visit(*paWidget))
                    return true;
            }
            if (forEachDescendant(*widget, visit))
                return true;
        }
        return false;
    }

    // Nearest ZephraView above the widget, not counting the widget itself; null when there is
    // none.
    ZephraView* enclosingView(const QWidget& widget)
    {
        for (QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
            if (auto* view = qobject_cast<ZephraView*>(parent))
                return view;
        }
        return nullptr;
    }
} // namespace

// Slot 0 is bound to kOpenModule here; isOpenModule() and modelValueChanged() rely on that slot.
Widget_SelChModuleAbstract::Widget_SelChModuleAbstract(QWidget* parent)
    : PAWidget(parent)
{
    setObjectName(QStringLiteral("Widget_SelChModuleAbstract"));
    setOpaquePaintEvent(true);
    (void)setParameterName(QString::fromLatin1(kOpenModule), 0, false);
}

Widget_SelChModuleAbstract::~Widget_SelChModuleAbstract() = default;

// Puts the channel's address in place of the alias: with an address of "X",
// "#SEL_CH/ToStereo:0/Pan:0" becomes "X/ToStereo:0/Pan:0". A parameter without the alias passes
// unchanged.
bool Widget_SelChModuleAbstract::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    // Without a channel the alias stays, so the name binds nothing.
    if (!m_chInfo.isValid())
        return true;
    std::string address;
    // A negative result leaves the alias in the name.
    if (m_chInfo.getAddress(address, true) >= 0)
        parameter.replace(QLatin1String("#SEL_CH"), QString::fromStdString(address));
    return false;
}

int32_t Widget_SelChModuleAbstract::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    if (slot != 0)
        return UIWidgets::kResultOk;
    // When this module opens, a child that already has focus keeps it, and only a panel without
    // focus goes back to the remembered child.
    UIWidgets::PAWidget* focused = focusedChild();
    if (isOpenModule()) {
        if (focused == nullptr)
            (void)restoreFocus();
        (void)releaseShift(false);
    } else {
        // Saved before the focus is cleared, since focusedChild() finds nothing afterwards.
        if (focused != nullptr)
            m_lastFocusName = focused->objectName();
        clearChildFocus();
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleAbstract::setChInfo(const ZephraChInfo& channel)
{
    // Stored before rebinding, because evaluateParameterAddress() takes the address from m_chInfo.
    m_chInfo = channel;
    (void)rebindParameters(true);
    (void)refreshPanel();
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleAbstract::updateMeter()
{
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleAbstract::clearChildFocus()
{
    (void)forEachDescendant(*this, [](UIWidgets::PAWidget& widget) {
        if (widget.hasFocus())
            widget.clearFocus();
        return false;
    });
}

// Gives focus to the first visible, enabled child bearing the remembered name, so names should be
// unique within a panel. Fails when no name is stored or no such child is found.
int32_t Widget_SelChModuleAbstract::restoreFocus()
{
    const ZephraView* view = enclosingView(*this);
    // A panel whose view is not on top leaves the focus where it is and still reports Ok.
    if (view == nullptr || !view->isTopView())
        return UIWidgets::kResultOk;
    if (m_lastFocusName.isEmpty())
        return UIWidgets::kResultFailed;
    const bool found = forEachDescendant(*this, [this](UIWidgets::PAWidget& widget) {
        if (!widget.isVisible() || !widget.isEnabled() || widget.objectName() != m_lastFocusName)
            return false;
        widget.setFocus(Qt::OtherFocusReason);
        return true;
    });
    return found ? UIWidgets::kResultOk : UIWidgets::kResultFailed;
}

int32_t Widget_SelChModuleAbstract::setViewParameters(const QVariantMap& parameters)
{
    // Replaces the earlier map as a whole; openModuleView() reads it later.
    m_viewParameters = parameters;
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleAbstract::openModuleView()
{
    // Noted before the new view opens and can take the focus away, so that restoreFocus() can find
    // the child again.
    if (UIWidgets::PAWidget* focused = focusedChild())
        m_lastFocusName = focused->objectName();
    if (m_moduleViewName.isEmpty())
        return UIWidgets::kResultFailed;
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    if (guiSystem == nullptr)
        return UIWidgets::kResultFailed;
    // Works on a copy, so the scroll position added below does not stay in m_viewParameters. It
    // replaces a "_ScrollVertical" passed in by the caller; without an overview holder the
    // caller's entries go through unchanged.
    QVariantMap properties = m_viewParameters;
    if (UIWidgets::ViewHolder* overview = guiSystem->holder(QStringLiteral("View_Overview")))
        properties[QStringLiteral("_ScrollVertical")] = overview->viewInfo().property(QStringLiteral("_ChBarScroll"));
    return guiSystem->openView(m_moduleViewName, properties, true);
}

int32_t Widget_SelChModuleAbstract::paintPanelBackground(QPainter&)
{
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleAbstract::refreshPanel()
{
    return UIWidgets::kResultOk;
}

// Sets the Shift LED state to 0 whatever flag is passed.
int32_t Widget_SelChModuleAbstract::releaseShift(bool)
{
    return Surface::setPanelLEDState("Shift", 0, 0);
}

void Widget_SelChModuleAbstract::paintOpenButton(PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr) {
        returnConsumed = false;
        return;
    }
    QPainter painter(button);
    // The button is marked as painting opaquely, so its whole area is filled before the image is
    // drawn.
    painter.fillRect(button->rect(), QColor(QLatin1String(kPanelGround)));
    const char* image = button->isHandled() ? kJumpImageHandled : kJumpImage;
    painter.drawPixmap(0, 0, UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(image)));
}

// Marks the module as open first, then opens its view.
void Widget_SelChModuleAbstract::releasedOpenButton(UIWidgets::PAButton*)
{
    (void)setParameterValue(KVariant(m_moduleId), 0);
    (void)openModuleView();
}

void Widget_SelChModuleAbstract::focusEventChildren(PAWidget& widget, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    // Losing focus changes nothing here, so the last name survives for restoreFocus().
    if (event.type() != QEvent::FocusIn)
        return;
    m_lastFocusName = widget.objectName();
    (void)setParameterValue(KVariant(m_moduleId), 0);
}

void Widget_SelChModuleAbstract::mouseEventOpenButtonWrapper(PAWidget&, QMouseEvent& event, bool&)
{
    // Lets a press on the wrapper act on the button. sendEvent() delivers at once, while the event
    // is still alive; the check covers a wrapper whose button has not been made yet.
    if (m_openButton != nullptr)
        (void)QCoreApplication::sendEvent(m_openButton, &event);
}

void Widget_SelChModuleAbstract::paintPanelBG(PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    {
        // The inner scope ends this painter before the function returns, since Qt allows only one
        // active painter on a widget and the widget may still paint itself.
        QPainter painter(&widget);
        painter.fillRect(widget.rect(), QColor(QLatin1String(kPanelGround)));
    }
    returnConsumed = false;
}

int32_t Widget_SelChModuleAbstract::createOpenButton(const QRect& buttonRect, const QRect& wrapperRect)
{
    // A null wrapper rectangle (zero width and height) means a button without a wrapper. The
    // wrapper is created first because Qt stacks later siblings on top; the other way round its
    // opaque ground would cover the button where they overlap.
    if (!wrapperRect.isNull()) {
        auto* wrapper = new UIWidgets::PABase(this);
        wrapper->setObjectName(QStringLiteral("OpenBtnWrapper"));
        wrapper->setGeometry(wrapperRect);
        wrapper->setOpaquePaintEvent(true);
        wrapper->setClickable(true);
        (void)wrapper->setBackground(KVariant(static_cast<int32_t>(0)), 1, kPanelGround);
        connect(wrapper, &UIWidgets::PAWidget::delegateMouseEvent, this,
            &Widget_SelChModuleAbstract::mouseEventOpenButtonWrapper);
        m_openButtonWrapper = wrapper;
    }
    auto* button = new UIWidgets::PAButton(this, kPlainPush, QString(), 0);
    button->setGeometry(buttonRect);
    button->setObjectName(QStringLiteral("OpenBtn"));
    button->setOpaquePaintEvent(true);
    connect(button, &UIWidgets::PAButton::released, this, &Widget_SelChModuleAbstract::releasedOpenButton);
    connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_SelChModuleAbstract::paintOpenButton);
    m_openButton = button;
    return UIWidgets::kResultOk;
}

// A hidden child does not count even if it holds the focus; null when no visible child has it.
UIWidgets::PAWidget* Widget_SelChModuleAbstract::focusedChild() const
{
    UIWidgets::PAWidget* focused = nullptr;
    (void)forEachDescendant(*this, [&focused](UIWidgets::PAWidget& widget) {
        if (!widget.isVisible() || !widget.hasFocus())
            return false;
        focused = &widget;
        return true;
    });
    return focused;
}

bool Widget_SelChModuleAbstract::isOpenModule() const
{
    return parameterInt(0) == m_moduleId;
}

bool Widget_SelChModuleAbstract::isOwnerViewTop() const
{
    const ZephraView* view = enclosingView(*this);
    return view != nullptr && view->isTopView();
}

int32_t Widget_SelChModuleAbstract::killTimerIfRunning(int& timerId)
{
    // 0 stands for no timer, and the caller's id is reset through the reference, so calling twice
    // is harmless.
    if (timerId != 0)
        killTimer(timerId);
    timerId = 0;
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleAbstract::connectChildFocus()
{
    (void)forEachDescendant(*this, [this](UIWidgets::PAWidget& widget) {
        // The unique connection allows another call after children are added, without existing
        // ones reporting their focus twice.
        connect(&widget, &UIWidgets::PAWidget::delegateFocusEvent, this,
            &Widget_SelChModuleAbstract::focusEventChildren, Qt::UniqueConnection);
        return false;
    });
}

void Widget_SelChModuleAbstract::paintEvent(QPaintEvent*)
{
    // This painter stays active during the hook, which has to draw with it rather than open a
    // second one on the panel.
    QPainter painter(this);
    (void)paintPanelBackground(painter);
}

} // namespace ZEPHRA
