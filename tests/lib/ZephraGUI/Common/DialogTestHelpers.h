#pragma once

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

namespace DialogsTest {

// An open-parameter map from (key, value) pairs.
inline QVariantMap parameters(std::initializer_list<std::pair<const char*, QVariant>> entries)
{
    QVariantMap map;
    for (const auto& entry : entries)
        map.insert(QString::fromLatin1(entry.first), entry.second);
    return map;
}

// Files of that pattern anywhere below the folder.
inline int filesBelow(const QString& folder, const char* pattern)
{
    int count = 0;
    for (QDirIterator found(folder, { QString::fromLatin1(pattern) }, QDir::Files, QDirIterator::Subdirectories);
         found.hasNext(); found.next())
        ++count;
    return count;
}

} // namespace DialogsTest
