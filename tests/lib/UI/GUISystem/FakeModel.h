#pragma once

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "klib/KVariant.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ModelFramework {
class IModelDataObserver;
class IModelNodeObserver;
}

// A parameter for the widget tests: its value and attributes are set by the test, writes and
// reference calls are counted, and observers are told when the test says so.
class FakeModelData : public ModelFramework::IModelData {
public:
    FakeModelData(std::string path, std::vector<uint32_t> address);

    void notify(int32_t reason);
    int32_t observerCount(ModelFramework::IModelDataObserver* observer) const;
    size_t observerEntries() const { return m_observers.size(); }

    KVariant value { static_cast<int32_t>(0) };
    KVariant minimum { static_cast<int32_t>(0) };
    KVariant maximum { static_cast<int32_t>(100) };
    KVariant nominal;
    bool hasNominal = false;
    KVariant defaultValue { static_cast<int32_t>(0) };
    KVariant step { static_cast<int32_t>(1) };
    int32_t scaling = 1;
    int32_t kind = 0;
    // What setValue answers; the value is stored only when it is not negative.
    int32_t writeResult = 0;
    std::vector<std::pair<KVariant, uint32_t>> writes;
    // The origin code of the last stored write (or one a test sets), handed out with the value as
    // the model does.
    uint8_t origin = 0;
    int releases = 0;
    int holds = 0;
    int unholds = 0;
    const std::vector<uint32_t> address;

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
    int32_t addObserver(ModelFramework::IModelDataObserver* observer) override;
    int32_t removeObserver(ModelFramework::IModelDataObserver* observer) override;
    int32_t release() override;
    int32_t hold() override;
    int32_t unhold() override;

private:
    std::string m_path;
    std::vector<std::pair<ModelFramework::IModelDataObserver*, int32_t>> m_observers;
};

// A model collection over parameters named by path ("/Mixing/Ch:3/Level:0") and nodes named by
// index-free paths ("/Mixing/Ch/Level"). Addresses are three words: node id, element index, 0;
// a node covers every address with its node id.
class FakeCollection : public ModelFramework::IModelDataCollection {
public:
    static constexpr uint32_t kAddressLength = 3;

    FakeModelData& addParameter(const std::string& path, uint32_t nodeId = 0, uint32_t index = 0);
    void addNode(const std::string& path, uint32_t nodeId);
    // Tells the node observers of the node of `address`.
    void notifyNode(const std::vector<uint32_t>& address);
    size_t nodeObserverCount() const { return m_nodeObservers.size(); }
    FakeModelData* parameter(const std::string& path);

    int pathLookups = 0;
    // Like a collection of effect parameters: no path names a node.
    bool flat = false;

    const char* getName() override;
    bool isIndexFreePath(const char* path, uint32_t length) override;
    int32_t getModelData(ModelFramework::IModelData** modelData, const uint32_t* address, uint32_t length) override;
    int32_t getModelDataByPath(ModelFramework::IModelData** modelData, const char* path, uint32_t length) override;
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
    int32_t addNodeObserver(
        ModelFramework::IModelNodeObserver* observer, const uint32_t* address, uint32_t length) override;
    int32_t removeNodeObserver(
        ModelFramework::IModelNodeObserver* observer, const uint32_t* address, uint32_t length) override;

private:
    std::map<std::string, std::unique_ptr<FakeModelData>> m_parameters;
    std::map<std::string, uint32_t> m_nodes;
    std::vector<std::pair<ModelFramework::IModelNodeObserver*, uint32_t>> m_nodeObservers;
};
