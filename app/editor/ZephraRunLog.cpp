/*
 * Writes progress lines to standard error and turns result codes into text.
 */
#include "editor/ZephraRunLog.h"

#include <cstdio>

namespace ZEPHRA {

void writeRunLog(const QString& step)
{
    std::fprintf(stderr, "tz8-editor: %s\n", step.toUtf8().constData());
    std::fflush(stderr);
}

QString resultCodeText(int32_t result)
{
    // The cast comes first so that -1 becomes 0xffffffff.
    return QStringLiteral("0x%1").arg(static_cast<uint32_t>(result), 8, 16, QLatin1Char('0'));
}

} // namespace ZEPHRA
