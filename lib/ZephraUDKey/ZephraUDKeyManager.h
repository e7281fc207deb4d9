#pragma once

#include "ModelFramework/IModelDataObserver.h"
#include "ZephraGUI/IZephraUserDefinedKeys.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ModelFramework {
class IModelData;
class IModelDataCollection;
}
namespace UIWidgets {
class PanelId;
}

namespace ZEPHRA {

class ZephraUDKey;

// The six user-defined keys of the panel: one key object per assignment, rebuilt whenever the
// assignment changes, and the eleven DAW transport keys that take over the panel keys while the
// DAW-remote bank is selected or the DAW-remote keys are enabled. Panel events reach the key
// object that findKey names. GUI thread only.
//
// A key replaced while one of its handlers or observer calls runs is retired at once (LED off,
// binding dropped) and deleted once that call has returned.
class ZephraUDKeyManager : public ModelFramework::IModelDataObserver, public IZephraUserDefinedKeys {
public:
    static constexpr int32_t kTransportKeyCount = 11;

    // A null collection leaves the manager unbound.
    explicit ZephraUDKeyManager(ModelFramework::IModelDataCollection* collection);
    ~ZephraUDKeyManager() override;
    ZephraUDKeyManager(const ZephraUDKeyManager&) = delete;
    ZephraUDKeyManager& operator=(const ZephraUDKeyManager&) = delete;

    int32_t onPanelPress(const UIWidgets::PanelId& panelId) override;
    int32_t onPanelRelease(const UIWidgets::PanelId& panelId) override;
    int32_t onPanelHold(const UIWidgets::PanelId& panelId) override;
    int32_t onPanelRepeat(const UIWidgets::PanelId& panelId) override;

    ZephraUDKey* findKey(const UIWidgets::PanelId& panelId) const;
    int32_t rebuildKey(int32_t keyNumber);
    int32_t rebuildAllKeys() override;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;

    ZephraUDKey* userKey(int32_t keyNumber) const;
    ZephraUDKey* transportKey(int32_t entry) const;

private:
    using KeyEvent = int32_t (ZephraUDKey::*)();

    int32_t initialize(ModelFramework::IModelDataCollection* collection);
    ModelFramework::IModelData* bindObserved(const char* path);
    void unbind(ModelFramework::IModelData*& modelData);
    int32_t dispatch(const UIWidgets::PanelId& panelId, KeyEvent event);
    bool isDAWRemoteMode() const;
    int32_t readKeyMode() const;
    // Deletes the key now, or after its running call when it is busy.
    void dispose(std::unique_ptr<ZephraUDKey> key);
    void deleteIdleRetiredKeys();
    int32_t keyNumberOf(ModelFramework::IModelData* modelData) const;
    bool isAssignmentData(ModelFramework::IModelData* modelData) const;
    void refreshUserKeyLEDs();
    void refreshTransportKeyLEDs();

    ModelFramework::IModelDataCollection* m_collection = nullptr;
    ModelFramework::IModelData* m_selectedBank = nullptr;
    ModelFramework::IModelData* m_dawRemoteEnable = nullptr;
    std::vector<ModelFramework::IModelData*> m_function;
    std::vector<ModelFramework::IModelData*> m_parameter1;
    std::vector<ModelFramework::IModelData*> m_parameter2;
    std::vector<std::unique_ptr<ZephraUDKey>> m_keys;
    std::vector<std::unique_ptr<ZephraUDKey>> m_transportKeys;
    std::vector<std::unique_ptr<ZephraUDKey>> m_retiredKeys;
};

} // namespace ZEPHRA
