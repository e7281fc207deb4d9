#pragma once

#include <cstdint>
#include <memory>

namespace MMSFUNC {

class FieldCollection;
class MMSAddress;

// A selection of parameters of one field: a copy of the field's first root image in which every
// parameter element is marked selected or not. An image write given the selection skips every
// selected element, so filters mark what a recall or paste must leave untouched.
//
// No lock: the owner serialises use.
class AbstractFilter {
public:
    AbstractFilter();
    // Copies are made with assign.
    AbstractFilter(const AbstractFilter& other);
    AbstractFilter& operator=(const AbstractFilter& other);
    virtual ~AbstractFilter();

    // Sizes the map from the field's first root and marks every element (selectAll true) or none.
    // 0x80000000 for a null collection, a filter that already has a map, a missing field or a
    // field that cannot give its image. The any-selected flag is not changed.
    virtual int32_t initialize(const FieldCollection* collection, int32_t fieldIndex, bool selectAll);
    // Mark every element and set the flag / unmark every element and clear it.
    virtual int32_t selectAll();
    virtual int32_t clearAll();
    // Marks (unmarks) every element below the address; wildcard levels are expanded into every
    // combination of their indexes. 0x80000000 without map or for an address of depth 0.
    // select sets the flag on success; deselect leaves it.
    virtual int32_t select(const MMSAddress& address);
    virtual int32_t deselect(const MMSAddress& address);
    // ORs the other map into this one (same layout only); the flags are ORed too.
    virtual int32_t merge(const AbstractFilter& other);
    // This map becomes a copy of the other's, with its flag.
    virtual int32_t assign(const AbstractFilter& other);
    // 0 when both pointers are non-null, else 0x80000000.
    virtual int32_t checkArguments(const void* first, const void* second) const;
    // The selection map (null when absent) and its byte count.
    virtual const uint8_t* data() const;
    virtual uint32_t size() const;
    virtual int32_t reserved11() const;
    // Set once something was selected since the last clearAll.
    virtual bool isAnySelected() const;

private:
    int32_t mark(const MMSAddress& address, bool selected);
    int32_t markExpanded(const MMSAddress& address, uint32_t fromLevel, bool selected);

    std::unique_ptr<uint8_t[]> m_map;
    uint32_t m_size = 0;
    uint8_t m_anySelected = 0;
};

} // namespace MMSFUNC
