#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"

#include <QDir>
#include <QFile>
#include <QVariant>

// Paths of a console bank's files, the same for its library and its scene list.
namespace ZEPHRA {

// The bank's folder; empty without the list.
template <typename List> QString bankFolder(List* list)
{
    return list != nullptr ? QFile::decodeName(list->getFolder().c_str()) : QString();
}

// The absolute path of the item's file; invalid without the list or for an empty handle.
template <typename List> QVariant bankFilePath(List* list, const MMSFUNC::ListItemHandle& handle)
{
    if (list == nullptr || !handle.isValid())
        return QVariant();
    return QDir(bankFolder(list)).filePath(QFile::decodeName(list->getFileName(handle).c_str()));
}

} // namespace ZEPHRA
