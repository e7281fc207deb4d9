#pragma once

#include "uiexpressions/IDependModelExpression.h"
#include "uiexpressions/IUnknownExpression.h"
#include "uiexpressions/UIComponentsIModelDataObserver.h"

#include <map>
#include <new>
#include <utility>
#include <vector>

namespace UIExpressions {

class IExpressionOwner;

// What every diagnostic expression shares: interface look-up, listeners and the model items
// it depends on. An expression made with createOnHeap destroys itself when its last listener
// has gone (after a notification or on release) and then tells its owner; any other one
// (the shared instances) never does. One thread at a time.
class AbstractExpression : public IUnknownExpression,
                           public IDependModelExpression,
                           public UIComponents::IModelDataObserver {
public:
    AbstractExpression() = default;
    AbstractExpression(const AbstractExpression&) = delete;
    AbstractExpression& operator=(const AbstractExpression&) = delete;
    // Stops observing and gives back every item, then tells the owner.
    ~AbstractExpression() override;

    // An expression that lives on the heap until its last listener goes; null when out of memory.
    template <class Expression, class... Arguments>
    static Expression* createOnHeap(IExpressionOwner* owner, Arguments&&... arguments)
    {
        Expression* made = new (std::nothrow) Expression(std::forward<Arguments>(arguments)...);
        if (made != nullptr)
            made->adoptHeapLifetime(owner);
        return made;
    }

    int32_t queryInterface(const char* name, IExpression** out) override;
    int32_t addListener(IExpressionListener* listener) override;
    int32_t removeListener(IExpressionListener* listener) override;
    int32_t release() override;
    IExpression* getInterface(const char* name) override;
    // Any list is fine here.
    int32_t checkModelItems(uint32_t count) override;
    int32_t onModelItemChanged(uint32_t itemNumber, int32_t reason) override;

    int32_t setModelItems(UIComponents::IModelData* const* items, uint32_t count) override;
    int32_t getModelItemCount(uint32_t& count) override;
    int32_t getModelItems(UIComponents::IModelData** list, uint32_t capacity) override;

    int32_t onModelDataChanged(UIComponents::IModelData* item, int32_t reason) override;

    uint32_t listenerCount() const { return static_cast<uint32_t>(m_listeners.size()); }

protected:
    // The first model item, or null.
    UIComponents::IModelData* firstItem() const;
    // Accepts a list of at least one item whose first is a value (not a collection or unbound).
    int32_t checkFirstItemIsValue(uint32_t count) const;
    // Calls every listener with the reason. A heap-made expression left without listeners is
    // destroyed: the caller must not touch the object afterwards.
    void notifyListeners(int32_t reason);
    // Tells the listeners of a value change or a lost binding of the first item; other items
    // are refused.
    int32_t forwardFirstItemChange(uint32_t itemNumber, int32_t reason);

private:
    void adoptHeapLifetime(IExpressionOwner* owner);
    void giveBackItems();
    bool destroyWhenUnused();

    IExpressionOwner* m_owner = nullptr;
    bool m_onHeap = false;
    std::vector<UIComponents::IModelData*> m_items;
    bool m_notifying = false;
    // Listener to removal-pending flag.
    std::map<IExpressionListener*, bool> m_listeners;
};

} // namespace UIExpressions
