#pragma once

#include "MMSExplorer/IExplorerModelDataObserver.h"

#include <QSlider>

namespace UI {

class IExplorerModelData;
class MMSExplorer;

// Drives the value of the selected integer row. Binding, refreshing and change notices move it
// with its signals blocked, so only a move by the user writes to the model.
class ParameterSlider : public QSlider, public IExplorerModelDataObserver {
    Q_OBJECT
public:
    ParameterSlider(Qt::Orientation orientation, MMSExplorer* window);
    ~ParameterSlider() override;

    // Null unbinds. A range beyond the signed 32-bit slider (an unsigned maximum above
    // 2147483647) leaves the slider unbound and disabled (0x80000000).
    int32_t setModelData(IExplorerModelData* modelData);
    IExplorerModelData* modelData() const { return m_modelData; }
    int32_t refresh();

    int32_t onExplorerModelDataChanged(IExplorerModelData* modelData, int32_t reason) override;

private:
    int32_t readRangeAndPosition();
    int32_t unbind();

    IExplorerModelData* m_modelData = nullptr;
};

} // namespace UI
