#pragma once

#include "MMSFunc/mmsf_ZephraEditorProjectFile.h"

namespace ZEPHRA {

// The project extraction's names and final copy through the manager's own file helpers.
class ManagerExtractionHelpers : public MMSFUNC::IExtractionFileHelpers {
public:
    std::string uniqueTitleFileName(
        const std::string& folder, const std::string& title, const std::string& suffix) const override;
    bool copyContents(const std::string& sourceFolder, const std::string& destinationFolder) const override;
};

} // namespace ZEPHRA
