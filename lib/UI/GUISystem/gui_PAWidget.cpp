/*
 * Binds a widget's numbered slots to model data by name and delivers value changes to it.
 * Collections pass from a PAWidget to those below it, and a new collection sets the stored names
 * again so that the slots resolve against it. Changes reach a visible widget through tellSlot(),
 * which asks the delegate signal first and modelValueChanged() second. For a hidden widget they
 * are kept as bits in m_missedSlots until tellMissedChanges() delivers them.
 */
#include "UI/GUISystem/gui_PAWidget.h"

#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_ParameterPathAccess.h"
#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/ModelResult.h"
#include "ModelFramework/TempModelData.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QTouchEvent>

namespace UIWidgets {

namespace {

    // Calls `visit` on the nearest PAWidgets below `object`, looking through plain widgets between.
    template <typename Visitor> void forEachPAWidgetBelow(const QObject& object, Visitor&& visit)
    {
        // The search does not go below a PAWidget it has found; a visitor that wants the whole
        // tree has to recurse itself, as setModelCollection() and rebindParameters() do.
        for (QObject* child : object.children()) {
            if (auto* widget = qobject_cast<PAWidget*>(child))
                visit(*widget);
            else
                forEachPAWidgetBelow(*child, visit);
        }
    }

} // namespace

PAWidget::PAWidget(QWidget* parent)
    : QWidget(parent)
{
    // The opaque attribute tells Qt not to erase the background, so painting has to cover the
    // whole widget unless setOpaquePaintEvent(false) is called.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_TouchPadAcceptSingleTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Copying the pointers is enough, as a new widget has no names to resolve yet. Only a direct
    // PAWidget parent is considered here, not one further up.
    if (const PAWidget* owner = qobject_cast<PAWidget*>(parent)) {
        m_modelCollection = owner->m_modelCollection;
        m_expressionCollection = owner->m_expressionCollection;
    }
}

PAWidget::~PAWidget()
{
    // The slots are released while the widget still exists, since release() is handed the widget
    // itself.
    for (ParameterAddressCache& slot : m_slots)
        slot.release(*this);
}

int32_t PAWidget::setParent(QWidget* parent)
{
    // A parent that is null or a plain widget leaves the collections as they are.
    // QWidget::setParent() is not virtual, so a call through a QWidget pointer bypasses this step.
    if (const PAWidget* owner = qobject_cast<PAWidget*>(parent))
        setModelCollection(owner->m_modelCollection, owner->m_expressionCollection);
    QWidget::setParent(parent);
    return kResultOk;
}

PAWidget* PAWidget::parentPAWidget() const
{
    return qobject_cast<PAWidget*>(parentWidget());
}

// ---- Collections --------------------------------------------------------------------------

int32_t PAWidget::setModelCollection(
    ModelFramework::IModelDataCollection* modelCollection, Expression::IExpressionCollection* expressionCollection)
{
    // An unchanged pair also ends the walk here: neither this widget's names nor the widgets below
    // are touched.
    if (modelCollection == m_modelCollection && expressionCollection == m_expressionCollection)
        return kResultOk;
    m_modelCollection = modelCollection;
    m_expressionCollection = expressionCollection;
    forEachPAWidgetBelow(
        *this, [&](PAWidget& child) { child.setModelCollection(modelCollection, expressionCollection); });
    // Setting a name writes to m_parameterList, so the names are read from a copy while the member
    // changes.
    const QStringList names = m_parameterList;
    setParameterList(names);
    return kResultOk;
}

int32_t PAWidget::setModelNode(
    ModelFramework::IModelDataCollection* nodeCollection, Expression::IExpressionCollection* nodeExpressionCollection)
{
    // Only this widget's own names are set again. Widgets below find the node through
    // nodeCollection(), but they are not visited here.
    m_nodeCollection = nodeCollection;
    m_nodeExpressionCollection = nodeExpressionCollection;
    const QStringList names = m_parameterList;
    setParameterList(names);
    return kResultOk;
}

ModelFramework::IModelDataCollection* PAWidget::nodeCollection() const
{
    // The walk starts at the widget itself and passes through plain widgets, so the nearest node
    // collection wins.
    for (const QWidget* each = this; each != nullptr; each = each->parentWidget()) {
        const PAWidget* candidate = qobject_cast<const PAWidget*>(each);
        if (candidate != nullptr && candidate->m_nodeCollection != nullptr)
            return candidate->m_nodeCollection;
    }
    return nullptr;
}

Expression::IExpressionCollection* PAWidget::nodeExpressionCollection() const
{
    for (const QWidget* each = this; each != nullptr; each = each->parentWidget()) {
        const PAWidget* candidate = qobject_cast<const PAWidget*>(each);
        if (candidate != nullptr && candidate->m_nodeExpressionCollection != nullptr)
            return candidate->m_nodeExpressionCollection;
    }
    // Unlike nodeCollection(), this falls back to the widget's ordinary collection. The two walks
    // are separate and may end at different ancestors.
    return m_expressionCollection;
}

// ---- Slots --------------------------------------------------------------------------------

ParameterAddressCache* PAWidget::slotAt(uint32_t slot)
{
    // The pointer refers to an element of m_slots, so do not keep it across a setParameterName()
    // call that may grow the container.
    return slot < m_slots.size() ? &m_slots[slot] : nullptr;
}

const ParameterAddressCache* PAWidget::slotAt(uint32_t slot) const
{
    return slot < m_slots.size() ? &m_slots[slot] : nullptr;
}

int32_t PAWidget::setParameterName(const QString& name, uint32_t slot, bool repaint)
{
    // A null name is refused, but an empty one is accepted and passed on to the slot.
    if (name.isNull())
        return kResultBadArgument;
    if (slot >= kSlotCount) {
        K_DBGBRK();
        return kResultBadArgument;
    }
    // Both containers grow up to the slot. Naming slot 2 first leaves null names at 0 and 1, which
    // setParameterList() later skips.
    while (static_cast<uint32_t>(m_parameterList.size()) <= slot)
        m_parameterList.append(QString());
    if (m_slots.size() <= slot)
        m_slots.resize(slot + 1);
    const int32_t result = m_slots[slot].setName(*this, name);
    // The name is stored even if the slot reported a failure, so a later collection can still
    // resolve it.
    m_parameterList[static_cast<int>(slot)] = name;
    if (repaint)
        update();
    return result;
}

int32_t PAWidget::setParameterList(const QStringList& names)
{
    // An empty list changes nothing; it does not clear the slots. Likewise, slots beyond the end
    // of a shorter list keep their names.
    if (names.isEmpty())
        return kResultOk;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).isNull())
            continue;
        if (static_cast<uint32_t>(i) >= kSlotCount) {
            K_DBGBRK();
            continue;
        }
        // Repainting is held back for each name and requested once after the loop.
        setParameterName(names.at(i), static_cast<uint32_t>(i), false);
    }
    update();
    return kResultOk;
}

QString PAWidget::parameterName(uint32_t slot) const
{
    const ParameterAddressCache* found = slotAt(slot);
    if (found == nullptr) {
        K_DBGBRK();
        return QString();
    }
    return found->rawName();
}

QString PAWidget::firstParameterName() const
{
    // An unnamed first slot is an ordinary case here and gives a null string, without the debug
    // break of parameterName().
    const ParameterAddressCache* found = slotAt(0);
    return found != nullptr ? found->rawName() : QString();
}

void PAWidget::setFirstParameterName(const QString& name)
{
    setParameterName(name, 0, true);
}

ModelFramework::IModelData* PAWidget::modelData(uint32_t slot) const
{
    const ParameterAddressCache* found = slotAt(slot);
    return found != nullptr ? found->modelData() : nullptr;
}

const Expression::IExpression* PAWidget::expression(uint32_t slot) const
{
    const ParameterAddressCache* found = slotAt(slot);
    if (found == nullptr) {
        K_DBGBRK();
        return nullptr;
    }
    return found->expression();
}

int32_t PAWidget::setExpression(const Expression::IExpression* expression, uint32_t slot, bool repaint)
{
    // The slot has to exist already: setParameterName() creates slots, this does not.
    ParameterAddressCache* found = slotAt(slot);
    if (found == nullptr) {
        K_DBGBRK();
        return kResultBadArgument;
    }
    found->setExpression(expression);
    if (repaint)
        update();
    return kResultOk;
}

KVariant PAWidget::parameterValue(uint32_t slot) const
{
    ModelFramework::IModelData* bound = modelData(slot);
    if (bound == nullptr)
        return KVariant();
    int32_t error = 0;
    return bound->getValue(0, nullptr, &error);
}

int32_t PAWidget::parameterInt(uint32_t slot) const
{
    // An unbound slot or a value that does not convert gives 0, which callers cannot tell from a
    // real 0.
    bool ok = false;
    const int32_t value = parameterValue(slot).getInteger(&ok);
    return ok ? value : 0;
}

bool PAWidget::parameterBool(uint32_t slot) const
{
    return parameterInt(slot) != 0;
}

int32_t PAWidget::setParameterValue(const KVariant& value, uint32_t slot)
{
    ModelFramework::IModelData* bound = modelData(slot);
    if (bound == nullptr)
        return kResultFailed;
    return bound->setValue(value, 0);
}

KVariant PAWidget::valueOf(const QString& path) const
{
    // Goes to the widget's own collection; the node collection is not consulted here.
    return ParameterPathAccess::read(m_modelCollection, path);
}

int32_t PAWidget::setValueOf(const QString& path, const KVariant& value)
{
    return ParameterPathAccess::write(m_modelCollection, path, value);
}

int32_t PAWidget::bindTempModelData(ModelFramework::TempModelData& temporary, const QString& name)
{
    if (name.isEmpty())
        return kResultFailed;
    // A leading '$' selects the nearest node collection and is cut off before the lookup: "$Name"
    // looks up "Name" there, while "Name" is looked up in the widget's own collection.
    const bool relative = name.startsWith(QLatin1Char('$'));
    ModelFramework::IModelDataCollection* collection = relative ? nodeCollection() : m_modelCollection;
    if (collection == nullptr)
        return kResultFailed;
    const QByteArray path = (relative ? name.mid(1) : name).toUtf8();
    const uint32_t length = static_cast<uint32_t>(path.size());
    // Such a path empties `temporary` and still answers kResultOk, so success alone does not mean
    // that something is bound.
    if (collection->isIndexFreePath(path.constData(), length)) {
        K_DBGBRK();
        temporary.reset(nullptr);
        return kResultOk;
    }
    ModelFramework::IModelData* found = nullptr;
    const int32_t result = collection->getModelDataByPath(&found, path.constData(), length);
    // The earlier binding is replaced whether or not the lookup succeeded. The two early failures
    // above leave it alone.
    temporary.reset(found);
    return result < 0 || found == nullptr ? kResultFailed : kResultOk;
}

int32_t PAWidget::rebindParameters(bool repaint)
{
    for (ParameterAddressCache& slot : m_slots)
        slot.rebind(*this);
    // Own slots come first, then the widgets below, each of which goes through its own subtree in
    // the same way.
    forEachPAWidgetBelow(*this, [repaint](PAWidget& child) { child.rebindParameters(repaint); });
    if (repaint)
        update();
    return kResultOk;
}

PAWidget* PAWidget::findChildByTag(int32_t value, int32_t mask) const
{
    for (QObject* child : children()) {
        auto* widget = qobject_cast<PAWidget*>(child);
        // Only direct children are compared. A value of 0x10 with mask 0xF0 matches a tag of 0x13;
        // a value with bits outside the mask matches nothing.
        if (widget != nullptr && (widget->m_tag & mask) == value)
            return widget;
    }
    return nullptr;
}

// ---- Change delivery ----------------------------------------------------------------------

void PAWidget::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason)
{
    if (reason != ModelFramework::kReasonValueChanged)
        return;
    for (uint32_t i = 0; i < m_slots.size(); ++i) {
        // Only the first slot bound to this model data is told, even if others share it.
        if (m_slots[i].modelData() == modelData) {
            if (isVisible())
                tellSlot(i, modelData);
            else
                m_missedSlots |= slotBit(i);
            return;
        }
    }
}

void PAWidget::onModelNodeChanged(
    ModelFramework::IModelDataCollection* collection, const uint32_t* address, uint32_t count, int32_t)
{
    if (address == nullptr || count == 0)
        return;
    for (uint32_t i = 0; i < m_slots.size(); ++i) {
        const ParameterAddressCache& slot = m_slots[i];
        // The cheap tests come first, and isSameNode() is asked only once the slot is known to
        // belong to this collection. As above, the first match that can be delivered ends the
        // search.
        if (!slot.isNodeBinding() || slot.collection() != collection
            || !collection->isSameNode(slot.indexAddress().data(), address))
            continue;
        if (!isVisible()) {
            m_missedSlots |= slotBit(i);
            return;
        }
        // The changed item is fetched for this call alone. It is held while the handlers run and
        // released only after the last use; a failed fetch moves on to the next slot.
        ModelFramework::IModelData* changed = nullptr;
        if (collection->getModelData(&changed, address, count) < 0 || changed == nullptr)
            continue;
        changed->hold();
        tellSlot(i, changed);
        changed->unhold();
        changed->release();
        return;
    }
}

uint64_t PAWidget::slotBit(uint32_t slot)
{
    // The one has to be 64 bits wide, as shifting a 32-bit one by 32 or more is undefined. Slot 3
    // gives 8; slot numbers must stay below 64.
    return uint64_t { 1 } << slot;
}

void PAWidget::tellMissedChanges()
{
    // Copied and cleared before anything is delivered, so a change noted by a handler meanwhile is
    // kept for the next call instead of being wiped.
    const uint64_t missed = m_missedSlots;
    m_missedSlots = 0;
    for (uint32_t i = 0; i < m_slots.size() && missed != 0; ++i) {
        ModelFramework::IModelData* data = m_slots[i].modelData();
        if ((missed & slotBit(i)) != 0 && data != nullptr)
            tellSlot(i, data);
    }
    // A missed slot without model data of its own cannot be told, but the widget is still
    // repainted.
    if (missed != 0)
        update();
}

int32_t PAWidget::tellSlot(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if ((delegateMask() & DelegateModelValueChanged) != 0) {
        // Starts as true: a receiver has to set it to false for modelValueChanged() to run as
        // well. With the mask bit set and no receiver connected, the change ends here.
        bool consumed = true;
        emit delegateModelValueChanged(*this, slot, *modelData, consumed);
        if (consumed)
            return kResultOk;
    }
    return modelValueChanged(slot, modelData);
}

int32_t PAWidget::modelValueChanged(uint32_t, ModelFramework::IModelData*)
{
    // By default a change only causes a repaint; the slot and its data are ignored.
    update();
    return kResultOk;
}

// ---- Virtual defaults ---------------------------------------------------------------------

bool PAWidget::evaluateParameterAddress(PAWidget&, QString&)
{
    return false;
}

void PAWidget::setHandled(bool handled)
{
    // Repaints only on a real change, unlike the property setters further down, which call
    // update() every time.
    if (handled == m_handled)
        return;
    m_handled = handled;
    update();
}

bool PAWidget::isHandled() const
{
    return m_handled;
}

bool PAWidget::isView() const
{
    return false;
}

void PAWidget::touchBeginEvent(QTouchEvent*) { }

void PAWidget::touchUpdateEvent(QTouchEvent*) { }

void PAWidget::touchEndEvent(QTouchEvent*) { }

bool PAWidget::panelEncoderEvent(HUIEncoderEvent*)
{
    // Like the panel handlers that follow, this does nothing and answers false; a subclass
    // overrides those it wants to take.
    return false;
}

bool PAWidget::panelPotentiometerEvent(HUIEvent*)
{
    return false;
}

bool PAWidget::panelTouchSensePressEvent(HUIEvent*)
{
    return false;
}

bool PAWidget::panelTouchSenseReleaseEvent(HUIEvent*)
{
    return false;
}

bool PAWidget::panelButtonPressEvent(HUIButtonEvent*)
{
    return false;
}

bool PAWidget::panelButtonEventA(HUIButtonEvent*)
{
    return false;
}

bool PAWidget::panelButtonEventB(HUIButtonEvent*)
{
    return false;
}

bool PAWidget::panelButtonReleaseEvent(HUIButtonEvent*)
{
    return false;
}

// ---- Properties ---------------------------------------------------------------------------

void PAWidget::setTag(int tag)
{
    m_tag = tag;
    update();
}

void PAWidget::setTypeable(bool typeable)
{
    m_typeable = typeable;
    update();
}

void PAWidget::setEditable(bool editable)
{
    m_editable = editable;
    update();
}

void PAWidget::setDebuggable(bool debuggable)
{
    m_debuggable = debuggable;
    update();
    // findChildren() searches all levels, so the member is set directly; calling the setter would
    // make each descendant search its subtree again. Widgets added later do not take over the
    // flag, as the constructor copies only the collections.
    for (PAWidget* descendant : findChildren<PAWidget*>()) {
        descendant->m_debuggable = debuggable;
        descendant->update();
    }
}

bool PAWidget::isOpaquePaintEvent() const
{
    // The state lives in the Qt attribute, with no member to keep in step.
    return testAttribute(Qt::WA_OpaquePaintEvent);
}

void PAWidget::setOpaquePaintEvent(bool opaque)
{
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

} // namespace UIWidgets
