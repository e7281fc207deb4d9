#pragma once

#include <cstdint>
#include <memory>

struct FswDirListing;

namespace FSW {

// Reads the names of a listing one by one for a tree operation. Failures
// other than the end are reported as error lines naming the operation.
class ListingNames {
public:
    ListingNames(FswDirListing* listing, const char* operation);

    // FSW_OK with the next name in name(), FSW_E_NOT_FOUND at the end, or the
    // (reported) failure.
    int32_t next();
    const char* name() const { return m_name.get(); }

private:
    FswDirListing* m_listing;
    const char* m_operation;
    std::unique_ptr<char[]> m_name;
};

} // namespace FSW
