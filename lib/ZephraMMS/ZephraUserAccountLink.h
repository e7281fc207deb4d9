#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

// Copies every change of user account 0's password ("Security") to the unit password
// ("Property"), which the console compares byte for byte. The value is only copied: it is
// never read, judged, logged or traced here.
class ZephraUserAccountLink : public ZephraMMSPluginNode {
public:
    explicit ZephraUserAccountLink(MMSFUNC::FieldCollection* collection);
    ~ZephraUserAccountLink() override;

    // 0x80000000 without collection or when either password does not resolve.
    int32_t initialize() override;
    // 1 after copying, 0 for any other change, 0x80000000 on failure.
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;

private:
    MMSFUNC::FieldCollection* m_collection;
    MMSFUNC::MMSAddress m_accountPassword;
    MMSFUNC::MMSAddress m_unitPassword;
};

} // namespace ZEPHRA
