/*
 * Implements an inner node of a name tree as a doubly linked list of named children. The path
 * operations split off the first component, look for the child of that name and, when a rest
 * remains, pass it to the child's own virtual method, so each node handles just one level. The
 * list nodes own their items, which makes deleting a node delete everything below it. There is no
 * locking here, so callers must serialise access.
 */
#include "devctrl/CompositeMmsItem.h"

#include "devctrl/DevCtrlResult.h"
#include "devctrl/ItemPath.h"
#include "devctrl/MmsItemFactory.h"

#include <cstring>
#include <memory>
#include <new>

namespace DeviceControl {

struct CompositeMmsItem::ChildNode {
    ChildNode* previous = nullptr;
    ChildNode* next = nullptr;
    // Zero-filled, so copying at most kNameSize - 1 characters leaves the terminator in place.
    char name[ItemPath::kNameSize] = {};
    std::unique_ptr<BaseMmsItem> item;
};

CompositeMmsItem::~CompositeMmsItem()
{
    // unlink moves m_head on to the next node, which is what brings this loop to its end.
    while (m_head != nullptr) {
        ChildNode* node = m_head;
        unlink(node);
        delete node;
    }
}

// Creates missing inner nodes on the way. Adding "a/b/c" with kind 0 to an empty node makes a
// composite "a", which makes a composite "b", which in turn adds the leaf "c".
int32_t CompositeMmsItem::addItem(const char* path, uint32_t length, uint32_t kind)
{
    if (path == nullptr || kind > MmsItemFactory::kComposite)
        return kResultBadArgument;
    const ItemPath step = ItemPath::split(path, length);
    if (step.componentLength == 0 || step.componentLength >= ItemPath::kNameSize)
        return kResultNoSuchName;
    MmsItemFactory factory;
    if (!step.hasRest()) {
        BaseMmsItem* item = factory.createItem(kind);
        if (item == nullptr)
            return kResultNoMemory;
        const int32_t result = appendChild(step.component, step.componentLength, item);
        // appendChild takes ownership only on success, so a refused item, for example one whose
        // name is taken, still has to be freed here.
        if (result != kResultOk)
            delete item;
        return result;
    }
    ChildNode* child = findChild(step);
    if (child == nullptr) {
        BaseMmsItem* composite = factory.createItem(MmsItemFactory::kComposite);
        if (composite == nullptr)
            return kResultNoMemory;
        const int32_t result = appendChild(step.component, step.componentLength, composite);
        if (result != kResultOk) {
            delete composite;
            return result;
        }
        // appendChild links at the end of the list, so the tail is the composite just made.
        child = m_tail;
    }
    return child->item->addItem(step.rest, step.restLength, kind);
}

// Only the node named by the last component goes, together with its whole subtree; this method
// does not look at whether it has children.
int32_t CompositeMmsItem::removeItem(const char* path, uint32_t length)
{
    const ItemPath step = ItemPath::split(path, length);
    ChildNode* child = findChild(step);
    if (child == nullptr)
        return kResultNoSuchName;
    if (step.hasRest())
        return child->item->removeItem(step.rest, step.restLength);
    unlink(child);
    delete child;
    return kResultOk;
}

BaseMmsItem* CompositeMmsItem::findChildPath(const char* path, uint32_t length)
{
    const ItemPath step = ItemPath::split(path, length);
    ChildNode* child = findChild(step);
    if (child == nullptr)
        return nullptr;
    if (!step.hasRest())
        return child->item.get();
    return child->item->findItem(step.rest, step.restLength);
}

uint32_t CompositeMmsItem::countChildren()
{
    uint32_t count = 0;
    for (const ChildNode* node = m_head; node != nullptr; node = node->next)
        ++count;
    return count;
}

bool CompositeMmsItem::isComposite()
{
    return true;
}

// Replacing an interceptor takes two calls, first with null and then with the new one.
int32_t CompositeMmsItem::setInterceptor(IFacadeInterceptor* interceptor)
{
    if (m_interceptor != nullptr && interceptor != nullptr)
        return kResultWrongState;
    m_interceptor = interceptor;
    return kResultOk;
}

IFacadeInterceptor* CompositeMmsItem::getInterceptor()
{
    return m_interceptor;
}

CompositeMmsItem::ChildNode* CompositeMmsItem::findChild(const ItemPath& path) const
{
    for (ChildNode* node = m_head; node != nullptr; node = node->next) {
        if (path.names(node->name))
            return node;
    }
    return nullptr;
}

int32_t CompositeMmsItem::appendChild(const char* name, uint32_t nameLength, BaseMmsItem* item)
{
    if (name == nullptr || nameLength == 0 || nameLength >= ItemPath::kNameSize || item == nullptr)
        return kResultBadArgument;
    // Keeps names unique within this node; findChild stops at the first match, so a second child
    // of the same name could not be reached.
    if (findChild(ItemPath::split(name, nameLength)) != nullptr)
        return kResultNameTaken;
    ChildNode* node = new (std::nothrow) ChildNode;
    if (node == nullptr)
        return kResultNoMemory;
    std::memcpy(node->name, name, nameLength);
    node->item.reset(item);
    node->previous = m_tail;
    if (m_tail != nullptr)
        m_tail->next = node;
    else
        m_head = node;
    m_tail = node;
    return kResultOk;
}

// A missing neighbour means the node is at that end of the list, so the head or tail moves
// instead. The node is only detached; deleting it is left to the caller.
void CompositeMmsItem::unlink(ChildNode* node)
{
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        m_head = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    else
        m_tail = node->previous;
    node->previous = nullptr;
    node->next = nullptr;
}

} // namespace DeviceControl
