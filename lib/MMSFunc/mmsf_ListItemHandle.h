#pragma once

#include <QMetaType>

#include <cstdint>
#include <string>

namespace MMSFUNC {

// Names one item of a scene, library or file list by its position and its file name. A list
// honours a handle only while the item at that position still has that name.
class ListItemHandle {
public:
    static constexpr int32_t kNoPosition = -1;
    static constexpr const char* kMetaTypeName = "MMSFUNC::ListItemHandle";

    ListItemHandle() = default;
    ListItemHandle(const ListItemHandle& other) = default;
    ListItemHandle& operator=(const ListItemHandle& other) = default;
    virtual ~ListItemHandle() = default;

    // 0x80000000 (nothing changes) for position -1 or a null or empty name.
    int32_t set(int32_t position, const char* name);
    // Back to no item; 0.
    int32_t clear();

    int32_t position() const { return m_position; }
    std::string name() const { return m_name; }
    bool isValid() const;

    // Equal only when both name the same item: invalid handles equal nothing.
    bool operator==(const ListItemHandle& other) const;
    bool operator!=(const ListItemHandle& other) const { return !(*this == other); }

    // Registers the Qt meta-type under kMetaTypeName (once; later calls only answer the id), so
    // that views can carry handles in their open parameters and queued signals.
    static int registerMetaType();

private:
    int32_t m_position = kNoPosition;
    std::string m_name;
};

} // namespace MMSFUNC

Q_DECLARE_METATYPE(MMSFUNC::ListItemHandle)
