/*
 * Assembles stored images in memory from a plain description of collections and parameters.
 * records walks the description depth first and returns the record tree with the size of its
 * values; rootImage puts a header in front and zeroed values behind, and fieldImage strings
 * several such images together behind a header of their own. Everything is built in host order,
 * and only rootImage can convert its result at the end.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mms/ByteOrderConverter.h"
#include "mms/FieldImageHeader.h"
#include "mms/ImageHeader.h"
#include "mms/ImageLayout.h"
#include "mms/ImageRecords.h"
#include "mms/MmsBytes.h"
#include "mms/ParameterRecordCursor.h"
#include "mms/RootEntryRecord.h"

namespace mmstest {

// Builds stored root images by hand: a record tree laid out as the tree layout places values.
class StoredImageBuilder {
public:
    // elementSize is the size in bytes of one element and arraySize the number of elements.
    struct Parameter {
        std::string name;
        uint32_t type;
        uint16_t elementSize;
        uint16_t arraySize;
    };
    // Within one element the parameters come first and the child collections after them, in the
    // record tree as well as in the values.
    struct Collection {
        std::string name;
        uint32_t arraySize;
        std::vector<Parameter> parameters;
        std::vector<Collection> children;
    };

    // Records and the size of the value bytes of the top collection (all its elements).
    static std::vector<uint8_t> records(const Collection& top, uint32_t* dataSize)
    {
        std::vector<uint8_t> out;
        uint32_t elementSize = 0;
        append(top, 0, &out, &elementSize);
        *dataSize = elementSize * top.arraySize;
        return out;
    }

    // A whole host-order root image with zero values, converted to byteOrder when given.
    static std::vector<uint8_t> rootImage(const Collection& top, const char* rootName, uint8_t byteOrder = 0)
    {
        uint32_t dataSize = 0;
        const std::vector<uint8_t> tree = records(top, &dataSize);
        // The vector is filled with zeros, and nothing writes behind the tree afterwards, so the
        // values stay zero.
        std::vector<uint8_t> image(MMS::Image::kHeaderSize + tree.size() + dataSize, 0);
        std::memcpy(image.data() + MMS::Image::kHeaderSize, tree.data(), tree.size());
        MMS::Image::ImageHeader header {};
        // The header starts zeroed and the last byte is never copied into, so a long name is cut
        // but stays terminated.
        std::strncpy(header.rootName, rootName, sizeof(header.rootName) - 1);
        // The digest covers the tree in host order, before any conversion, so the same tree gives
        // the same id whatever byteOrder is asked for.
        mmsDigestText(header.definitionId, tree.data(), static_cast<uint32_t>(tree.size()));
        header.recordTreeSize = static_cast<uint32_t>(tree.size());
        header.dataSize = dataSize;
        MMS::Image::encodeImageHeader(image.data(), header, 0);
        // Conversion has to come last, since the steps above write host-order numbers.
        if (byteOrder != 0)
            MMS::Image::ByteOrderConverter::imageFromHost(image.data(), static_cast<uint32_t>(image.size()), byteOrder);
        return image;
    }

    // A field image ("MDF" header) of several named root images, host order.
    static std::vector<uint8_t> fieldImage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& roots)
    {
        std::vector<uint8_t> out(MMS::Image::kFieldHeaderSize, 0);
        MMS::Image::initFieldImageHeader(out.data());
        MMS::Image::setFieldImageByteOrder(out.data(), 0, static_cast<uint32_t>(roots.size()));
        for (const auto& root : roots) {
            uint8_t entry[MMS::Image::kRootEntrySize];
            MMS::Image::initRootEntry(entry);
            MMS::Image::setRootEntryName(entry, root.first.c_str());
            // Each entry sits directly before its image and carries the image's size, from which
            // the start of the next entry follows.
            MMS::Image::setRootEntryImageSize(entry, static_cast<uint32_t>(root.second.size()), 0);
            out.insert(out.end(), entry, entry + sizeof(entry));
            out.insert(out.end(), root.second.begin(), root.second.end());
        }
        return out;
    }

    // Where the data part of a root image starts.
    static uint32_t dataStart(const std::vector<uint8_t>& rootImage)
    {
        // The tree size is read without swapping bytes, so the image must be in host order.
        uint32_t treeSize;
        std::memcpy(&treeSize, rootImage.data() + MMS::Image::kHeaderRecordSizeAt, 4);
        return MMS::Image::kHeaderSize + treeSize;
    }

private:
    // dataOffset is where this collection starts within one element of its parent; elementSize
    // returns the bytes of a single element, not multiplied by arraySize.
    static void append(
        const Collection& collection, uint32_t dataOffset, std::vector<uint8_t>* out, uint32_t* elementSize)
    {
        // Kept as an offset because out grows below and may move its memory. The record's place is
        // reserved now and filled last, when the sizes it needs are known.
        const size_t at = out->size();
        out->resize(at + MMS::Image::kCollectionRecordSize);
        std::vector<uint8_t> parameters;
        for (const Parameter& parameter : collection.parameters) {
            uint8_t record[MMS::Image::kParameterRecordSize];
            MMS::Image::buildParameterRecord(
                record, parameter.name.c_str(), parameter.elementSize, parameter.arraySize, parameter.type);
            parameters.insert(parameters.end(), record, record + sizeof(record));
        }
        out->insert(out->end(), parameters.begin(), parameters.end());
        MMS::Image::ParameterRecordCursor cursor(parameters.data(), static_cast<uint32_t>(parameters.size()), false);
        MMS::Image::ParameterRecordCursor::Entry entry;
        // The cursor works out the value layout while it walks, so it must reach the end before
        // its total is read.
        while (cursor.next(&entry) == 0) { }
        uint32_t value = static_cast<uint32_t>(cursor.valueBytes());
        const size_t childStart = out->size();
        for (const Collection& child : collection.children) {
            uint32_t childElement = 0;
            // A child starts right after what has been placed so far. With 4 bytes of parameters
            // and a child of 2 bytes times 3, the child gets offset 4 and value grows to 10.
            append(child, value, out, &childElement);
            value += childElement * child.arraySize;
        }
        *elementSize = value;
        // The child size covers the records of all descendants, as childStart was taken before the
        // recursion; without children it is 0.
        MMS::Image::buildCollectionRecord(out->data() + at, collection.name.c_str(),
            static_cast<uint32_t>(parameters.size()), static_cast<uint32_t>(out->size() - childStart), dataOffset,
            value, collection.arraySize);
    }
};

} // namespace mmstest
