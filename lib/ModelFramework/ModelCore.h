#pragma once

#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/IPrivate_ModelDataInterface.h"
#include "ModelFramework/NodeObserverRegistry.h"

#include <map>
#include <string>
#include <vector>

namespace DeviceControl {
class IFacade;
}

namespace ModelFramework {

class Private_ModelData;

// The model-data collection over one field, reached through the client's facade (which fills its
// subscriber key into every call). Its address is {depth, D node ids, D element indexes}, D being
// the depth of the root; its path texts read "/ConsoleSetup/FaderBank:0/SelectedBank:0". It keeps
// one model-data object per address, drains the field's change list for its subscriber, and
// loads and saves the root's image. GUI thread only.
class ModelCore : public IModelDataCollection, public IPrivate_ModelDataInterface {
public:
    static constexpr uint32_t kRootNameSize = 24;

    // The facade is not owned; subscriberKey is the facade's key. Without root name the first root
    // is taken. A root of depth 0, or no facade, leaves the core unusable (0x8000000C).
    ModelCore(DeviceControl::IFacade* facade, uint8_t clearFlag, const char* rootName, uint32_t subscriberKey);
    // Unbinds every model-data object still handed out (its observers hear reason 16).
    ~ModelCore() override;
    ModelCore(const ModelCore&) = delete;
    ModelCore& operator=(const ModelCore&) = delete;

    uint32_t getSubscriberKey() const { return m_subscriberKey; }

    // Tells the observers of every changed address (reason 1), once per address. Answers 0.
    int32_t processChanges();
    // Merges the root image in the file into the root (values only; every value stays as it was
    // when the image is refused: 0x80000002). 0x800000FF when the file cannot be opened.
    int32_t loadFromFile(const char* path);
    // Writes the root's image to the file (created or emptied first).
    int32_t saveToFile(const char* path);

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

private:
    using Address = std::vector<uint32_t>;
    using AttributeRead = int32_t (DeviceControl::IFacade::*)(KVariant*, const char*, const uint32_t*, uint32_t);
    using WordRead = int32_t (DeviceControl::IFacade::*)(int32_t*, const char*, const uint32_t*, uint32_t);

    const char* root() const;
    uint32_t addressLength() const { return 2 * m_maxDepth + 1; }
    // A field, an address of at least L words and a depth word within D.
    bool isUsable(const uint32_t* address, uint32_t length) const;
    const uint32_t* idsOf(const uint32_t* address) const { return address[0] == 0 ? nullptr : address + 1; }
    const uint32_t* indexesOf(const uint32_t* address) const
    {
        return address[0] == 0 ? nullptr : address + 1 + m_maxDepth;
    }
    int32_t buildPath(const uint32_t* address, std::string* path);
    // Copies the path without its ":index" parts into text and the indexes into the address.
    void splitIndexes(const char* path, uint32_t length, uint32_t* address, uint32_t capacity, std::string* text) const;
    bool imageMergesCleanly(const std::vector<uint8_t>& image, uint32_t size);
    void tellNodeObservers(const uint32_t* address, int32_t reason);
    KVariant readAttribute(const uint32_t* address, uint32_t length, int32_t* err, AttributeRead read);
    int32_t readWord(const uint32_t* address, uint32_t length, int32_t* err, WordRead read);

    DeviceControl::IFacade* m_facade;
    uint8_t m_clearFlag;
    uint32_t m_subscriberKey;
    uint32_t m_maxDepth = 0;
    char m_rootName[kRootNameSize + 1] = {};
    char m_childName[kRootNameSize + 1] = {};
    std::map<Address, Private_ModelData*> m_cache;
    NodeObserverRegistry m_nodeObservers;
};

} // namespace ModelFramework
