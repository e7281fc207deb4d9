#pragma once

#include <QString>

namespace ZEPHRA {

// The console model a project of this product was saved for, as its record names it
// ("Info/ProductSubName": "TZ8S", "TZ8"); empty for a file that cannot be read and for a project
// of the other console family.
QString projectModelName(const QString& projectPath);

} // namespace ZEPHRA
