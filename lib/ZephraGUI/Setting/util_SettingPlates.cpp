/*
 * Makes the name plates and the labels below them for the setup screens, and works out which
 * corners of a grid plate are rounded. Both makers follow the same path: the factory creates the
 * widget, a cast checks its type, then name, tag and geometry are set. The caller has to test the
 * result for null.
 */
#include "ZephraGUI/Setting/util_SettingPlates.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/KVariant.h"

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kLabelHeight = 20;

    // One static block serves every label; it is built on the first call and stays alive for the
    // rest of the program.
    const UIWidgets::PALabelProperty& labelBlock()
    {
        static const UIWidgets::PALabelProperty block { false, 11, "#bebebe", 0x84, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundNone, nullptr };
        return block;
    }
} // namespace

Widget_ChNamePlate* makeSettingChPlate(ZephraWidgetFactory& factory, QWidget* parent,
    const Widget_ChNamePlateProperty& block, const char* name, int32_t tag, const QRect& geometry)
{
    auto* plate = qobject_cast<Widget_ChNamePlate*>(factory.create(parent, ZephraWidgetFactory::ConsoleChNamePlate,
        &block, geometry.x(), geometry.y(), geometry.width(), geometry.height()));
    if (plate == nullptr)
        return nullptr;
    plate->setObjectName(QString::fromLatin1(name));
    plate->setTag(tag);
    plate->setGeometry(geometry);
    plate->setUseModelState(true);
    plate->setStateValue(0, KVariant(int32_t { -1 }));
    return plate;
}

int32_t settingGridCorner(int32_t row, int32_t column, int32_t rows, int32_t columns)
{
    const bool left = column == 0;
    const bool right = column == columns - 1;
    // In a single row both the top and the bottom test hold: the first plate gets 1 | 4 = 5 and
    // the last one 2 | 8 = 10. Plates between the ends get 0.
    const int32_t top = row == 0 ? (left ? 1 : right ? 2 : 0) : 0;
    const int32_t bottom = row == rows - 1 ? (left ? 4 : right ? 8 : 0) : 0;
    return top | bottom;
}

UIWidgets::PALabel* makeSettingPlateLabel(ZephraWidgetFactory& factory, QWidget* parent, const char* name,
    int32_t tag, const QRect& plate, const QString& text)
{
    // The label keeps inside its panel: a plate low in it leaves less than the label's height.
    const int32_t room = parent->height() - (plate.bottom() + 1);
    // QRect::bottom() is the last row inside the plate, hence the + 1. In a panel 100 high, a
    // plate at y 10 with height 76 ends at row 85, which leaves 14 for the label; with 24 left the
    // label keeps its 20. Without any room the full height is used, so the height is never zero or
    // negative.
    const int32_t height = room > 0 ? std::min(kLabelHeight, room) : kLabelHeight;
    const QRect geometry(plate.x(), plate.bottom() + 1, plate.width(), height);
    auto* label = qobject_cast<UIWidgets::PALabel*>(factory.create(parent, ZephraWidgetFactory::TypeLabel,
        &labelBlock(), geometry.x(), geometry.y(), geometry.width(), geometry.height()));
    if (label == nullptr)
        return nullptr;
    label->setObjectName(QString::fromLatin1(name));
    label->setTag(tag);
    label->setGeometry(geometry);
    label->setText(text);
    return label;
}

} // namespace ZEPHRA
