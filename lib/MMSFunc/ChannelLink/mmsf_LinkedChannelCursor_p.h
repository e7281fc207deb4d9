#pragma once

#include "MMSFunc/ChannelLink/mmsf_LinkRecords_p.h"
#include "mms/IChannelLinker.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace MMSFUNC {

// The cursor of one visit: the address and value rule of the channel being visited, and where
// the visit stands. The linkers fill it; the root reads it through ILinkedChannel.
class LinkedChannelCursor : public MMS::IChannelLinker::ILinkedChannel {
public:
    const uint32_t* indexes() override { return visitIndexes; }
    const uint32_t* maxIndexes() override { return hasMaxIndexes ? visitMaxIndexes : visitIndexes; }
    bool isRelative() override;
    KVariant* relativeValue(KVariant* out, const KVariant& base) override;
    const uint32_t* nodeIds() override { return visitIds; }
    KVariant* originValue(KVariant* out, const KVariant& written) override;

    void reset();
    // Headroom of a relative write: how far every member may move up and down.
    void setHeadroom(double down, double up);

    uint32_t visitIndexes[kMaxLevels] = {};
    uint32_t visitMaxIndexes[kMaxLevels] = {};
    uint32_t visitIds[kMaxLevels] = {};
    bool hasMaxIndexes = false;
    int32_t mode = kModeAbsolute;
    uint32_t valueType = KVariant::TypeEmpty;
    const double* originReference = nullptr;
    const double* memberReference = nullptr;
    bool limited = false;
    double headroomDown = 0;
    double headroomUp = 0;

    // Where the visit stands.
    uint32_t writtenIds[kMaxLevels] = {};
    uint32_t writtenIndexes[kMaxLevels] = {};
    uint32_t writtenDepth = 0;
    int32_t writtenKind = 0;
    int32_t writtenChannel = 0;
    int32_t record = -1;
    int32_t derived = -1;
    int32_t position = 0;
    int32_t kind = 0; // kind (or port kind) being visited
    bool otherKinds = false;
    const int32_t* members = nullptr;
    std::vector<int32_t> ports; // the head-amp linker's linked ports
};

// Cursors by nesting depth: a write made inside a visit (a link node writing the same root)
// gets a cursor of its own and leaves the outer visit's cursor alone.
class CursorPool {
public:
    LinkedChannelCursor* acquire();
    // Takes back the cursor and every cursor of deeper visits; unknown cursors are ignored.
    void release(const MMS::IChannelLinker::ILinkedChannel* cursor);
    size_t depth() const { return m_depth; }

private:
    std::vector<std::unique_ptr<LinkedChannelCursor>> m_cursors;
    size_t m_depth = 0;
};

} // namespace MMSFUNC
