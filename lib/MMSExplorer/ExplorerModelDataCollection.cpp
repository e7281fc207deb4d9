/*
 * Forwards navigation, model data lookup and file access to one model core. Without a core the
 * calls fail with kExplorerFailed, apart from getName, which gives an empty text. Two methods do
 * more than forward: getModelData wraps what the core binds in a new ExplorerModelData, and
 * getIndexCount parses the address into numbers before it asks for an array size.
 */
#include "MMSExplorer/ExplorerModelDataCollection.h"

#include "MMSExplorer/ExplorerModelData.h"
#include "MMSExplorer/ExplorerTypes.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCore.h"

#include <new>
#include <vector>

namespace UI {

namespace {

void setResult(int32_t* result, int32_t code)
{
    if (result != nullptr)
        *result = code;
}

// The core's texts count their terminator.
uint32_t lengthWithNul(const std::string& text)
{
    return static_cast<uint32_t>(text.size() + 1);
}

} // namespace

ExplorerModelDataCollection::ExplorerModelDataCollection(ModelFramework::ModelCore* core)
    : m_core(core)
{
}

int32_t ExplorerModelDataCollection::saveToFile(const char* path)
{
    return m_core != nullptr ? m_core->saveToFile(path) : kExplorerFailed;
}

int32_t ExplorerModelDataCollection::loadFromFile(const char* path)
{
    return m_core != nullptr ? m_core->loadFromFile(path) : kExplorerFailed;
}

// Writes the out pointer only on success, so a failing call leaves the caller's pointer as it was.
// The new object takes over the reference that came from the core.
int32_t ExplorerModelDataCollection::getModelData(const std::string& address, IExplorerModelData** modelData)
{
    if (m_core == nullptr || modelData == nullptr)
        return kExplorerFailed;
    ModelFramework::IModelData* bound = nullptr;
    const int32_t result = m_core->getModelDataByPath(&bound, address.c_str(), lengthWithNul(address));
    if (result < 0)
        return result;
    // A success code with nothing bound still counts as a failure; a wrapper around null could
    // answer no query.
    if (bound == nullptr)
        return kExplorerFailed;
    auto* made = new (std::nothrow) ExplorerModelData(bound);
    if (made == nullptr) {
        // No wrapper exists to give the reference back later, so it has to be released here.
        bound->release();
        return kExplorerFailed;
    }
    *modelData = made;
    return result;
}

const char* ExplorerModelDataCollection::getName()
{
    return m_core != nullptr ? m_core->getName() : "";
}

uint32_t ExplorerModelDataCollection::getChildCount(const std::string& path, int32_t* result)
{
    if (m_core == nullptr) {
        setResult(result, kExplorerFailed);
        return 0;
    }
    return m_core->getChildCount(path.c_str(), lengthWithNul(path), result);
}

int32_t ExplorerModelDataCollection::getChildName(const std::string& path, uint32_t index, std::string* name)
{
    if (name == nullptr)
        return kExplorerFailed;
    // Cleared ahead of the core check, so that each failure from here on leaves no old text
    // behind.
    name->clear();
    if (m_core == nullptr)
        return kExplorerFailed;
    int32_t result = 0;
    uint32_t nameLength = 0;
    const char* childName = m_core->getChildName(path.c_str(), lengthWithNul(path), index, &nameLength, &result);
    // The core's own error code wins; a null text with a success code becomes kExplorerFailed.
    if (result < 0 || childName == nullptr)
        return result < 0 ? result : kExplorerFailed;
    name->assign(childName);
    return result;
}

uint32_t ExplorerModelDataCollection::getIndexCount(const std::string& address, uint32_t level, int32_t* result)
{
    if (m_core == nullptr) {
        setResult(result, kExplorerFailed);
        return 0;
    }
    int32_t code = 0;
    // The address length sizes the buffer for pathToAddress. A length of 0 would leave nothing to
    // parse into and counts as a failure.
    const uint32_t length = m_core->getAddressLength(&code);
    if (code < 0 || length == 0) {
        setResult(result, code < 0 ? code : kExplorerFailed);
        return 0;
    }
    std::vector<uint32_t> parsed(length, 0);
    code = m_core->pathToAddress(parsed.data(), length, address.c_str(), lengthWithNul(address));
    if (code < 0) {
        setResult(result, code);
        return 0;
    }
    // The core fills in the result here, which is why the success path does not set it itself.
    return m_core->getArraySize(parsed.data(), length, level, result);
}

} // namespace UI
