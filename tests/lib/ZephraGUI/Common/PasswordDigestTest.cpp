/*
 * Checks passwordDigest() against fixed results: the password's UTF-8 bytes go through MD5, the
 * hash comes out as Base64, and no password gives an empty digest.
 */
#include "ZephraGUI/Common/util_PasswordDigest.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordDigestTest, IsBase64OfTheMd5OfTheUtf8Bytes)
{
    // The third password has a letter of two UTF-8 bytes, which a Latin-1 conversion would get
    // wrong.
    const struct {
        QString password;
        const char* digest;
    } cases[] = {
        { QStringLiteral("abc"), "kAFQmDzST7DWlj99KOF/cg==" },
        { QStringLiteral("Pa55word"), "8jyaXcp67xmj2yZMXCGi+A==" },
        { QString::fromUtf8("p\xc3\xa4sswort"), "gsgeEgjvKHQW8j4PFefi7Q==" },
        { QString(), "" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.digest);
        EXPECT_EQ(ZEPHRA::passwordDigest(row.password), QString::fromLatin1(row.digest));
    }
}

} // namespace
