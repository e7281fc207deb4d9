#pragma once

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ObserverSlots.h"

#include <string>
#include <vector>

namespace ModelFramework {

class IPrivate_ModelDataInterface;

// The model data a collection hands out for one address: it asks its core for values and
// attributes, checks the user level on writes, and keeps the observers of the address. It lives
// while observed or held, and is deleted by release once it is neither; deleting it takes it out
// of its core's cache. GUI thread only.
class Private_ModelData : public IModelData {
public:
    // An address of fewer than 3 words, or type -1, makes the object unbound.
    Private_ModelData(IPrivate_ModelDataInterface* core, const char* path, const uint32_t* address,
        uint32_t addressLength, int32_t type);
    ~Private_ModelData() override;
    Private_ModelData(const Private_ModelData&) = delete;
    Private_ModelData& operator=(const Private_ModelData&) = delete;

    int32_t getType() override;
    bool isWritable(uint32_t origin) override;
    uint32_t getParameterInfo(int32_t* err) override;
    const char* getPath(int32_t* err) override;
    uint32_t getPathLength(int32_t* err) override;
    int32_t getIndexes(std::vector<uint32_t>& indexes) override;
    // Refused by the user level: 0x8000000B, and "WMID_PERMISSION_DENIED" when the value would
    // have changed.
    int32_t setValue(const KVariant& value, uint32_t origin) override;
    KVariant getValue(uint8_t clearChange, uint8_t* statusOut, int32_t* err) override;
    KVariant getDefault(int32_t* err) override;
    KVariant getNominal(int32_t* err) override;
    KVariant getMinimum(int32_t* err) override;
    KVariant getMaximum(int32_t* err) override;
    int32_t getScaling(int32_t* err) override;
    KVariant getStep(int32_t* err) override;
    int32_t getKind(int32_t* err) override;
    int32_t addObserver(IModelDataObserver* observer) override;
    int32_t removeObserver(IModelDataObserver* observer) override;
    // Deletes the object when nobody holds or observes it and no notification runs.
    int32_t release() override;
    int32_t hold() override;
    int32_t unhold() override;

    void notifyObservers(int32_t reason);
    // Unbinds the object (its core is going away): observers hear reason 16, the core forgets it.
    // 0x80000002 when already unbound.
    int32_t invalidate();

private:
    // 0 when the object can be asked for values and attributes, else the reason why not.
    int32_t queryBlocker() const;

    int32_t m_type;
    std::string m_path;
    std::string m_rootName;
    IPrivate_ModelDataInterface* m_core;
    std::vector<uint32_t> m_address;
    uint32_t m_holdCount = 0;
    bool m_notifying = false;
    ObserverSlots<IModelDataObserver> m_observers;
};

} // namespace ModelFramework
