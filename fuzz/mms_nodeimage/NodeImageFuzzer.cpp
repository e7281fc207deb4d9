// Feeds arbitrary bytes as node images and selection maps to a running root's merges, and as
// stored images to the image and selection-map functions. Besides not crashing: an image the
// reader refuses changes nothing, and the functions on stored images change nothing when they
// refuse the image.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/BasedPlugin.h"
#include "mms/CollectionTagInfo.h"
#include "mms/FilterDataModifier.h"
#include "mms/ImageFunctions.h"
#include "mms/MmsResult.h"
#include "mms/ParameterType.h"
#include "mms/Root.h"
#include "mms/RootImageView.h"
#include "mms/RootInfo.h"
#include "mms/SelectionMapFunctions.h"
#include "mms/SharedMemWrapper.h"

using namespace MMS;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint32_t kSubscriber = 0x10001;
constexpr uint32_t kTypeCollection = 0;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Answers every change with "partners changed", so that merges with flags 0x10 run it.
class EchoPlugin : public BasedPlugin {
public:
    int32_t onChanged(const KVariant&, const KVariant*, uint32_t, const uint32_t*, const uint32_t*, uint32_t,
        ILinkReason*, MMS_PLUGIN_STRUCT*) override
    {
        return 1;
    }
    // The caller gets a pointer to the member itself, so the table is valid only as long as the
    // plugin lives. Its one entry names Level, which lies below Ch, the collection the plugin is
    // registered on.
    int32_t getAddressTable(LinkAddressEntry** table, uint32_t* count) override
    {
        *table = &m_entry;
        *count = 1;
        return 0;
    }

private:
    LinkAddressEntry m_entry { "Level", {}, 0, 0 };
};

// One row of the table the constructor walks from top to bottom. A parent has to stand before its
// children, since its id path is looked up when they are added. The literal ids 2, {2, 0} and {2,
// 1} used further down also rest on the order of the rows.
struct Node {
    const char* name;
    uint32_t parent; // index into the node table, or ~0 for the root collection
    uint32_t arraySize;
    uint32_t type; // 0: a collection
};

// "Fz": Gain int16, Label text[6], Ch[4] { Level uint8, On bit[3], Eq[2] { Freq uint16 } }, Bus[2] { Send float[2] }.
const Node kNodes[] = {
    { "Gain", ~0u, 1, kTypeInt16 },
    { "Label", ~0u, 1, kTypeString },
    { "Ch", ~0u, 4, kTypeCollection },
    { "Level", 2, 1, kTypeUInt8 },
    { "On", 2, 3, kTypeBit },
    { "Eq", 2, 2, kTypeCollection },
    { "Freq", 5, 1, kTypeUInt16 },
    { "Bus", ~0u, 2, kTypeCollection },
    { "Send", 7, 2, kTypeFloat },
};

class FuzzRoot {
public:
    // Adds the nodes, prepares, registers the plugin, activates and subscribes, in that order. Any
    // failed step traps, so a FuzzRoot that has been built is a running root.
    FuzzRoot()
    {
        int32_t result = kResultInternal;
        m_root.reset(new (std::nothrow) Root(&result, &m_memory, &m_memory, &m_memory, "Fz", 0, 0, 32));
        require(m_root != nullptr && result == kResultOk);
        std::vector<uint32_t> ids[sizeof(kNodes) / sizeof(kNodes[0])];
        const KVariant textMaximum(uint32_t { 6 });
        for (uint32_t i = 0; i < sizeof(kNodes) / sizeof(kNodes[0]); ++i) {
            const Node& node = kNodes[i];
            // ids holds full paths from the root. Freq names row 5, Eq, whose path is Ch's id
            // followed by its own, so Freq is added at depth 2; Gain has no parent and gets an
            // empty path and depth 0.
            const std::vector<uint32_t> parent = node.parent == ~0u ? std::vector<uint32_t> {} : ids[node.parent];
            uint32_t id = 0;
            const auto depth = static_cast<uint32_t>(parent.size());
            result = node.type == kTypeCollection
                ? m_root->addCollection(&id, parent.data(), depth, node.name, node.arraySize)
                : m_root->addParameter(&id, parent.data(), depth, node.name, node.arraySize, node.type, nullptr,
                    node.type == kTypeString ? &textMaximum : nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
            require(result == kResultOk);
            ids[i] = parent;
            ids[i].push_back(id);
        }
        require(m_root->prepare(0) == kResultOk);
        const uint32_t channel[] = { 2 };
        require(m_root->registerPlugin(&m_plugin, channel, 1) == kResultOk);
        require(m_root->activate(0) == kResultOk);
        require(m_root->subscribe(0, kSubscriber, 2) == kResultOk);
        RootInfo info;
        require(m_root->getRootInfo(&info) == kResultOk);
        // Borrowed from the root: values() copies the current bytes from here, so it must not be
        // used past the root's life.
        m_data = info.dataImage;
        m_dataSize = info.dataSize;
    }

    Root& root() { return *m_root; }
    Bytes values() const { return Bytes(m_data, m_data + m_dataSize); }
    Bytes exportAll()
    {
        uint32_t size = 0;
        require(m_root->getNodeImageSize(&size, nullptr, 0, 1) == kResultOk);
        Bytes image(size);
        require(m_root->writeNodeImage(image.data(), &size, nullptr, size, nullptr, nullptr, 0, 1, 0, 0, 0, 0)
            == kResultOk);
        return image;
    }
    // Whether the merge reader takes the image at all (header, sizes and records).
    bool readable(const uint8_t* data, uint32_t size) const
    {
        Bytes copy(data, data + size);
        CollectionTagInfo tags;
        RootImageView view {};
        return tags.readImage(copy.data(), size, &view) == kResultOk;
    }

private:
    // Declared before the root so that it is destroyed after it; the root was given three pointers
    // to it.
    SharedMemWrapper m_memory;
    EchoPlugin m_plugin; // outlives the root
    std::unique_ptr<Root> m_root;
    uint8_t* m_data = nullptr;
    uint32_t m_dataSize = 0;
};

void mergeInto(FuzzRoot& target, const uint8_t* data, uint32_t size)
{
    const bool readable = target.readable(data, size);
    const uint32_t channel[] = { 2 };
    const uint32_t third[] = { 3 };
    struct Address {
        const uint32_t* ids;
        const uint32_t* indexes;
        uint32_t depth;
    };
    // Each image is merged twice: at the root itself and at Ch[3], the last of the four channels,
    // as indexes count from 0.
    for (const Address& at : { Address { nullptr, nullptr, 0 }, Address { channel, third, 1 } }) {
        // Taken anew in each round, because a readable image may have changed values in the first.
        const Bytes before = target.values();
        const int32_t result
            = target.root().mergeRootImage(data, size, nullptr, 0, at.ids, at.indexes, at.depth, 3, 1, 0x10, 0, 0, 0);
        if (!readable)
            require(isFailure(result) && target.values() == before);
    }
    // The bytes as a selection map over a valid image.
    const Bytes own = target.exportAll();
    const Bytes before = target.values();
    const int32_t result = target.root().mergeRootImage(
        own.data(), static_cast<uint32_t>(own.size()), data, size, nullptr, nullptr, 0, 3, 1, 0, 0, 0, 0);
    // Here the image is the root's own export and only the map is arbitrary, so every failure, not
    // just an unreadable input, has to leave the values alone.
    if (isFailure(result))
        require(target.values() == before);
}

// A function on a stored image: a refusal of the image must leave its bytes alone.
template <typename Function> void onStoredImage(const uint8_t* data, uint32_t size, Function function)
{
    Bytes image(data, data + size);
    const int32_t result = function(image.data(), size);
    // Only these two results count as a refusal; after any other the bytes are not compared. An
    // empty copy skips memcmp, whose pointers must not be null.
    if (result == kResultBadArgument || result == kResultNotFound)
        require(image.empty() || std::memcmp(image.data(), data, size) == 0);
}

void storedImageFunctions(const uint8_t* data, uint32_t size, const Bytes& valid)
{
    const uint32_t levelIds[] = { 2, 0 };
    const uint32_t onIds[] = { 2, 1 };
    // By the node table this pair means Ch[1] and then element 2: the last bit of On, but past the
    // end of Level, which has one element, and of Eq, which has two. So both valid and
    // out-of-range indexes are tried.
    const uint32_t element[] = { 1, 2 };
    const uint32_t first[] = { 0, 0 };
    // Together with first this spans all of Ch[4] and On bit[3]: channels 0 to 3 and bits 0 to 2,
    // 12 bits.
    const uint32_t last[] = { 3, 2 };
    const KVariant value(uint32_t { 0x5A });
    onStoredImage(data, size, [&](uint8_t* image, uint32_t length) {
        KVariant read;
        mmsImageGetValue(image, length, nullptr, levelIds, element, 2, &read);
        return mmsImageSetValue(image, length, "Fz", onIds, element, 2, &value, 0);
    });
    onStoredImage(data, size, [&](uint8_t* image, uint32_t length) {
        // The path is passed with its length, 9 characters here, and ends on Eq, a collection and
        // not a parameter.
        return mmsImageSetValueByPath(image, length, nullptr, "/Fz/Ch/Eq", 9, element, 2, &value, 2);
    });
    onStoredImage(data, size, [&](uint8_t* image, uint32_t length) { return mmsFilterSetAll(image, length, nullptr); });
    onStoredImage(data, size, [&](uint8_t* image, uint32_t length) {
        return mmsFilterSetRange(image, length, nullptr, onIds, first, last, 2);
    });
    onStoredImage(data, size, [&](uint8_t* image, uint32_t length) {
        uint8_t bytes[12] = {};
        KVariantArray values(bytes, KVariant::TypeUInt32, 1, 12);
        return mmsImageGetArray(image, length, nullptr, "Ch/On", 5, first, last, 2, &values);
    });
    onStoredImage(data, size, [&](uint8_t* image, uint32_t length) {
        return FilterDataModifier::orFilters(image, length, valid.data(), static_cast<uint32_t>(valid.size()));
    });
    // The roles are swapped: the arbitrary bytes are now the source and the exported image the
    // target, which any failure must leave unchanged.
    Bytes target = valid;
    const int32_t result
        = FilterDataModifier::orFilters(target.data(), static_cast<uint32_t>(target.size()), data, size);
    if (isFailure(result))
        require(target == valid);
    uint8_t header[88];
    uint8_t order = 0;
    mmsImageGetDefinitionId(header, &order, data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    // A new root for each input, so that no merge can influence the next input.
    FuzzRoot target;
    const auto length = static_cast<uint32_t>(size);
    mergeInto(target, data, length);
    // Exported after the merges, so the valid image carries whatever values they left.
    storedImageFunctions(data, length, target.exportAll());
    return 0;
}
