/*
 * Switches one tile between a gate and a ducker thumbnail, both created with the tile and kept at
 * its size. chooseChild() reads the type parameter, hides one child and shows the other; channel
 * changes, recompute(), type changes and show events all go through it, and shownChild() then
 * tells the other methods which one is up. Channel, style and blinking go to both children, so the
 * hidden one is ready when the type changes, while focus goes to the shown one alone. The
 * children's signals are passed on as the tile's own, except the background request, which the
 * tile answers by painting.
 */
#include "ZephraGUI/Common/widget_ModuleThumbGateDuck.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbGate.h"

#include <QPainter>

#include <cstring>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSlotType = 2;
    const char* const kType = "#SEL_CH/Gate:0/Bank:0/Type:0";
    const char* const kGateType = "GATE";
    constexpr int kThumbWidth = 97;
    constexpr int kThumbHeight = 62;
    constexpr int32_t kChildTag = 6;
    constexpr int32_t kChViewTag = 7;
    constexpr int kHoldMs = 300;
    const char* const kBarBackground = ":/ChBar/cbr_bg";
    const char* const kBarSelectedFrame = ":/ChBar/cbr_frame_selch";
    const QColor kBottomLine(0x5e, 0x5e, 0x5e);

    int32_t tagFor(int32_t style)
    {
        return style == ThumbChView ? kChViewTag : kChildTag;
    }

    // The channel bar above `widget`, found by its object name.
    const QObject* channelBarAbove(const QWidget& widget)
    {
        // The search starts at the parent, so the widget itself is not a candidate. Null means
        // that no bar lies above it.
        for (const QObject* up = widget.parent(); up != nullptr; up = up->parent()) {
            if (up->objectName() == QLatin1String("ChBar") || up->objectName() == QLatin1String("Widget_ChBar"))
                return up;
        }
        return nullptr;
    }
} // namespace

// The child pointers start as null, and the handlers that use them test for that, so a call before
// the children exist does nothing to them. The base setThumbStyle() is called by its qualified
// name because there are no children to pass the style to yet.
Widget_ModuleThumbGateDuck::Widget_ModuleThumbGateDuck(QWidget* parent, int32_t style)
    : Widget_AbstractModuleThumb(parent, style)
    , m_gate(nullptr)
    , m_ducker(nullptr)
{
    (void)Widget_AbstractModuleThumb::setThumbStyle(style);
    // The opaque attribute promises Qt that every pixel gets painted, so nothing beneath is drawn
    // first. In CH VIEW onPaintBackground() paints nothing, so there the attribute must be off.
    setAttribute(Qt::WA_OpaquePaintEvent, style != ThumbChView);
    setTag(tagFor(style));
    setObjectName(QStringLiteral("GateDucking"));
    resize(kThumbWidth, kThumbHeight);
    m_gate = new Widget_ModuleThumbGate(this, style);
    m_ducker = new Widget_ModuleThumbDucker(this, style);
    for (Widget_AbstractModuleThumb* child :
        { static_cast<Widget_AbstractModuleThumb*>(m_gate), static_cast<Widget_AbstractModuleThumb*>(m_ducker) }) {
        child->setTag(kChildTag);
        child->setHoldTime(kHoldMs);
        // Both start hidden, so shownChild() returns null until chooseChild() has run.
        child->hide();
        // Signals are chained to the tile's own signals, so a listener connects to the tile once
        // and need not follow which child is shown.
        connect(child, &UIWidgets::PAButton::pressed, this, &UIWidgets::PAButton::pressed);
        connect(child, &Widget_AbstractModuleThumb::refreshFocus, this, &Widget_AbstractModuleThumb::refreshFocus);
        connect(
            child, &Widget_AbstractModuleThumb::paintBackground, this, &Widget_ModuleThumbGateDuck::onPaintBackground);
        connect(child, &Widget_AbstractModuleThumb::paintFocusFrameEvent, this,
            &Widget_AbstractModuleThumb::paintFocusFrameEvent);
        connect(child, &Widget_AbstractModuleThumb::paintSelectFrameEvent, this,
            &Widget_AbstractModuleThumb::paintSelectFrameEvent);
    }
    setParameterName(QString::fromLatin1(kType), kSlotType, false);
}

// In CH VIEW a child is not opaque and gets tag 7 and a hold time of 0; in other styles it is
// opaque with tag 6 and 300 ms.
void Widget_ModuleThumbGateDuck::dressChild(Widget_AbstractModuleThumb& child, int32_t style)
{
    child.setAttribute(Qt::WA_OpaquePaintEvent, style != ThumbChView);
    child.setTag(tagFor(style));
    child.setHoldTime(style == ThumbChView ? 0 : kHoldMs);
}

int32_t Widget_ModuleThumbGateDuck::setThumbStyle(int32_t style)
{
    int32_t result = Widget_AbstractModuleThumb::setThumbStyle(style);
    setAttribute(Qt::WA_OpaquePaintEvent, style != ThumbChView);
    setTag(tagFor(style));
    for (Widget_AbstractModuleThumb* child :
        { static_cast<Widget_AbstractModuleThumb*>(m_gate), static_cast<Widget_AbstractModuleThumb*>(m_ducker) }) {
        if (child == nullptr)
            continue;
        // The results are OR-ed, so a later result does not wipe out the bits of an earlier one.
        result |= child->setThumbStyle(style);
        dressChild(*child, style);
    }
    return result;
}

Widget_AbstractModuleThumb* Widget_ModuleThumbGateDuck::shownChild() const
{
    // isHidden() tells whether the child itself was hidden, not whether it is on screen. The
    // choice can therefore be read back even while the tile or a window above it is not shown,
    // when isVisible() would be false for both children.
    if (m_gate != nullptr && !m_gate->isHidden())
        return m_gate;
    if (m_ducker != nullptr && !m_ducker->isHidden())
        return m_ducker;
    return nullptr;
}

int32_t Widget_ModuleThumbGateDuck::chooseChild()
{
    if (m_gate == nullptr || m_ducker == nullptr)
        return UIWidgets::kResultFailed;
    // Only the exact text GATE selects the gate. Any other text, a null text or an unbound type
    // slot selects the ducker.
    bool gate = false;
    if (ModelFramework::IModelData* data = modelData(kSlotType)) {
        int32_t error = 0;
        // The variant stays in a local because the text may point into it and has to last through
        // the comparison.
        const KVariant type = data->getValue(0, nullptr, &error);
        const char* text = type.getString();
        gate = text != nullptr && std::strcmp(text, kGateType) == 0;
    }
    // Focus is read before hide(), since Qt takes the focus away from a widget that is hidden.
    // Read afterwards, it could be lost on a change of type.
    const bool hadFocus = m_gate->hasThumbFocus() || m_ducker->hasThumbFocus();
    Widget_AbstractModuleThumb* shown = gate ? static_cast<Widget_AbstractModuleThumb*>(m_gate) : m_ducker;
    Widget_AbstractModuleThumb* hidden = gate ? static_cast<Widget_AbstractModuleThumb*>(m_ducker) : m_gate;
    hidden->hide();
    shown->show();
    if (hadFocus)
        (void)shown->takeFocus();
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbGateDuck::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    (void)rebindParameters(false);
    // The choice follows the rebind, so it is made from the type slot as bound for the new
    // channel. Its result is the one returned; those of the base class and the children are
    // dropped.
    const int32_t result = chooseChild();
    if (m_gate != nullptr)
        (void)m_gate->setThumbChInfo(channel);
    if (m_ducker != nullptr)
        (void)m_ducker->setThumbChInfo(channel);
    return result;
}

int32_t Widget_ModuleThumbGateDuck::recompute()
{
    return chooseChild();
}

int32_t Widget_ModuleThumbGateDuck::setBlinking(bool blinking)
{
    int32_t result = Widget_AbstractModuleThumb::setBlinking(blinking);
    if (m_gate != nullptr)
        result |= m_gate->setBlinking(blinking);
    if (m_ducker != nullptr)
        result |= m_ducker->setBlinking(blinking);
    return result;
}

bool Widget_ModuleThumbGateDuck::hasThumbFocus()
{
    // The tile counts as focused only through its shown child, which is why focusInEvent() hands
    // its own focus on.
    Widget_AbstractModuleThumb* shown = shownChild();
    return shown != nullptr && shown->hasThumbFocus();
}

int32_t Widget_ModuleThumbGateDuck::updateOverlay()
{
    if (m_gate == nullptr || m_ducker == nullptr)
        return UIWidgets::kResultFailed;
    // This is stricter than the test in shownChild(): a child that has been chosen but is not on
    // screen gets no overlay update.
    if (m_gate->isVisible())
        (void)m_gate->updateOverlay();
    if (m_ducker->isVisible())
        (void)m_ducker->updateOverlay();
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbGateDuck::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    if (slot == kSlotType)
        (void)chooseChild();
    return result;
}

void Widget_ModuleThumbGateDuck::showEvent(QShowEvent* event)
{
    Widget_AbstractModuleThumb::showEvent(event);
    (void)rebindParameters(false);
    (void)chooseChild();
    // Asked for after chooseChild(), so the child brought up to date is the one just chosen.
    if (Widget_AbstractModuleThumb* shown = shownChild())
        (void)shown->recompute();
}

void Widget_ModuleThumbGateDuck::focusInEvent(QFocusEvent* event)
{
    Widget_AbstractModuleThumb::focusInEvent(event);
    if (Widget_AbstractModuleThumb* shown = shownChild())
        (void)shown->takeFocus();
}

void Widget_ModuleThumbGateDuck::resizeEvent(QResizeEvent* event)
{
    Widget_AbstractModuleThumb::resizeEvent(event);
    // Both children are kept at the tile's full size. onPaintBackground() counts on this, as it
    // shifts the image by the tile's position only.
    if (m_gate != nullptr)
        m_gate->resize(size());
    if (m_ducker != nullptr)
        m_ducker->resize(size());
}

void Widget_ModuleThumbGateDuck::onPaintBackground(Widget_AbstractModuleThumb& widget, QPainter& painter)
{
    if (isChViewStyle())
        return;
    UIWidgets::ResourceCache& resources = UIWidgets::ResourceCache::instance();
    // Shifting up by the tile's y lines the image up with the bar behind: for a tile at y 108, row
    // 108 of the image lands on row 0 of the child.
    painter.drawPixmap(0, -y(), resources.pixmap(QString::fromLatin1(kBarBackground)));
    const QObject* bar = channelBarAbove(widget);
    // The frame goes over the background, so it must be drawn second. A bar without an "active"
    // property counts as not selected, because an invalid QVariant converts to false.
    if (bar != nullptr && bar->property("active").toBool())
        painter.drawPixmap(0, -y(), resources.pixmap(QString::fromLatin1(kBarSelectedFrame)));
    painter.setPen(QPen(kBottomLine, 1));
    // The line lies on the last pixel row: y 61 for a height of 62.
    painter.drawLine(11, widget.height() - 1, 86, widget.height() - 1);
}

} // namespace ZEPHRA
