/*
 * Turns an address into the byte range, and for a bit the bit position, that an element takes in
 * an image's data. byPath and byIds start a Level at the top collection and step it down:
 * findChild moves it into a child, findParameter ends the walk, and an address that stops at a
 * collection is answered through locateTop. The level keeps the record's place in the record tree
 * and the element's place in the data in step. A location may be used only on success, because
 * checkInside runs after it is filled.
 */
#include "mms/ImageLocator.h"

#include <cstring>

#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterRecordCursor.h"
#include "mms/SerializedRoot.h"

namespace MMS {

using namespace Image;

namespace {

    // The zero byte after the name is part of the match, so "Temp" does not match "Temperature".
    // The length limit keeps that look inside the 24-byte name field.
    bool nameMatches(const char* recordName, const char* name, uint32_t nameLength)
    {
        return nameLength < kNameSize && std::memcmp(recordName, name, nameLength) == 0
            && recordName[nameLength] == '\0';
    }

    // Text cursor over a path: separators are runs of "/".
    class PathCursor {
    public:
        PathCursor(const char* text, uint32_t length)
            : m_text(text)
            , m_length(mmsTextLength(text, length))
        {
        }

        bool startsWithSeparator() const { return m_length > 0 && m_text[0] == '/'; }
        // Separators are skipped first, so a trailing "/" counts as the end: "A//B/" has just the
        // names A and B.
        bool atEnd()
        {
            skipSeparators();
            return m_position >= m_length;
        }
        // The next name; its length is 0 at the end.
        const char* nextSegment(uint32_t* length)
        {
            skipSeparators();
            const uint32_t start = m_position;
            while (m_position < m_length && m_text[m_position] != '/')
                ++m_position;
            *length = m_position - start;
            return m_text + start;
        }

    private:
        void skipSeparators()
        {
            while (m_position < m_length && m_text[m_position] == '/')
                ++m_position;
        }

        const char* m_text;
        uint32_t m_length;
        uint32_t m_position = 0;
    };

} // namespace

void ImageLocator::startAtTop(Level* level) const
{
    level->recordOffset = 0;
    level->record = m_root.top();
    level->base = m_root.top().dataOffset;
}

void ImageLocator::locateTop(const Level& level, ImageLocation* out) const
{
    std::memset(out, 0, sizeof(*out));
    out->isParameter = false;
    out->collection = level.record;
    out->bytePosition = static_cast<uint32_t>(level.base);
    out->byteCount = static_cast<uint32_t>(uint64_t { level.record.elementSize } * level.record.arraySize);
}

int32_t ImageLocator::findParameter(const Level& level, const char* name, uint32_t nameLength, uint32_t number,
    uint32_t index, ImageLocation* out) const
{
    const uint32_t area = level.recordOffset + kCollectionRecordSize;
    ParameterRecordCursor cursor(m_root.records() + area, level.record.parameterAreaSize, m_root.swapped());
    ParameterRecordCursor::Entry entry;
    for (uint32_t position = 0; cursor.next(&entry) == kResultOk; ++position) {
        const bool wanted = name != nullptr ? nameMatches(entry.record.name, name, nameLength) : position == number;
        if (!wanted)
            continue;
        // The parameter exists but the index does not. kResultNotFound would be wrong here, as it
        // sends byPath on to look for a child of that name.
        if (index >= entry.record.arraySize)
            return kResultNoPath;
        std::memset(out, 0, sizeof(*out));
        out->isParameter = true;
        out->parameter = entry.record;
        const uint64_t start = level.base + entry.valueOffset;
        if (entry.record.isBit()) {
            // Bits are packed across the array: with bitBase 5 and index 6 the bit number is 11,
            // which is bit 3 of the byte at start + 1.
            const uint64_t bit = uint64_t { entry.bitBase } + index;
            out->bytePosition = static_cast<uint32_t>(start + bit / 8);
            out->bitPosition = static_cast<uint8_t>(bit % 8);
            out->byteCount = 1;
        } else {
            out->bytePosition = static_cast<uint32_t>(start + uint64_t { entry.record.elementSize } * index);
            out->byteCount = entry.record.elementSize;
        }
        return checkInside(out);
    }
    return kResultNotFound;
}

int32_t ImageLocator::findChild(
    Level* level, const char* name, uint32_t nameLength, uint32_t number, uint32_t index) const
{
    // A collection's record is followed by its parameter records and then by its children, so both
    // areas are skipped to reach the first child.
    uint32_t offset = level->recordOffset + kCollectionRecordSize + level->record.parameterAreaSize;
    const uint32_t end = offset + level->record.childAreaSize;
    for (uint32_t position = 0; offset < end; ++position) {
        CollectionRecord child;
        if (isFailure(readCollectionRecord(m_root.records() + offset, end - offset, m_root.swapped(), &child)))
            return kResultBadArgument;
        const bool wanted = name != nullptr ? nameMatches(child.name, name, nameLength) : position == number;
        if (wanted) {
            if (index >= child.arraySize)
                return kResultNoPath;
            // The base gathers the offsets of the levels passed: dataOffset 16, element size 20
            // and index 2 add 56. The level changes only on a match, so a failed search leaves it
            // where it was.
            level->base += child.dataOffset + uint64_t { child.elementSize } * index;
            level->recordOffset = offset;
            level->record = child;
            return kResultOk;
        }
        // Steps over the child with everything nested below it, so position counts direct children
        // only.
        offset += static_cast<uint32_t>(child.subtreeSize());
    }
    return kResultNoPath;
}

int32_t ImageLocator::checkInside(ImageLocation* out) const
{
    // Added in 64 bits, because the 32-bit sum of a large position and count could wrap and pass
    // the test.
    if (uint64_t { out->bytePosition } + out->byteCount > m_root.dataSize())
        return kResultBadArgument;
    return kResultOk;
}

int32_t ImageLocator::byPath(
    const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, ImageLocation* out) const
{
    if (out == nullptr || (indexes == nullptr && indexCount > 0))
        return kResultBadArgument;
    PathCursor cursor(path, path != nullptr ? pathLength : 0);
    Level level;
    startAtTop(&level);
    uint32_t nameLength = 0;
    // After a leading "/" the first name is the root's; it must match and takes no index. Without
    // it the path starts below the root.
    if (cursor.startsWithSeparator()) {
        const char* rootName = cursor.nextSegment(&nameLength);
        if (!nameMatches(level.record.name, rootName, nameLength))
            return kResultBadArgument;
    }
    uint32_t used = 0;
    for (uint32_t depth = 0; !cursor.atEnd(); ++depth) {
        if (depth >= kMaxAddressDepth)
            return kResultNoPath;
        const char* name = cursor.nextSegment(&nameLength);
        // One index per name, in order, and 0 where the list is shorter: "A/B" with the single
        // index 2 means element 2 of A and element 0 of B.
        const uint32_t index = used < indexCount ? indexes[used] : 0;
        // Parameters are searched before children, so a parameter wins over a child of the same
        // name.
        const int32_t found = findParameter(level, name, nameLength, 0, index, out);
        if (found != kResultNotFound) {
            if (isFailure(found))
                return found;
            // Nothing lies below a parameter, so further names or surplus indexes are refused.
            if (!cursor.atEnd() || indexCount > used + 1)
                return kResultNoPath;
            return kResultOk;
        }
        const int32_t result = findChild(&level, name, nameLength, 0, index);
        if (isFailure(result))
            return result;
        ++used;
    }
    if (used < indexCount)
        return kResultNoPath;
    locateTop(level, out);
    // The root collection takes no index, so an address naming only it covers all its elements; a
    // deeper one covers the single element that the indexes chose.
    if (used > 0) {
        out->bytePosition = static_cast<uint32_t>(level.base);
        out->byteCount = level.record.elementSize;
    }
    return checkInside(out);
}

int32_t ImageLocator::byIds(const uint32_t* ids, const uint32_t* indexes, uint32_t depth, ImageLocation* out) const
{
    if (out == nullptr || (depth > 0 && (ids == nullptr || indexes == nullptr)))
        return kResultBadArgument;
    if (depth > kMaxAddressDepth)
        return kResultNoPath;
    Level level;
    startAtTop(&level);
    for (uint32_t d = 0; d < depth; ++d) {
        // Ids number the parameters first and the children after them: with 3 parameters, id 1 is
        // the second parameter and id 4 the second child.
        const uint32_t parameters = level.record.parameterAreaSize / kParameterRecordSize;
        if (ids[d] < parameters) {
            if (d + 1 != depth)
                return kResultNoPath;
            const int32_t found = findParameter(level, nullptr, 0, ids[d], indexes[d], out);
            return found == kResultNotFound ? kResultNoPath : found;
        }
        const int32_t result = findChild(&level, nullptr, 0, ids[d] - parameters, indexes[d]);
        if (isFailure(result))
            return result;
    }
    locateTop(level, out);
    if (depth > 0) {
        out->bytePosition = static_cast<uint32_t>(level.base);
        out->byteCount = level.record.elementSize;
    }
    return checkInside(out);
}

} // namespace MMS
