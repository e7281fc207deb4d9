#pragma once

#include <QString>

// Name finding, copying and removing on PC paths, shared by the manager's PC panes, its drops
// and pastes and the project extraction. They work on the file system directly.
namespace ZEPHRA {

enum class ManagerEntryKind { File, Folder };

// While the folder holds an entry of that name (a file too: the new folder could not be made), the name becomes the given name + " (n)",
// n = 2, 3, ... Returns 0.
int32_t makeUniqueFolderName(const QString& folder, QString& name);

// A name no entry of the folder has. A file keeps its suffix: "Vocal.tz8p" -> "Vocal (2).tz8p"
// (the base name ends at the first dot, so "A.final.tz8s" -> "A (2).tz8s"); a folder gets
// " (n)" appended. False only when every counter is taken (the name is then unchanged).
bool makeUniqueFileName(const QString& folder, QString& name, ManagerEntryKind kind = ManagerEntryKind::File);

// Copies a file or a folder tree onto the destination. A folder is merged into an existing
// destination folder; a file replaces an existing file only once it has been copied whole
// (through a hidden sibling), so a failed copy keeps the old file. Symbolic links are copied as
// links, never followed; a copy into the source's own tree is refused. True on success.
bool copyRecursively(const QString& sourcePath, const QString& destinationPath);

// Copies the entry into the folder under the first free name made from name (see
// makeUniqueFileName); a name that is not one plain part of a path is refused. What a failed
// folder copy left under the free name is removed again. The destination path; empty on failure.
QString copyToFreeName(const QString& sourcePath, const QString& folder, const QString& name, ManagerEntryKind kind);

// The path is the folder or lies below it, both with links resolved (whole path components);
// false when either cannot be resolved.
bool liesInFolderTree(const QString& path, const QString& folder);

// Removes a file, a symbolic link (the link only) or a folder tree. A read-only file gets its
// owner's write bit first and its old permissions back when it still cannot be removed.
bool removeManagerPath(const QString& path);

// "<title>.<suffix>", each of \ / : * ? " < > | and every control character replaced by "_";
// a title that becomes empty, "." or ".." gives "_"; cut at whole characters so that the name
// fits a file system's 255 bytes.
QString titleFileName(const QString& title, const QString& suffix);

} // namespace ZEPHRA
