#pragma once

#include "MMSExplorer/IExplorerModelDataObserver.h"

#include <cstdint>

namespace UI {

class IExplorerModelData;
class MMSEventTableModel;

// Watches one parameter address and, while a recording runs, appends each value change to the
// event list. Holds one reference of its model data.
class ExplorerModelDataObserver : public IExplorerModelDataObserver {
public:
    // Registers with the model data; a missing model data gives 0x80000000 in result.
    ExplorerModelDataObserver(IExplorerModelData* modelData, MMSEventTableModel* eventList, int32_t* result);
    ~ExplorerModelDataObserver() override;
    ExplorerModelDataObserver(const ExplorerModelDataObserver&) = delete;
    ExplorerModelDataObserver& operator=(const ExplorerModelDataObserver&) = delete;

    int32_t onExplorerModelDataChanged(IExplorerModelData* modelData, int32_t reason) override;

private:
    IExplorerModelData* m_modelData;
    MMSEventTableModel* m_eventList;
};

} // namespace UI
