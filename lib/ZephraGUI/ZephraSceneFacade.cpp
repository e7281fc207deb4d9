/*
 * Mirrors three scene parameters of the model and tells registered callbacks when one changes.
 * attach() builds one Cache per path; each Cache looks up its parameter, observes it and keeps the
 * last value read. A model change enters through onModelDataChanged(), which refreshes or unbinds
 * that cache and then runs notifyCallbacks() on the facade. Scene name lookups go straight to the
 * scene lists and need no attached source.
 */
#include "ZephraGUI/ZephraSceneFacade.h"

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ModelFramework/IModelData.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ModelFramework/IModelDataCollection.h"
#include "UI/GUISystem/gui_Result.h"

#include <algorithm>
#include <cstring>

namespace ZEPHRA {

namespace {
    constexpr const char* kEditFlagPath = "/Setup/Scene:0/EditFlag:0";
    constexpr const char* kLastScenePath = "/Setup/Scene:0/LastScene:0";
    constexpr const char* kSelectedScenePath = "/ConsoleSetup/Scene:0/SelectedScene:0";
    // The parameter's core is going away: its data must not be used again.
    constexpr int32_t kReasonUnbound = 16;
} // namespace

ZephraSceneFacade::Cache::Cache(ZephraSceneFacade& owner, ModelFramework::IModelDataCollection& source, const char* path)
    : m_owner(owner)
{
    ModelFramework::IModelData* data = nullptr;
    if (source.getModelDataByPath(&data, path, static_cast<uint32_t>(std::strlen(path))) < 0 || data == nullptr)
        return;
    // The cache keeps the reference only once observing has worked; on failure it gives it back
    // and stays unbound, so unbind() later has nothing to undo.
    if (data->addObserver(this) < 0) {
        data->release();
        return;
    }
    m_data = data;
    m_value = m_data->getValue(0, nullptr, nullptr);
}

ZephraSceneFacade::Cache::~Cache()
{
    unbind();
}

void ZephraSceneFacade::Cache::unbind()
{
    if (m_data == nullptr)
        return;
    m_data->removeObserver(this);
    m_data->release();
    m_data = nullptr;
}

void ZephraSceneFacade::Cache::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason)
{
    if (modelData != m_data || m_data == nullptr)
        return;
    if (reason == kReasonUnbound)
        unbind();
    else
        m_value = m_data->getValue(0, nullptr, nullptr);
    // Last step, because a callback may call detach(), which destroys this cache.
    m_owner.notifyCallbacks();
}

ZephraSceneFacade& ZephraSceneFacade::instance()
{
    static ZephraSceneFacade facade;
    return facade;
}

ZephraSceneFacade::~ZephraSceneFacade() = default;

int32_t ZephraSceneFacade::attach(ModelFramework::IModelDataCollection* source)
{
    // The old caches go first, so they stop observing the previous collection's data before the
    // new one is used, even when source is null.
    detach();
    if (source == nullptr)
        return UIWidgets::kResultOk;
    // A path that is not found leaves its cache unbound without making attach() fail.
    m_editFlag = std::make_unique<Cache>(*this, *source, kEditFlagPath);
    m_lastScene = std::make_unique<Cache>(*this, *source, kLastScenePath);
    m_selectedScene = std::make_unique<Cache>(*this, *source, kSelectedScenePath);
    m_source = source;
    return UIWidgets::kResultOk;
}

int32_t ZephraSceneFacade::detach()
{
    m_editFlag.reset();
    m_lastScene.reset();
    m_selectedScene.reset();
    m_source = nullptr;
    return UIWidgets::kResultOk;
}

int32_t ZephraSceneFacade::addCallback(ICallback* callback)
{
    if (callback == nullptr || std::find(m_callbacks.begin(), m_callbacks.end(), callback) != m_callbacks.end())
        return UIWidgets::kResultFailed;
    m_callbacks.push_back(callback);
    return UIWidgets::kResultOk;
}

int32_t ZephraSceneFacade::removeCallback(ICallback* callback)
{
    m_callbacks.erase(std::remove(m_callbacks.begin(), m_callbacks.end(), callback), m_callbacks.end());
    return UIWidgets::kResultOk;
}

int32_t ZephraSceneFacade::notifyCallbacks()
{
    // The copy keeps the loop valid when a callback adds or removes entries; the search in the
    // live list then drops those removed meanwhile, comparing pointers without dereferencing them.
    const std::vector<ICallback*> walk = m_callbacks;
    for (ICallback* callback : walk)
        if (std::find(m_callbacks.begin(), m_callbacks.end(), callback) != m_callbacks.end())
            callback->sceneStateChanged();
    return UIWidgets::kResultOk;
}

bool ZephraSceneFacade::sceneExists(const QString& name) const
{
    if (name.isEmpty())
        return false;
    const QChar letter = name.at(0).toUpper();
    int32_t bank = 0;
    if (letter == QLatin1Char('A'))
        bank = 0;
    else if (letter == QLatin1Char('B'))
        bank = 1;
    else
        return false;
    ZephraSceneList* list = ZephraSceneListFacade().getSceneList(bank);
    // The letter only picks the bank: "a1" searches bank 0 for "a1", with its case unchanged.
    return list != nullptr && list->getHandleByKey(name.toUtf8().constData()).isValid();
}

} // namespace ZEPHRA
