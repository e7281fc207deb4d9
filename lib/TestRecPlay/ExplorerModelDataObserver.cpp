#include "TestRecPlay/ExplorerModelDataObserver.h"

#include "MMSExplorer/IExplorerModelData.h"
#include "TestRecPlay/MMSEventTableModel.h"

#include <QDateTime>

namespace UI {

namespace {
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kValueChanged = 1;
} // namespace

ExplorerModelDataObserver::ExplorerModelDataObserver(IExplorerModelData* modelData, MMSEventTableModel* eventList,
    int32_t* result)
    : m_modelData(modelData)
    , m_eventList(eventList)
{
    *result = modelData == nullptr ? kFailed : modelData->addObserver(this);
}

ExplorerModelDataObserver::~ExplorerModelDataObserver()
{
    if (m_modelData == nullptr)
        return;
    m_modelData->removeObserver(this);
    m_modelData->release();
}

int32_t ExplorerModelDataObserver::onExplorerModelDataChanged(IExplorerModelData* modelData, int32_t reason)
{
    if (modelData != m_modelData)
        return kFailed;
    if (reason != kValueChanged || !m_eventList->isRecording())
        return 0;
    int32_t result = 0;
    const std::string address = modelData->getPath(&result);
    if (result < 0)
        return result;
    MMSEvent event;
    event.value = modelData->getValue(&result);
    if (result < 0)
        return result;
    event.time = QDateTime::currentMSecsSinceEpoch();
    event.address = QString::fromStdString(address);
    event.updateMark();
    m_eventList->addMMSEvent(event);
    return result;
}

} // namespace UI
