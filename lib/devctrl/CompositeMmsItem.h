#pragma once

#include "devctrl/BaseMmsItem.h"

namespace DeviceControl {

struct ItemPath;

// An inner node of the name tree: named children in the order they were added, and an optional
// interceptor for the facades opened under its name. Deleting it deletes its whole subtree
// (never the fields of the leaves). A composite can never be opened or borrowed (state -1).
class CompositeMmsItem : public BaseMmsItem {
public:
    CompositeMmsItem() = default;
    ~CompositeMmsItem() override;
    CompositeMmsItem(const CompositeMmsItem&) = delete;
    CompositeMmsItem& operator=(const CompositeMmsItem&) = delete;

    int32_t addItem(const char* path, uint32_t length, uint32_t kind) override;
    int32_t removeItem(const char* path, uint32_t length) override;
    BaseMmsItem* findChildPath(const char* path, uint32_t length) override;
    uint32_t countChildren() override;
    bool isComposite() override;

    // 0x80000004 when one is set and the new one is not null; null clears it. Not owned.
    int32_t setInterceptor(IFacadeInterceptor* interceptor) override;
    IFacadeInterceptor* getInterceptor() override;

private:
    struct ChildNode;

    ChildNode* findChild(const ItemPath& path) const;
    // Takes the item on success only.
    int32_t appendChild(const char* name, uint32_t nameLength, BaseMmsItem* item);
    void unlink(ChildNode* node);

    ChildNode* m_head = nullptr;
    ChildNode* m_tail = nullptr;
    IFacadeInterceptor* m_interceptor = nullptr;
};

} // namespace DeviceControl
