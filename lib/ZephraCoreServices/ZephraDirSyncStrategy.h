#pragma once

#include "comctrl/Core/comctrl_IDirSyncStrategy.h"

#include <string>

namespace ZEPHRA {

// Keeps only the files of one bank's extension in a directory synchronisation ("tz8s" for the
// scene banks, "tz8p" for the library banks); an empty extension keeps everything.
class ZephraDirSyncStrategy : public ComControl::IDirSyncStrategy {
public:
    ~ZephraDirSyncStrategy() override = default;

    // Null: empty. 0.
    int32_t setExtension(const char* extension);
    // A null name or a name without "." is excluded; otherwise the text after the last "." must
    // equal the extension, letter case ignored.
    bool isExcluded(const char* fileName) const override;

private:
    std::string m_Extension;
};

} // namespace ZEPHRA
