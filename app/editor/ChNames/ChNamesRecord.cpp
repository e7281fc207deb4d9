/*
 * Writes and reads the text record of a channel-names row; parse() takes fields in whatever order
 * they come.
 */
#include "editor/ChNames/ChNamesRecord.h"

#include <QStringList>

namespace ZEPHRA {
namespace ChNamesRecord {

    QByteArray make(const QString& icon, const QString& name, const QString& color)
    {
        return (QStringLiteral("icon:") + icon + QStringLiteral(",/name:") + name + QStringLiteral(",/color:") + color)
            .toUtf8();
    }

    QVector<Field> parse(const QString& text)
    {
        QVector<Field> fields;
        for (const QString& part : text.split(QStringLiteral(",/"))) {
            const QStringList pieces = part.split(QLatin1Char(':'));
            // "name:" still gives a field, with an empty value, while "name:A:B" splits into three
            // pieces and is left out.
            if (pieces.size() == 2)
                fields.push_back(Field { pieces.at(0), pieces.at(1) });
        }
        return fields;
    }

} // namespace ChNamesRecord
} // namespace ZEPHRA
