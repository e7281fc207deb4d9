/*
 * Gives one-shot access to a parameter: both functions fetch the model data through the same
 * lookup, use it once and give the reference back, so nothing stays bound or observed between
 * calls.
 */
#include "UI/GUISystem/gui_ParameterPathAccess.h"

#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "klib/KVariant.h"

namespace UIWidgets {
namespace ParameterPathAccess {

    namespace {
        // A non-null result carries a reference that the caller must release. Null covers a
        // missing collection, an empty path and a failed lookup alike.
        ModelFramework::IModelData* lookUp(ModelFramework::IModelDataCollection* collection, const QString& path)
        {
            if (collection == nullptr || path.isEmpty())
                return nullptr;
            const QByteArray text = path.toUtf8();
            ModelFramework::IModelData* modelData = nullptr;
            // The length counts UTF-8 bytes, not characters: "é" is one character in the QString
            // but two bytes here.
            if (collection->getModelDataByPath(&modelData, text.constData(), static_cast<uint32_t>(text.size())) < 0)
                return nullptr;
            return modelData;
        }
    } // namespace

    KVariant read(ModelFramework::IModelDataCollection* collection, const QString& path)
    {
        ModelFramework::IModelData* modelData = lookUp(collection, path);
        if (modelData == nullptr)
            return KVariant();
        int32_t error = 0;
        const KVariant value = modelData->getValue(0, nullptr, &error);
        // The value is fetched before this call because it may drop the last reference to the
        // model data.
        modelData->release();
        return value;
    }

    int32_t write(ModelFramework::IModelDataCollection* collection, const QString& path, const KVariant& value)
    {
        ModelFramework::IModelData* modelData = lookUp(collection, path);
        if (modelData == nullptr)
            return kResultFailed;
        const int32_t result = modelData->setValue(value, 0);
        modelData->release();
        return result;
    }

} // namespace ParameterPathAccess
} // namespace UIWidgets
