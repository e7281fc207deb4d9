/*
 * Ties a slider to one model parameter at a time. Binding registers the slider as an observer and
 * copies range and value from the model; later notices move the handle, and unbinding undoes the
 * registration. The slider is enabled only while it is bound and its last full read succeeded.
 */
#include "MMSExplorer/ParameterSlider.h"

#include "MMSExplorer/ExplorerTypes.h"
#include "MMSExplorer/IExplorerModelData.h"
#include "MMSExplorer/MMSExplorer.h"
#include "klib/KVariant.h"

#include <limits>

namespace UI {

ParameterSlider::ParameterSlider(Qt::Orientation orientation, MMSExplorer* window)
    : QSlider(orientation, window)
{
    setEnabled(false);
    if (window != nullptr)
        connect(this, &QSlider::valueChanged, window, &MMSExplorer::paramsliderChanged);
}

ParameterSlider::~ParameterSlider()
{
    disconnect(this, &QSlider::valueChanged, nullptr, nullptr);
    unbind();
}

int32_t ParameterSlider::unbind()
{
    if (m_modelData == nullptr)
        return 0;
    // If the removal fails, the pointer is kept, so the old binding stays complete and no new one
    // replaces it.
    const int32_t removed = m_modelData->removeObserver(this);
    if (removed < 0)
        return removed;
    m_modelData->release();
    m_modelData = nullptr;
    setEnabled(false);
    return 0;
}

int32_t ParameterSlider::setModelData(IExplorerModelData* modelData)
{
    if (modelData == m_modelData)
        return 0;
    // The old binding goes first, so a parameter refused below leaves the slider unbound.
    const int32_t unbound = unbind();
    if (unbound < 0 || modelData == nullptr)
        return unbound;
    // Without the unsigned casts a maximum of 3000000000 would compare as negative and pass.
    if (modelData->getType(nullptr) == ExplorerType::kUInt32
        && static_cast<uint32_t>(modelData->getMaximum(nullptr).getInteger())
            > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return kExplorerFailed;
    const int32_t added = modelData->addObserver(this);
    if (added < 0)
        return added;
    m_modelData = modelData;
    return readRangeAndPosition();
}

int32_t ParameterSlider::readRangeAndPosition()
{
    int32_t result = 0;
    // Both setRange and setValue can emit valueChanged, which the window would take for a move by
    // the user.
    const QSignalBlocker quiet(this);
    // The range comes first because setValue clamps to it: under an old range of 0 to 10, a value
    // of 50 would end up as 10.
    setRange(m_modelData->getMinimum(&result).getInteger(), m_modelData->getMaximum(&result).getInteger());
    setValue(m_modelData->getValue(&result).getInteger());
    setEnabled(result >= 0);
    return result;
}

int32_t ParameterSlider::refresh()
{
    return m_modelData != nullptr ? readRangeAndPosition() : 0;
}

int32_t ParameterSlider::onExplorerModelDataChanged(IExplorerModelData* modelData, int32_t reason)
{
    if (modelData != m_modelData)
        return kExplorerFailed;
    if (reason == 1) {
        int32_t result = 0;
        const int32_t value = m_modelData->getValue(&result).getInteger();
        // A failed read leaves the handle where it was.
        if (result >= 0) {
            const QSignalBlocker quiet(this);
            setValue(value);
        }
    }
    return 0;
}

} // namespace UI
