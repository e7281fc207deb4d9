#pragma once

#include <QString>

namespace ZEPHRA {

// The form in which the console keeps and exchanges passwords: Base64 of the MD5 digest of the
// UTF-8 bytes. Empty for an empty password, and when the digest cannot be made. The text typed
// goes no further than this function.
QString passwordDigest(const QString& password);

} // namespace ZEPHRA
