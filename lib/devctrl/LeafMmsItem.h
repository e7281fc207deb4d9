#pragma once

#include "devctrl/BaseMmsItem.h"

namespace DeviceControl {

// One registered field: its state, use count, access mode and owner task. The field is not owned.
class LeafMmsItem : public BaseMmsItem {
public:
    static constexpr int32_t kStateRegistered = 1;
    static constexpr int32_t kStateRemovalRequested = 2;

    int32_t setItemField(MMS::IField* field) override;
    int32_t setAuxiliary(void* auxiliary) override;
    int32_t setItemState(int32_t state) override;
    int32_t setAccessMode(int32_t accessMode) override;
    int32_t setOwnerTask(uint16_t task) override;
    // 0x80000007 at the limit (0xFFFFFFFF going up, 0 going down); the count is then unchanged.
    int32_t addReference() override;
    int32_t releaseReference() override;
    MMS::IField* getItemField() override;
    void* getAuxiliary() override;
    int32_t getItemState() override;
    uint32_t getReferenceCount() override;
    int32_t getAccessMode() override;
    uint16_t getOwnerTask() override;

private:
    MMS::IField* m_field = nullptr;
    void* m_auxiliary = nullptr;
    int32_t m_state = 0;
    uint32_t m_referenceCount = 0;
    int32_t m_accessMode = 0;
    uint16_t m_ownerTask = 0;
};

} // namespace DeviceControl
