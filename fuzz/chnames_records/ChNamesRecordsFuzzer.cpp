// Untrusted clipboard text pasted as a channel record onto one row of the input or output model
// over the shipped "Mixing". The first byte chooses the model (bit 0) and the paste (bits 1-2: all,
// name only, nothing), the second the row; the rest is the record as UTF-8. Afterwards every
// name holds at most 8 UTF-16 units and no lone surrogate, no icon or colour reads "ERROR:", and
// no other row's labels changed.
#include "editor/ChNames/ZephraEditorChNamesInputModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputModel.h"
#include "support/ShippedMixing.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using ZEPHRA::ZephraEditorChNamesModel;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct World {
    std::unique_ptr<ZephraEditorChNamesModel> models[2];

    World()
    {
        static int argc = 1;
        static char name[] = "fuzz_chnames_records";
        static char* argv[] = { name, nullptr };
        new QCoreApplication(argc, argv);
        FuzzSupport::startShippedMixing();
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
    check(name.size() <= ZephraEditorChNamesModel::kNameLength && !FuzzSupport::hasLoneSurrogate(name));
    for (int field = 1; field < 3; ++field)
        check(after[static_cast<size_t>(first + field)] != QLatin1String("ERROR:"));
    return 0;
}
