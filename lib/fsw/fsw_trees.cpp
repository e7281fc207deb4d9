/*
 * Copies and removes whole folder trees. Each tree function opens a listing and hands the entries,
 * apart from the two dot names, to its entry function, which calls back into the tree function for
 * subfolders; the recursion is as deep as the folders. The first failing entry ends the walk on
 * every level above it, and what was copied or removed before stays that way. Detailed codes from
 * below are folded into one general code on the way up.
 */
#include <unistd.h>

#include <climits>
#include <cstring>

#include "fsw/DirectoryListing.h"
#include "fsw/JoinedPath.h"
#include "fsw/ListingNames.h"
#include "fsw/NativePath.h"
#include "fsw/PathLevels.h"
#include "fsw/PosixEntry.h"
#include "fsw/fsw_api.h"

// Both tree operations look at each entry itself (lstat): a symbolic link is
// copied or removed as a link and never followed, so a link to a folder
// outside the tree cannot make them copy or delete that folder's contents.

namespace {

// Descending into "." would recurse into the same folder without end, and ".." would leave the
// tree.
bool isDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

int32_t copySymbolicLink(const char* source, const char* target)
{
    FSW::NativePath from(source);
    FSW::NativePath to(target);
    if (!from.isValid() || !to.isValid())
        return from.isValid() ? to.result() : from.result();
    char text[PATH_MAX];
    const ssize_t length = ::readlink(from.get(), text, sizeof(text));
    if (length < 0)
        return FSW::lastSystemError();
    // readlink cuts long text silently and adds no terminator. A completely filled buffer may
    // therefore hold a cut text and is refused, which also leaves room for the zero byte.
    if (static_cast<size_t>(length) >= sizeof(text))
        return FSW_E_NAME_TOO_LONG;
    text[length] = '\0';
    FSW::EntryKind existing = FSW::EntryKind::Other;
    // symlink fails when the name already exists, so an old file or link has to go first. A folder
    // in that place is refused.
    if (FSW::entryKindOf(to.get(), &existing) == FSW_OK) {
        if (existing == FSW::EntryKind::Directory)
            return FSW_E_ACCESS_DENIED;
        // This comes before unlink, so after a refusal the old entry is not unlinked.
        const int32_t kept = FSW::refuseReadOnlyFile(to.get(), false);
        if (kept != FSW_OK)
            return kept;
        if (::unlink(to.get()) != 0)
            return FSW::lastSystemError();
    }
    // The link text is copied as it stands, so a relative link now resolves from the folder of the
    // copy.
    return ::symlink(text, to.get()) == 0 ? FSW_OK : FSW::lastSystemError();
}

int32_t copyTree(const char* source, const char* target, bool followSourceLink);

int32_t copyEntry(const char* sourceFolder, const char* targetFolder, const char* name)
{
    const FSW::JoinedPath source(sourceFolder, name);
    const FSW::JoinedPath target(targetFolder, name);
    if (source.get() == nullptr || target.get() == nullptr)
        return FSW_E_OUT_OF_MEMORY;
    FSW::NativePath nativeSource(source.get());
    if (!nativeSource.isValid())
        return nativeSource.result();
    FSW::EntryKind kind = FSW::EntryKind::Other;
    const int32_t result = FSW::entryKindOf(nativeSource.get(), &kind);
    if (result != FSW_OK)
        return result;
    // copyTree and copySymbolicLink build their own native paths, so they are given the joined
    // path and not the native one.
    switch (kind) {
    case FSW::EntryKind::Directory:
        return copyTree(source.get(), target.get(), false);
    case FSW::EntryKind::SymbolicLink:
        return copySymbolicLink(source.get(), target.get());
    case FSW::EntryKind::RegularFile:
        return fsw_copyFile(source.get(), target.get());
    case FSW::EntryKind::Other:
        break;
    }
    return FSW_E_ACCESS_DENIED; // pipes, sockets and devices have no content to copy
}

int32_t copyTree(const char* source, const char* target, bool followSourceLink)
{
    // The target's levels are made before the source is opened. An empty source folder thus still
    // yields a folder, and so does a source that cannot be opened.
    if (FSW::createPathLevels(target) != FSW_OK)
        return FSW_E_NOT_FOUND;
    FSW::NativePath nativeSource(source);
    FswDirListing* listing = nullptr;
    if (!nativeSource.isValid() || FSW::openListing(&listing, nativeSource.get(), followSourceLink) != FSW_OK)
        return FSW_E_NOT_FOUND;
    FSW::ListingNames names(listing, "fsw_copyDir");
    bool failed = false;
    int32_t next = FSW_OK;
    while (!failed && (next = names.next()) == FSW_OK) {
        if (!isDotEntry(names.name()))
            failed = copyEntry(source, target, names.name()) != FSW_OK;
    }
    // FSW_E_NOT_FOUND from the listing is the normal end of the walk; another code means that
    // reading broke off and the copy is incomplete.
    failed = failed || next != FSW_E_NOT_FOUND;
    // The listing is closed after a failed walk too, and a failed close counts as a failure of the
    // copy.
    if (fsw_closeDir(listing) != FSW_OK)
        failed = true;
    return failed ? FSW_E_INVALID_NAME : FSW_OK;
}

int32_t removeTree(const char* path);

int32_t removeEntry(const char* folder, const char* name)
{
    const FSW::JoinedPath path(folder, name);
    if (path.get() == nullptr)
        return FSW_E_OUT_OF_MEMORY;
    FSW::NativePath nativePath(path.get());
    if (!nativePath.isValid())
        return nativePath.result();
    FSW::EntryKind kind = FSW::EntryKind::Other;
    const int32_t result = FSW::entryKindOf(nativePath.get(), &kind);
    if (result != FSW_OK)
        return result;
    if (kind == FSW::EntryKind::Directory)
        return removeTree(path.get());
    return fsw_deleteFile(path.get());
}

int32_t removeTree(const char* path)
{
    FSW::NativePath nativePath(path);
    FswDirListing* listing = nullptr;
    if (!nativePath.isValid() || FSW::openListing(&listing, nativePath.get(), false) != FSW_OK)
        return FSW_E_NOT_FOUND;
    FSW::ListingNames names(listing, "fsw_removeDir");
    bool failed = false;
    int32_t next = FSW_OK;
    while (!failed && (next = names.next()) == FSW_OK) {
        if (!isDotEntry(names.name()))
            failed = removeEntry(path, names.name()) != FSW_OK;
    }
    failed = failed || next != FSW_E_NOT_FOUND;
    if (fsw_closeDir(listing) != FSW_OK)
        failed = true;
    // The folder itself goes last, once its entries are gone and its listing is closed. After a
    // failure it is not attempted.
    if (failed || fsw_deleteDir(path) != FSW_OK)
        return FSW_E_INVALID_NAME;
    return FSW_OK;
}

} // namespace

int32_t fsw_copyDir(const char* source, const char* target)
{
    if (source == nullptr || target == nullptr)
        return FSW_E_BAD_ARGUMENT;
    // Both paths are checked here so that the caller gets the precise code; copyTree would turn an
    // invalid path into FSW_E_NOT_FOUND.
    const FSW::NativePath nativeSource(source);
    if (!nativeSource.isValid())
        return nativeSource.result();
    const FSW::NativePath nativeTarget(target);
    if (!nativeTarget.isValid())
        return nativeTarget.result();
    // The folder named by the caller is copied even when it is a link.
    return copyTree(source, target, true);
}

int32_t fsw_removeDir(const char* path, uint8_t recursive)
{
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    if (recursive == 0)
        return fsw_deleteDir(path);
    const FSW::NativePath nativePath(path);
    if (!nativePath.isValid())
        return nativePath.result();
    FSW::EntryKind kind = FSW::EntryKind::Other;
    if (FSW::entryKindOf(nativePath.get(), &kind) != FSW_OK)
        return FSW_E_NOT_FOUND;
    // removeTree opens its listing without following links, so a link named by the caller has to
    // be handled before it.
    if (kind == FSW::EntryKind::SymbolicLink)
        return ::unlink(nativePath.get()) == 0 ? FSW_OK : FSW_E_INVALID_NAME;
    return removeTree(path);
}
