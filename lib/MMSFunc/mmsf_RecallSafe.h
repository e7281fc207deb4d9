#pragma once

#include <cstdint>
#include <memory>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class AbstractFilter;
class FieldCollection;
class ISceneFilterImpl;

// The parameters protected from recalls: a front end that owns the product's recall-safe (or
// library recall) filter, or borrows one (a channel paste's copy filter). Without an
// implementation operations answer 0x80000000, false or the empty filter.
class RecallSafe {
public:
    RecallSafe();
    // Deletes the implementation only when it owns it.
    virtual ~RecallSafe();
    RecallSafe(const RecallSafe&) = delete;
    RecallSafe& operator=(const RecallSafe&) = delete;

    // Kind 0 the product's recall safe, 1 the library recall filter; the new implementation is
    // owned, initialised and updated. 0x80000000 when one is attached already, for another kind,
    // or when it cannot be made or set up.
    int32_t initialize(int32_t kind, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField);
    // Borrows the implementation (not owned) and updates it; 0x80000000 when one is attached
    // already or for null.
    int32_t attach(ISceneFilterImpl* implementation);

    const AbstractFilter& filter(int32_t fieldKind) const;
    int32_t apply(int32_t fieldKind);
    bool isActive() const;
    int32_t update();

    // What filter answers without implementation: no map, nothing selected.
    static const AbstractFilter& emptyFilter();

private:
    std::unique_ptr<ISceneFilterImpl> m_owned;
    ISceneFilterImpl* m_impl = nullptr; // m_owned's, or borrowed
};

} // namespace MMSFUNC
