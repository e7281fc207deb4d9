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

// The 20-pixel label under a strip plate; null when the factory made none.
UIWidgets::PALabel* makeSettingPlateLabel(ZephraWidgetFactory& factory, QWidget* parent, const char* name,
    int32_t tag, const QRect& plate, const QString& text);

} // namespace ZEPHRA
