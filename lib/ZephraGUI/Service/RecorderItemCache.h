#pragma once

#include "RecPlay/Core/FileEntry.h"
#include "ZephraGUI/Service/ItemCacheList.h"

#include <QMetaType>

#include <cstdint>

namespace RecPlay {

// What the recorder's transport is doing, as its data reports it.
enum TRANSPORT : int32_t {
    TransportStopped = 0,
    TransportPlaying = 1,
    TransportRecording = 2,
    TransportPaused = 3,
    TransportUnavailable = 4
};

} // namespace RecPlay

Q_DECLARE_METATYPE(RecPlay::TRANSPORT)

namespace ZEPHRA {

// One file or folder of the recorder's current folder; the key is its long name.
class RecorderItemCache : public ItemCache {
public:
    // Bits of the user flags the list keeps on the recorder's entries.
    static constexpr uint32_t kPlayStateMask = 0xFF;
    static constexpr uint32_t kPlayStopped = 0;
    static constexpr uint32_t kPlayPlaying = 1;
    static constexpr uint32_t kPlayRecording = 2;
    static constexpr uint32_t kPlayPaused = 4; // ORed into the state it pauses
    static constexpr uint32_t kMarked = 1u << 26;
    static constexpr uint32_t kSelectedFile = 1u << 27;
    static constexpr uint32_t kSeen = 1u << 31;

    RecorderItemCache() = default;
    explicit RecorderItemCache(const RecPlay::FileEntry& entry);

    bool hasHandle() const override { return true; }

    bool isFolder() const { return entry.kind == RecPlay::FileEntry::Directory; }
    bool isMarked() const { return (entry.userFlag & kMarked) != 0; }
    uint32_t playState() const { return entry.userFlag & kPlayStateMask; }
    void setPlayState(uint32_t state)
    {
        entry.userFlag = (entry.userFlag & ~kPlayStateMask) | (state & kPlayStateMask);
    }
    const std::string& name() const { return entry.longName; }

    RecPlay::FileEntry entry;
};

// What lookups hand out when they find no row.
class NullRecorderItemCache : public RecorderItemCache {
public:
    bool hasHandle() const override { return false; }
    static NullRecorderItemCache& instance();
};

// The sortable rows of the recorder's folder; the selection lives in the selected-file bit.
class RecorderItemCacheListCore : public ItemCacheListT<RecorderItemCache> {
public:
    static constexpr int32_t kColumnMark = 0;
    static constexpr int32_t kColumnType = 1;
    static constexpr int32_t kColumnName = 2;
    static constexpr int32_t kColumnArtist = 3;
    static constexpr int32_t kColumnPlayTime = 4;

    RecorderItemCacheListCore(uint32_t count, int32_t dateFormat, int32_t twelveHour);

    int32_t sortKeyCount() const override { return 5; }
    int32_t compare(int32_t column, bool descending, const RecorderItemCache& a, const RecorderItemCache& b,
        bool primary) const override;
    // The first row with the selected-file bit; the null row and -1 when none.
    RecorderItemCache& selectedItem(int32_t& position) override;
    // Position of the row of that exact name, -1 when absent.
    int32_t findRow(const std::string& name) const;
};

} // namespace ZEPHRA
