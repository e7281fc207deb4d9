#pragma once

#include "ModelFramework/IModelDataObserver.h"
#include "klib/KVariant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ModelFramework {
class IModelData;
class IModelDataCollection;
}

namespace ZEPHRA {

// The scene state the tool bar shows (edit flag, last recalled scene, scene selected for the next
// store or recall), cached from the model, with observers told of every change. One instance.
// GUI thread only.
class ZephraSceneFacade {
public:
    class ICallback {
    public:
        virtual void sceneStateChanged() = 0;
        virtual ~ICallback() = default;
    };

    // One watched parameter and its last value (invalid while unbound).
    class Cache : public ModelFramework::IModelDataObserver {
    public:
        Cache(ZephraSceneFacade& owner, ModelFramework::IModelDataCollection& source, const char* path);
        ~Cache() override;
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;

        void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
        bool isBound() const { return m_data != nullptr; }
        const KVariant& value() const { return m_value; }

    private:
        void unbind();

        ZephraSceneFacade& m_owner;
        ModelFramework::IModelData* m_data = nullptr;
        KVariant m_value;
    };

    static ZephraSceneFacade& instance();

    // Replaces the caches with three on `source`. 0.
    int32_t attach(ModelFramework::IModelDataCollection* source);
    // Drops the caches; callbacks stay registered. 0.
    int32_t detach();
    // 0; 0x80000000 when it is already registered (or null).
    int32_t addCallback(ICallback* callback);
    // Removes every occurrence. 0.
    int32_t removeCallback(ICallback* callback);
    // Calls every callback in registration order; one added during the walk waits for the next
    // change, one removed during the walk is not called any more. 0.
    int32_t notifyCallbacks();

    // "A…"/"a…" names a scene of the first bank, "B…"/"b…" one of the second: true when that
    // bank holds a scene with exactly this name; false for any other name.
    bool sceneExists(const QString& name) const;

    // Null while detached.
    const Cache* editFlag() const { return m_editFlag.get(); }
    const Cache* lastScene() const { return m_lastScene.get(); }
    const Cache* selectedScene() const { return m_selectedScene.get(); }
    ModelFramework::IModelDataCollection* source() const { return m_source; }

private:
    ZephraSceneFacade() = default;
    ~ZephraSceneFacade();
    ZephraSceneFacade(const ZephraSceneFacade&) = delete;
    ZephraSceneFacade& operator=(const ZephraSceneFacade&) = delete;

    std::vector<ICallback*> m_callbacks;
    ModelFramework::IModelDataCollection* m_source = nullptr;
    std::unique_ptr<Cache> m_editFlag;
    std::unique_ptr<Cache> m_lastScene;
    std::unique_ptr<Cache> m_selectedScene;
};

} // namespace ZEPHRA
