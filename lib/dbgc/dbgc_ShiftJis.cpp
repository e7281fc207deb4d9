/*
 * Converts UTF-8 text through Qt's codec, falling back to the input bytes when no codec is found.
 */
#include "dbgc/dbgc_ShiftJis.h"

#include <QString>
#include <QTextCodec>

namespace DBGC {

QByteArray toShiftJis(const char* utf8)
{
    QTextCodec* codec = QTextCodec::codecForName("Shift-JIS");
    const QByteArray bytes(utf8);
    return codec != nullptr ? codec->fromUnicode(QString::fromUtf8(bytes)) : bytes;
}

} // namespace DBGC
