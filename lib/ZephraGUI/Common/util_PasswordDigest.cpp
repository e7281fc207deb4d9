/*
 * Hashes the UTF-8 bytes of a text with MD5 and returns the digest as Base64, so 16 digest bytes
 * become 24 characters.
 */
#include "ZephraGUI/Common/util_PasswordDigest.h"

#include "klib/Md5.h"

#include <QByteArray>

#include <cstdint>

namespace ZEPHRA {

QString passwordDigest(const QString& password)
{
    if (password.isEmpty())
        return QString();
    QByteArray bytes = password.toUtf8();
    Md5Context context;
    uint8_t digest[kMd5DigestSize] = {};
    // The chain stops at the first step that fails, so md5Final() runs only on a context that took
    // the bytes.
    const bool made = md5Init(&context) >= 0
        && md5Update(&context, bytes.constData(), static_cast<uint32_t>(bytes.size())) >= 0
        && md5Final(digest, &context) >= 0;
    // The clear text should not outlive the call.
    bytes.fill('\0');
    // Tested after the wipe, so that a failed digest clears the bytes too.
    if (!made)
        return QString();
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(kMd5DigestSize)).toBase64());
}

} // namespace ZEPHRA
