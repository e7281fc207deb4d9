/*
 * Brings up process-wide singletons and the Mixing field in the constructor of a function-local
 * static, so the first startShippedMixing call does the work and later ones find it done. A step
 * that reports failure aborts the process. hasLoneSurrogate shares nothing with this and only
 * scans its text.
 */
#include "support/ShippedMixing.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "editor/ChNames/PeelParameterFacade.h"
#include "support/ListStandIns.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace FuzzSupport {

namespace {

    void check(bool condition)
    {
        if (!condition)
            std::abort();
    }

    // Members are destroyed in reverse order, so the lock, whose address the broker receives, goes
    // after the fields.
    struct Mixing {
        DeviceControl::MMSMutex modelLock;
        std::unique_ptr<ListTest::ShippedRowFields> fields;

        Mixing()
        {
            using MMSFUNC::FieldCollectionForPZ;
            check(tmsInitialize() == 0);
            check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
            check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6) == 0);
            DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
            check(broker->initialize(&modelLock, nullptr) == 0);
            const int32_t row = FieldCollectionForPZ::kMixingRow;
            fields = std::make_unique<ListTest::ShippedRowFields>(TZ8_DESCRIPTOR_DIR, std::vector<int32_t> { row });
            check(fields->isBuilt());
            // Needs the built fields, since both the facade and the registered name come from
            // them.
            check(broker->registerField(fields->facade(row), fields->fieldInfo(row)->fieldName,
                      DeviceControl::MMSBroker::kAccessReadWrite, 0)
                == 0);
            check(MMSFUNC::openFacades() == 0);
            check(ZEPHRA::PeelParameterFacade::getInstance().start() == 0);
        }
    };

} // namespace

void startShippedMixing()
{
    static Mixing mixing;
}

bool hasLoneSurrogate(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        // A high unit directly followed by a low one is skipped as a pair: D83D DE00 passes, while
        // D83D at the end or DE00 at the start returns true.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

} // namespace FuzzSupport
