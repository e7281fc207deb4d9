#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The text record of one copied channel-names row: "icon:<icon>,/name:<name>,/color:<colour>",
// values as they are (no escaping).
namespace ZEPHRA {
namespace ChNamesRecord {

    struct Field {
        QString key;
        QString value;
    };

    QByteArray make(const QString& icon, const QString& name, const QString& color);
    // The usable fields in record order: parts split at ",/", each part split at ":" into
    // exactly a key and a value. Keys are not checked here.
    QVector<Field> parse(const QString& text);

} // namespace ChNamesRecord
} // namespace ZEPHRA
