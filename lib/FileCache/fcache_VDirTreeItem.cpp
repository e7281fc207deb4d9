/*
 * Holds one directory entry as a directory, a kind and a name, and turns requests into
 * FileAccessor calls on the path rebuilt from them. Removing, moving and copying use static calls
 * on that path, while open, read, write, seek, tell and close share the one member accessor. Until
 * setup or setupFound accepts a name, the kind is none and those operations refuse.
 */
#include "FileCache/fcache_VDirTreeItem.h"

#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_ResultCodes.h"

namespace FILECACHE {

VDirTreeItem::VDirTreeItem() = default;

VDirTreeItem::~VDirTreeItem() = default;

bool VDirTreeItem::assign(const char* directory, int32_t kind, const char* name)
{
    // An accessor left open would still refer to the previous path, so it is closed before the new
    // values are stored. This happens even when the new values are then refused.
    if (m_accessor.isOpen())
        m_accessor.close();
    if (kind < kNone || kind > kDirectory || !name || !FileAccessor::isValidFileName(name)) {
        // Only the kind is reset here; the old directory and name stay stored.
        m_kind = kNone;
        return false;
    }
    m_directory = directory ? directory : "";
    m_kind = kind;
    m_name = name;
    return true;
}

int32_t VDirTreeItem::setup(const char* directory, int32_t kind, const char* name)
{
    if (!assign(directory, kind, name))
        return kResultFailed;
    const std::string path = fullPath();
    const std::string::size_type slash = path.rfind('/');
    // The name may bring its own sub-directories: directory "a" with name "b/c.txt" needs "a/b"
    // first. A slash at position 0 means the parent is the root, which needs no creating.
    if (slash != std::string::npos && slash > 0)
        FileAccessor::makeDirectory(path.substr(0, slash).c_str());
    // Whatever already has this path is left as it is, so an existing file keeps its content.
    if (FileAccessor::exists(path.c_str()))
        return 0;
    if (m_kind == kFile) {
        FileAccessor creator;
        if (creator.open(path.c_str(), FileAccessor::kOpenOrCreate) >= 0)
            creator.close();
    } else if (m_kind == kDirectory) {
        FileAccessor::makeDirectory(path.c_str());
    }
    // 0 tells that the name was accepted; the results of the creating calls are not passed on.
    return 0;
}

int32_t VDirTreeItem::setupFound(const char* directory, int32_t kind, const char* name)
{
    return assign(directory, kind, name) ? 0 : kResultFailed;
}

int32_t VDirTreeItem::open(int32_t mode)
{
    if (!isFile())
        return kResultFailed;
    return m_accessor.open(fullPath().c_str(), mode);
}

int32_t VDirTreeItem::close()
{
    if (!isFile())
        return kResultFailed;
    return m_accessor.close();
}

int32_t VDirTreeItem::read(void* buffer, uint32_t count, uint32_t* bytesRead)
{
    if (!isFile())
        return kResultFailed;
    return m_accessor.read(buffer, count, bytesRead);
}

int32_t VDirTreeItem::write(const void* data, uint32_t count, uint32_t* bytesWritten)
{
    if (!isFile())
        return kResultFailed;
    return m_accessor.write(data, count, bytesWritten);
}

int32_t VDirTreeItem::seek(int32_t origin, int32_t offset)
{
    if (!isFile())
        return kResultFailed;
    return m_accessor.seek(origin, offset);
}

int64_t VDirTreeItem::tell()
{
    if (!isFile())
        return kResultFailed;
    return m_accessor.tell();
}

int32_t VDirTreeItem::remove(bool recursive)
{
    if (m_kind == kNone)
        return kResultFailed;
    // The item's own handle is released before its path is deleted. Kind and name stay stored
    // afterwards.
    if (m_accessor.isOpen())
        m_accessor.close();
    return FileAccessor::remove(fullPath().c_str(), recursive);
}

int32_t VDirTreeItem::rename(const char* newName)
{
    if (m_kind == kNone || !newName)
        return kResultFailed;
    const int32_t result = FileAccessor::moveFile(fullPath().c_str(), joinPath(m_directory.c_str(), newName).c_str());
    // The name follows only a successful move, so after a failure fullPath() still leads to the
    // old entry.
    if (result >= 0)
        m_name = newName;
    return result;
}

int32_t VDirTreeItem::copyTo(const char* name)
{
    if (!isFile() || !name)
        return kResultFailed;
    return FileAccessor::copyFile(fullPath().c_str(), joinPath(m_directory.c_str(), name).c_str());
}

int32_t VDirTreeItem::setAttributes(bool readOnly, bool hidden, bool attribute40)
{
    if (m_kind == kNone)
        return kResultFailed;
    return FileAccessor::setAttributes(fullPath().c_str(), readOnly, hidden, attribute40);
}

int32_t VDirTreeItem::onModified()
{
    return 0;
}

std::string VDirTreeItem::fullPath() const
{
    // One leading "./" is dropped: "./a.txt" gives "a.txt". The stored name keeps it.
    const std::string name = m_name.compare(0, 2, "./") == 0 ? m_name.substr(2) : m_name;
    return joinPath(m_directory, name);
}

std::string::size_type VDirTreeItem::extensionDot() const
{
    // "a.tar.gz" splits at the last dot into "a.tar" and "gz", while ".profile" counts as having
    // no extension.
    const std::string::size_type dot = m_name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string::npos : dot;
}

std::string VDirTreeItem::extension() const
{
    const std::string::size_type dot = extensionDot();
    return isFile() && dot != std::string::npos ? m_name.substr(dot + 1) : std::string();
}

std::string VDirTreeItem::baseName() const
{
    if (!isFile())
        return std::string();
    const std::string::size_type dot = extensionDot();
    return dot == std::string::npos ? m_name : m_name.substr(0, dot);
}

bool VDirTreeItem::isHidden() const
{
    return FileAccessor::isHidden(fullPath().c_str());
}

uint32_t VDirTreeItem::fileSize() const
{
    return m_kind == kNone ? 0 : FileAccessor::fileSize(fullPath().c_str());
}

} // namespace FILECACHE
