/*
 * Reads the file path of a table row from its mark column, tests paths for a suffix or a drive
 * root, and holds the wait cursor for the length of a scope.
 */
#pragma once

// What the manager page's source files share.

#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace ZEPHRA {

namespace FileManagerPageDetail {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int kMarkColumn = 0;
    const QString kProjectSuffix = QStringLiteral("tz8f");

    // Only the file's side is lowered, so suffix must come in lower case and without the dot:
    // "Show.TZ8F" matches "tz8f", but nothing matches "TZ8F".
    inline bool hasSuffix(const QFileInfo& info, const QString& suffix) { return info.suffix().toLower() == suffix; }

    inline QString rowPath(const QAbstractItemModel& model, int row)
    {
        return model.index(row, kMarkColumn).data(ZephraEditorAbstractFileModel::EntryPathRole).toString();
    }

    inline bool holdsDriveRoot(const QStringList& paths)
    {
        return std::any_of(paths.begin(), paths.end(), [](const QString& path) { return QFileInfo(path).isRoot(); });
    }

    // Qt stacks override cursors, so each one set needs exactly one restore. A copy would restore
    // a second time, hence the deleted copy operations.
    class WaitCursor {
    public:
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    };

} // namespace FileManagerPageDetail

} // namespace ZEPHRA
