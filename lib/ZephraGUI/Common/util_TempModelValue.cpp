/*
 * Reads or writes a single model parameter through a binding that lives only for the call. Each
 * function makes a local TempModelData, has bind() attach it to the path, does its access and
 * turns a negative code from the model into a result code. Nothing is kept between calls.
 */
#include "ZephraGUI/Common/util_TempModelValue.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"

namespace ZEPHRA {

namespace {
    bool bind(UIWidgets::PAWidget& widget, const QString& path, ModelFramework::TempModelData& data)
    {
        // A good result code is not enough: the binding must also hold a data object before the
        // callers use it.
        return widget.bindTempModelData(data, path) == UIWidgets::kResultOk && data.get() != nullptr;
    }
} // namespace

int32_t writeTempModelValue(UIWidgets::PAWidget& widget, const QString& path, const KVariant& value)
{
    ModelFramework::TempModelData data;
    if (!bind(widget, path, data))
        return UIWidgets::kResultFailed;
    return data.setValue(value, 0) < 0 ? UIWidgets::kResultFailed : UIWidgets::kResultOk;
}

int32_t readTempModelInteger(UIWidgets::PAWidget& widget, const QString& path, int32_t& value)
{
    ModelFramework::TempModelData data;
    if (!bind(widget, path, data))
        return UIWidgets::kResultFailed;
    int32_t error = 0;
    const KVariant read = data.getValue(0, nullptr, &error);
    if (error < 0)
        return UIWidgets::kResultFailed;
    value = read.getInteger();
    return UIWidgets::kResultOk;
}

int32_t resetTempModelValue(UIWidgets::PAWidget& widget, const QString& path)
{
    ModelFramework::TempModelData data;
    if (!bind(widget, path, data))
        return UIWidgets::kResultBadArgument;
    int32_t error = 0;
    const KVariant standard = data.getDefault(&error);
    if (error < 0)
        return UIWidgets::kResultFailed;
    // The cast keeps the bit pattern and changes the variant's type: a default of -1 is written as
    // 4294967295.
    const KVariant value(static_cast<uint32_t>(standard.getInteger()));
    return data.setValue(value, 0) < 0 ? UIWidgets::kResultFailed : UIWidgets::kResultOk;
}

} // namespace ZEPHRA
