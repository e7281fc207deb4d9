#pragma once

#include "MMSExplorer/IExplorerModelDataObserver.h"

#include <QTreeWidgetItem>

#include <cstdint>

namespace UI {

class IExplorerModelData;
class MonitoringParameterList;

// One watched address: address, current value (red after a change until reset), maximum,
// minimum, default, node kind, type name and, hidden, the type code.
class MonitoringParameterListItem : public QTreeWidgetItem, public IExplorerModelDataObserver {
public:
    enum Column { Address = 0, Current, Max, Min, Default, State, Type, TypeCode };

    // Appended to the list. Without model data the result is 0x80000000 and the row stays empty;
    // otherwise the row observes the model data and owns that registration.
    MonitoringParameterListItem(IExplorerModelData* modelData, MonitoringParameterList* list, int32_t* result);
    ~MonitoringParameterListItem() override;
    MonitoringParameterListItem(const MonitoringParameterListItem&) = delete;
    MonitoringParameterListItem& operator=(const MonitoringParameterListItem&) = delete;

    IExplorerModelData* modelData() const { return m_modelData; }
    uint32_t typeCode() const;
    // Re-reads every cell; the result of the last read.
    int32_t update();
    // Sets the display mode of every row (program-wide) and applies it to this one.
    void setHexDisplay(bool on);
    static bool isHexDisplay();
    // Writes the current value +/- 1 when it stays within the limits (integer types only).
    int32_t increment();
    int32_t decrement();
    // Commits an entered text to the model; on failure the cell shows the current value again.
    int32_t commitText(const QString& text);

    int32_t onExplorerModelDataChanged(IExplorerModelData* modelData, int32_t reason) override;

private:
    int32_t step(int32_t delta);
    void showCurrentValue();
    void setCurrentText(const QString& text);

    IExplorerModelData* m_modelData = nullptr;
};

} // namespace UI
