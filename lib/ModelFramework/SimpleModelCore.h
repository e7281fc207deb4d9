#pragma once

#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/IPrivate_ModelDataInterface.h"
#include "ModelFramework/ISimpleModelAccessCallback.h"

#include <string>
#include <vector>

namespace ModelFramework {

class ISimpleModelAccess;
class Private_ModelData;

// A model-data collection over a flat list of parameters served by an ISimpleModelAccess. Its
// address is one word, the parameter index; a path is a parameter name. One model-data object
// per parameter, made at the first look-up. GUI thread only.
class SimpleModelCore : public IModelDataCollection,
                        public IPrivate_ModelDataInterface,
                        public ISimpleModelAccessCallback {
public:
    SimpleModelCore() = default;
    // Detaches the access first.
    ~SimpleModelCore() override;
    SimpleModelCore(const SimpleModelCore&) = delete;
    SimpleModelCore& operator=(const SimpleModelCore&) = delete;

    // Registers as the access's callback and sizes the list to its parameter count. Not owned.
    void attachAccess(ISimpleModelAccess* access);
    // Unbinds every handed-out object (its observers hear reason 16) and forgets the access.
    void detachAccess();

    const char* getName() override;
    bool isIndexFreePath(const char* path, uint32_t length) override;
    int32_t getModelData(IModelData** modelData, const uint32_t* address, uint32_t length) override;
    int32_t getModelDataByPath(IModelData** modelData, const char* path, uint32_t length) override;
    int32_t setValue(const uint32_t* address, uint32_t length, const KVariant& value, uint32_t origin) override;
    KVariant getValue(
        const uint32_t* address, uint32_t length, uint8_t clearChange, uint8_t* statusOut, int32_t* err) override;
    uint32_t getDepth(const uint32_t* address, uint32_t length) override;
    uint32_t getArraySize(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err) override;
    int32_t setIndex(uint32_t* address, uint32_t length, uint32_t level, uint32_t index) override;
    uint32_t getIndex(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err) override;
    uint32_t getAddressLength(int32_t* err) override;
    int32_t pathToAddress(uint32_t* address, uint32_t capacity, const char* path, uint32_t length) override;
    uint32_t getChildCount(const char* path, uint32_t length, int32_t* err) override;
    const char* getChildName(
        const char* path, uint32_t length, uint32_t childNumber, uint32_t* nameLength, int32_t* err) override;
    uint32_t getChildArraySize(const char* path, uint32_t length, uint32_t childNumber, int32_t* err) override;
    bool isSameNode(const uint32_t* first, const uint32_t* second) override;
    // Not supported: reported, nothing registered.
    int32_t addNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length) override;
    int32_t removeNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length) override;

    uint32_t getParameterInfo(const uint32_t* address, uint32_t length, int32_t* err) override;
    KVariant getDefault(const uint32_t* address, uint32_t length, int32_t* err) override;
    KVariant getNominal(const uint32_t* address, uint32_t length, int32_t* err) override;
    KVariant getMinimum(const uint32_t* address, uint32_t length, int32_t* err) override;
    KVariant getMaximum(const uint32_t* address, uint32_t length, int32_t* err) override;
    int32_t getScaling(const uint32_t* address, uint32_t length, int32_t* err) override;
    KVariant getStep(const uint32_t* address, uint32_t length, int32_t* err) override;
    int32_t getKind(const uint32_t* address, uint32_t length, int32_t* err) override;
    int32_t forgetModelData(const uint32_t* address, uint32_t length, IModelData* modelData) override;

    int32_t onParameterChanged(uint32_t index) override;

private:
    using AccessRead = int32_t (ISimpleModelAccess::*)(uint32_t, KVariant*);

    int32_t indexOfAddress(uint32_t* index, const uint32_t* address, uint32_t length) const;
    int32_t indexOfName(uint32_t* index, const char* name, uint32_t length) const;
    // The object of the slot, made when the slot is empty; reports failLine when it cannot be.
    int32_t modelDataAt(IModelData** modelData, uint32_t index, int32_t failLine);
    KVariant readAttribute(const uint32_t* address, uint32_t length, int32_t* err, AccessRead read);

    ISimpleModelAccess* m_access = nullptr;
    std::string m_name;
    std::vector<Private_ModelData*> m_slots;
    std::string m_childName;
};

} // namespace ModelFramework
