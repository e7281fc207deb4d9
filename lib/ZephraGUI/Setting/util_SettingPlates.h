#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

namespace UIWidgets {
class PALabel;
}

namespace ZEPHRA {

class Widget_ChNamePlate;
class ZephraWidgetFactory;
struct Widget_ChNamePlateProperty;

// A name plate of the setup screens' channel grids and strips: named, tagged, placed, following
// the model, its state 0 the off-value -1. Null when the factory made none.
Widget_ChNamePlate* makeSettingChPlate(ZephraWidgetFactory& factory, QWidget* parent,
    const Widget_ChNamePlateProperty& block, const char* name, int32_t tag, const QRect& geometry);

// The rounded corners of the plate at (row, column) of a rows-by-columns grid: 1 top left, 2 top
// right, 4 bottom left, 8 bottom right (a single row's end plates take both of their side).
int32_t settingGridCorner(int32_t row, int32_t column, int32_t rows, int32_t columns);

// The 20-pixel label under a strip plate; null when the factory made none.
UIWidgets::PALabel* makeSettingPlateLabel(ZephraWidgetFactory& factory, QWidget* parent, const char* name,
    int32_t tag, const QRect& plate, const QString& text);

} // namespace ZEPHRA
