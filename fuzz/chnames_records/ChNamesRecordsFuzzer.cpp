// Untrusted clipboard text pasted as a channel record onto one row of the input or output model
// over the shipped "Mixing". The first byte chooses the model (bit 0) and the paste (bits 1-2: all,
// name only, nothing), the second the row; the rest is the record as UTF-8. Afterwards every
// name holds at most 8 UTF-16 units and no lone surrogate, no icon or colour reads "ERROR:", and
// no other row's labels changed.
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "editor/ChNames/PeelParameterFacade.h"
#include "editor/ChNames/ZephraEditorChNamesInputModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputModel.h"
#include "support/ListStandIns.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using MMSFUNC::FieldCollectionForPZ;
using ZEPHRA::ZephraEditorChNamesModel;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct World {
    DeviceControl::MMSMutex modelLock;
    std::unique_ptr<ListTest::ShippedRowFields> fields;
    std::unique_ptr<ZephraEditorChNamesModel> models[2];

    World()
    {
        static int argc = 1;
        static char name[] = "fuzz_chnames_records";
        static char* argv[] = { name, nullptr };
        new QCoreApplication(argc, argv);
        check(tmsInitialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6) == 0);
        DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
        check(broker->initialize(&modelLock, nullptr) == 0);
        const int32_t row = FieldCollectionForPZ::kMixingRow;
        fields = std::make_unique<ListTest::ShippedRowFields>(TZ8_DESCRIPTOR_DIR, std::vector<int32_t> { row });
        check(fields->isBuilt());
        check(broker->registerField(fields->facade(row), fields->fieldInfo(row)->fieldName,
                  DeviceControl::MMSBroker::kAccessReadWrite, 0)
            == 0);
        check(MMSFUNC::openFacades() == 0);
        check(ZEPHRA::PeelParameterFacade::getInstance().start() == 0);
        models[0] = std::make_unique<ZEPHRA::ZephraEditorChNamesInputModel>();
        models[1] = std::make_unique<ZEPHRA::ZephraEditorChNamesOutputModel>();
    }
};

// The labels of every row of both models.
std::vector<QString> labels(const World& world)
{
    std::vector<QString> values;
    for (const auto& model : world.models) {
        for (int row = 0; row < model->rowCount(); ++row)
            values.insert(values.end(), { model->nameText(row), model->iconText(row), model->colorText(row) });
    }
    return values;
}

bool hasLoneSurrogate(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 2)
        return 0;
    const int which = data[0] & 1;
    ZephraEditorChNamesModel& model = *world.models[which];
    const int row = data[1] % model.rowCount();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), static_cast<int>(size - 2));

    const std::vector<QString> before = labels(world);
    switch ((data[0] >> 1) & 3) {
    case 1:
        model.pasteNameOnly(row, text);
        break;
    case 2:
        model.pasteNothing(row, text);
        break;
    default:
        model.pasteAll(row, text);
        break;
    }
    const std::vector<QString> after = labels(world);

    int first = row * 3;
    if (which == 1)
        first += world.models[0]->rowCount() * 3;
    for (size_t i = 0; i < after.size(); ++i) {
        if (static_cast<int>(i) < first || static_cast<int>(i) >= first + 3)
            check(after[i] == before[i]);
    }
    const QString& name = after[static_cast<size_t>(first)];
    check(name.size() <= ZephraEditorChNamesModel::kNameLength && !hasLoneSurrogate(name));
    for (int field = 1; field < 3; ++field)
        check(after[static_cast<size_t>(first + field)] != QLatin1String("ERROR:"));
    return 0;
}
