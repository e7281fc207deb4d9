#pragma once

#include <cstdint>
#include <string>

class KVariant;

namespace UI {

class IExplorerModelDataObserver;

// One bound address (a parameter or a collection element) as the developer tools see it.
// "result" arguments are optional out-codes.
class IExplorerModelData {
public:
    virtual ~IExplorerModelData() = default;
    // 0x80000000 for a null observer; an observer already registered is not added twice.
    virtual int32_t addObserver(IExplorerModelDataObserver* observer) = 0;
    // 0x80000000 for a null observer or while the observers are being told of a change.
    virtual int32_t removeObserver(IExplorerModelDataObserver* observer) = 0;
    // Deletes the object once nobody observes it and it is not notifying.
    virtual int32_t release() = 0;
    // One of the codes of ExplorerTypes.h.
    virtual uint32_t getType(int32_t* result) = 0;
    virtual int32_t setValue(const KVariant& value) = 0;
    virtual KVariant getValue(int32_t* result) = 0;
    virtual KVariant getMinimum(int32_t* result) = 0;
    virtual KVariant getMaximum(int32_t* result) = 0;
    virtual KVariant getDefault(int32_t* result) = 0;
    // The full address: "/" + root and "/" + node + ":" + index per level.
    virtual std::string getPath(int32_t* result) = 0;
    // 1, 3 (a parameter) or 19 (a collection element); -1 otherwise.
    virtual int32_t getNodeKind() = 0;
};

} // namespace UI
