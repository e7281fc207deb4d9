#pragma once

#include <QString>

#include <cstdint>

class KVariant;

namespace ModelFramework {
class IModelDataCollection;
}

namespace UIWidgets {

// Reads or writes one parameter by its absolute path through a model collection, without a
// slot: the model data is looked up for the access and released right after it.
namespace ParameterPathAccess {

    // Empty when there is no collection or the path gives no model data.
    KVariant read(ModelFramework::IModelDataCollection* collection, const QString& path);
    // The write's result (write flags 0); 0x80000000 when there is no collection or the path gives
    // no model data.
    int32_t write(ModelFramework::IModelDataCollection* collection, const QString& path, const KVariant& value);

} // namespace ParameterPathAccess

} // namespace UIWidgets
