/*
 * Keeps the listeners and model items of an expression and carries changes from the items to the
 * listeners. An item reports to onModelDataChanged, which turns the item into its position and
 * calls the virtual onModelItemChanged; a derived class can pass that on through
 * forwardFirstItemChange to notifyListeners. setModelItems swaps the item list and has the virtual
 * checkModelItems judge it. A heap-made expression may delete itself at the end of a notification
 * or in release, so members must not be touched after either.
 */
#include "uiexpressions/AbstractExpression.h"

#include "uiexpressions/IExpressionListener.h"
#include "uiexpressions/IExpressionOwner.h"
#include "uiexpressions/UIComponentsIModelData.h"
#include "uiexpressions/UIExpressionResult.h"

#include <algorithm>
#include <cstring>

namespace UIExpressions {

AbstractExpression::~AbstractExpression()
{
    // Observation ends before the owner hears of it, so that no item keeps a pointer to the dying
    // expression.
    giveBackItems();
    if (m_owner != nullptr)
        m_owner->onExpressionDestroyed(this);
}

void AbstractExpression::adoptHeapLifetime(IExpressionOwner* owner)
{
    m_onHeap = true;
    m_owner = owner;
}

int32_t AbstractExpression::queryInterface(const char* name, IExpression** out)
{
    if (name == nullptr || out == nullptr)
        return kResultBadArgument;
    // The look-up is virtual, so names added by a derived class are found too. On failure the
    // caller's pointer is left as it was.
    IExpression* found = getInterface(name);
    if (found == nullptr)
        return kResultNotSupported;
    *out = found;
    return kResultOk;
}

IExpression* AbstractExpression::getInterface(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The cast selects the base whose pointer is handed out; with several bases their addresses
    // can differ, so a caller must use the pointer only as the interface it asked for.
    if (std::strcmp(name, IUnknownExpression::kInterfaceName) == 0)
        return static_cast<IUnknownExpression*>(this);
    if (std::strcmp(name, IDependModelExpression::kInterfaceName) == 0)
        return static_cast<IDependModelExpression*>(this);
    return nullptr;
}

int32_t AbstractExpression::addListener(IExpressionListener* listener)
{
    // Adding a listener twice keeps one entry, and adding one that is marked for removal cancels
    // the removal.
    m_listeners[listener] = false;
    return kResultOk;
}

int32_t AbstractExpression::removeListener(IExpressionListener* listener)
{
    const auto found = m_listeners.find(listener);
    if (found == m_listeners.end())
        return kResultBadArgument;
    // During a notification the entry stays (marked) so the pass can go on safely.
    if (m_notifying)
        found->second = true;
    else
        m_listeners.erase(found);
    return kResultOk;
}

int32_t AbstractExpression::release()
{
    destroyWhenUnused();
    return kResultOk;
}

bool AbstractExpression::destroyWhenUnused()
{
    // During a notification the loop in notifyListeners still needs the object, so deletion waits
    // for its end. After a result of true the object no longer exists.
    if (!m_onHeap || m_notifying || !m_listeners.empty())
        return false;
    delete this;
    return true;
}

void AbstractExpression::notifyListeners(int32_t reason)
{
    m_notifying = true;
    // The pass runs over a copy, so listeners may add or remove others meanwhile. One added during
    // the pass is not called in it; one removed before its turn is skipped by the check against
    // the live map.
    const auto called = m_listeners;
    for (const auto& entry : called) {
        const auto current = m_listeners.find(entry.first);
        if (current != m_listeners.end() && !current->second)
            entry.first->onExpressionChanged(this, reason);
    }
    m_notifying = false;
    // Entries marked by removeListener are dropped only now, before the test for an unused
    // expression counts what is left.
    for (auto it = m_listeners.begin(); it != m_listeners.end();)
        it = it->second ? m_listeners.erase(it) : std::next(it);
    destroyWhenUnused();
}

int32_t AbstractExpression::checkModelItems(uint32_t /*count*/)
{
    return kResultOk;
}

int32_t AbstractExpression::checkFirstItemIsValue(uint32_t count) const
{
    // Reads the stored list, so the list must already be in m_items when this runs, as it is in
    // setModelItems.
    UIComponents::IModelData* first = firstItem();
    if (count == 0 || first == nullptr)
        return kResultBadArgument;
    const int32_t type = first->getType();
    return type == UIComponents::IModelData::kTypeCollection || type == UIComponents::IModelData::kTypeNone
        ? kResultBadArgument
        : kResultOk;
}

UIComponents::IModelData* AbstractExpression::firstItem() const
{
    return m_items.empty() ? nullptr : m_items.front();
}

int32_t AbstractExpression::onModelItemChanged(uint32_t /*itemNumber*/, int32_t /*reason*/)
{
    return kResultOk;
}

int32_t AbstractExpression::forwardFirstItemChange(uint32_t itemNumber, int32_t reason)
{
    if (itemNumber != 0)
        return kResultBadArgument;
    if (reason == UIComponents::IModelDataObserver::kReasonValueChanged)
        notifyListeners(IExpressionListener::kReasonValueChanged);
    else if (reason == UIComponents::IModelDataObserver::kReasonBindingLost)
        notifyListeners(IExpressionListener::kReasonBindingLost);
    // Other reasons are accepted without a notification. Nothing here may use a member, as the
    // expression may be gone.
    return kResultOk;
}

int32_t AbstractExpression::setModelItems(UIComponents::IModelData* const* items, uint32_t count)
{
    if (items == nullptr && count != 0)
        return kResultBadArgument;
    // The old items are unobserved before the new ones are observed; the other way round, an item
    // in both lists could lose its new registration. The old ones are released last.
    for (UIComponents::IModelData* item : m_items) {
        if (item != nullptr)
            item->removeObserver(this);
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (items[i] != nullptr)
            items[i]->addObserver(this);
    }
    for (UIComponents::IModelData* item : m_items) {
        if (item != nullptr)
            item->release();
    }
    m_items.assign(items, items + count);

    const int32_t checked = checkModelItems(count);
    if (checked < 0) {
        // A refused list is given back at once and leaves the expression without items; the former
        // list does not return, and listeners are not told.
        giveBackItems();
        return checked;
    }
    // Without this test a new heap-made expression would delete itself when given items before its
    // first listener.
    if (!m_listeners.empty())
        notifyListeners(IExpressionListener::kReasonValueChanged);
    return checked;
}

int32_t AbstractExpression::getModelItemCount(uint32_t& count)
{
    count = static_cast<uint32_t>(m_items.size());
    return kResultOk;
}

int32_t AbstractExpression::getModelItems(UIComponents::IModelData** list, uint32_t capacity)
{
    // The list must hold all items, as no part is copied: three items and room for two fail.
    // Entries may be null.
    if (list == nullptr || capacity == 0 || capacity < m_items.size())
        return kResultBadArgument;
    std::copy(m_items.begin(), m_items.end(), list);
    return kResultOk;
}

int32_t AbstractExpression::onModelDataChanged(UIComponents::IModelData* item, int32_t reason)
{
    // An item listed twice is reported at its first position. Null is refused even though the list
    // may contain null entries.
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (item == nullptr || found == m_items.end())
        return kResultBadArgument;
    return onModelItemChanged(static_cast<uint32_t>(found - m_items.begin()), reason);
}

void AbstractExpression::giveBackItems()
{
    for (UIComponents::IModelData* item : m_items) {
        if (item != nullptr) {
            // Unobserved first, since the release may be the item's end.
            item->removeObserver(this);
            item->release();
        }
    }
    m_items.clear();
}

} // namespace UIExpressions
