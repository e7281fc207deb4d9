#pragma once

#include <cstdint>
#include <memory>

class KVariant;

namespace MMSFUNC {

class IGlobalPasteImpl;
class ILibraryItemImpl;
class ISceneFilterImpl;
class ISceneItemImpl;
class ISceneListImpl;
class IUserLevelFilterImpl;
class IUserLevelImpl;
class MMSAddress;

// The seam between the model-data core and the console it runs on. The core calls these
// bindings; the console library installs its own with setProductBindings at start-up.
//
// The four model-access bindings default to direct field access, the operating-system task id,
// "every change allowed" and the model framework's "WMID_PERMISSION_DENIED" warning. Allowing
// every change is deliberate: this console defines no restrictions before its user-level filter
// exists, and the start-up restores must pass. The creators default to null: a front end then
// finds no implementation and its operations fail with 0x80000000.
struct ProductBindings {
    // Access kinds as MMSAddress::kAccessValue .. kAccessMaximum; other kinds 0x80000000 with the
    // output unchanged. changed, option and subscriber go to the field's value read.
    int32_t (*mmsAddressAccess)(int32_t accessKind, KVariant& value, const MMSAddress& address, uint8_t* changed,
        uint8_t option, uint32_t subscriber)
        = nullptr;
    uint32_t (*currentTaskId)() = nullptr;
    bool (*userLevelAllowsChange)(const MMSAddress& address, uint32_t origin) = nullptr;
    int32_t (*reportPermissionDenied)() = nullptr;

    // Each call makes a new implementation for the caller to own.
    std::unique_ptr<ISceneFilterImpl> (*createRecallSafeImpl)() = nullptr;
    std::unique_ptr<ISceneFilterImpl> (*createFocusRecallImpl)() = nullptr;
    std::unique_ptr<ISceneFilterImpl> (*createIsolateImpl)() = nullptr;
    std::unique_ptr<ISceneFilterImpl> (*createLibraryFilterImpl)() = nullptr;
    std::unique_ptr<IGlobalPasteImpl> (*createGlobalPasteImpl)() = nullptr;
    std::unique_ptr<IUserLevelImpl> (*createUserLevelImpl)() = nullptr;
    std::unique_ptr<IUserLevelFilterImpl> (*createUserLevelFilterImpl)() = nullptr;
    std::unique_ptr<ISceneItemImpl> (*createSceneItemImpl)() = nullptr;
    std::unique_ptr<ISceneListImpl> (*createSceneListImpl)() = nullptr;
    std::unique_ptr<ILibraryItemImpl> (*createLibraryItemImpl)() = nullptr;

    // Storage bindings of the project files and the file list, each answering 0: register the
    // project locations (ProjectFile::registerLocation), register the process's selected-item
    // loader (setSelectedItemLoader), ask the storage owner to flush after a folder change. The
    // defaults register nothing, make no loader and do nothing.
    int32_t (*registerProjectLocations)() = nullptr;
    int32_t (*selectedItemLoaderInstance)() = nullptr;
    int32_t (*requestFlushStorage)() = nullptr;
};

// The bindings a process starts with.
ProductBindings defaultProductBindings();

// Installs the bindings process-wide; a null model-access or storage binding takes its default.
void setProductBindings(const ProductBindings& bindings);
// The installed bindings (safe to call from any thread; every value read goes through them, so
// this takes no lock). A set of bindings stays valid for the life of the process.
const ProductBindings& productBindings();

// The operating-system layer's id of the calling task (0 when it has none): the task-id binding
// of every product.
uint32_t currentTaskId();

// The default access binding: the field's value, default, minimum or maximum at the address.
// Console bindings that consult other sources first fall back to it.
int32_t accessAddressOnField(int32_t accessKind, KVariant& value, const MMSAddress& address, uint8_t* changed,
    uint8_t option, uint32_t subscriber);

} // namespace MMSFUNC
