#pragma once

#include "MMSExplorer/IExplorerModelData.h"
#include "ModelFramework/IModelDataObserver.h"

#include <vector>

namespace ModelFramework {
class IModelData;
}

namespace UI {

// The explorer's view of one GUI model data: holds one observer registration and one reference
// on it and fans its change notices out to its own observers. Made only by
// ExplorerModelDataCollection::getModelData.
class ExplorerModelData : public IExplorerModelData, public ModelFramework::IModelDataObserver {
public:
    explicit ExplorerModelData(ModelFramework::IModelData* modelData);
    ~ExplorerModelData() override;
    ExplorerModelData(const ExplorerModelData&) = delete;
    ExplorerModelData& operator=(const ExplorerModelData&) = delete;

    int32_t addObserver(IExplorerModelDataObserver* observer) override;
    int32_t removeObserver(IExplorerModelDataObserver* observer) override;
    int32_t release() override;
    uint32_t getType(int32_t* result) override;
    // Origin 0: the user-level check applies as for every console widget.
    int32_t setValue(const KVariant& value) override;
    KVariant getValue(int32_t* result) override;
    KVariant getMinimum(int32_t* result) override;
    KVariant getMaximum(int32_t* result) override;
    KVariant getDefault(int32_t* result) override;
    std::string getPath(int32_t* result) override;
    int32_t getNodeKind() override;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;

private:
    ModelFramework::IModelData* m_modelData;
    bool m_notifying = false;
    std::vector<IExplorerModelDataObserver*> m_observers;
};

} // namespace UI
