#pragma once

#include "MMSExplorer/IExplorerModelDataCollection.h"

namespace ModelFramework {
class ModelCore;
}

namespace UI {

// The explorer's view of one GUI model core (not owned: the GUI system owns the cores).
class ExplorerModelDataCollection : public IExplorerModelDataCollection {
public:
    explicit ExplorerModelDataCollection(ModelFramework::ModelCore* core);

    int32_t saveToFile(const char* path) override;
    int32_t loadFromFile(const char* path) override;
    int32_t getModelData(const std::string& address, IExplorerModelData** modelData) override;
    const char* getName() override;
    uint32_t getChildCount(const std::string& path, int32_t* result) override;
    int32_t getChildName(const std::string& path, uint32_t index, std::string* name) override;
    uint32_t getIndexCount(const std::string& address, uint32_t level, int32_t* result) override;

private:
    ModelFramework::ModelCore* m_core;
};

} // namespace UI
