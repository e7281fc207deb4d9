#pragma once

#include "ModelFramework/IModelData.h"

namespace ModelFramework {

// An owning handle for one model-data object: it forwards every operation to the object and
// gives its reference back (release) when reset, released or destroyed. With nothing held it
// answers as an unbound object: writable, type -1, scaling 1, and 0x8000000C.
class TempModelData : public IModelData {
public:
    explicit TempModelData(IModelData* modelData = nullptr);
    ~TempModelData() override;
    TempModelData(const TempModelData&) = delete;
    TempModelData& operator=(const TempModelData&) = delete;

    // Releases the held object, then takes the new one (without holding it).
    void reset(IModelData* modelData);
    IModelData* get() const { return m_modelData; }

    int32_t getType() override;
    bool isWritable(uint32_t origin) override;
    uint32_t getParameterInfo(int32_t* err) override;
    const char* getPath(int32_t* err) override;
    uint32_t getPathLength(int32_t* err) override;
    int32_t getIndexes(std::vector<uint32_t>& indexes) override;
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
    // Releases the held object and forgets it.
    int32_t release() override;
    int32_t hold() override;
    int32_t unhold() override;

private:
    IModelData* m_modelData;
};

} // namespace ModelFramework
