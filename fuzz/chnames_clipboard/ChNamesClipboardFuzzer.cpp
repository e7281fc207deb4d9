// Untrusted clipboard contents pasted into the "Ch Names" window over the shipped "Mixing".
// Byte 0: bit 0 the page (Input, Output), bits 1-5 which of "text/plain", "CH_ICON", "CH_NAME",
// "CH_INPUT_ID", "CH_OUTPUT_ID" carry the payload. Byte 1: the selection (0 one cell, 1 a range
// of a column, 2 a whole column, 3 whole rows, else everything); bytes 2 and 3: row and column.
// The rest is the payload. Afterwards every name holds at most 8 UTF-16 units and no lone
// surrogate, and no icon changed unless the clipboard carried icons or channel records.
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"
#include "editor/ChNames/ZephraEditorChNamesWnd.h"
#include "support/ShippedMixing.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using ZEPHRA::ZephraEditorChNamesModel;
using ZEPHRA::ZephraEditorChNamesPage;
using Request = ZEPHRA::ZephraEditorChNamesTableView::CellActionRequest;

const char* const kFormats[] = { "text/plain", "CH_ICON", "CH_NAME", "CH_INPUT_ID", "CH_OUTPUT_ID" };

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct World {
    std::unique_ptr<ZEPHRA::ZephraEditorChNamesWnd> window;

    World()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_chnames_clipboard";
        static char* argv[] = { name, nullptr };
        new QApplication(argc, argv);
        FuzzSupport::startShippedMixing();
        window = std::make_unique<ZEPHRA::ZephraEditorChNamesWnd>();
    }
};


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 4)
        return 0;
    ZephraEditorChNamesPage* page = (data[0] & 1) == 0 ? static_cast<ZephraEditorChNamesPage*>(world.window->inputPage())
                                                        : static_cast<ZephraEditorChNamesPage*>(world.window->outputPage());
    ZEPHRA::ZephraEditorChNamesTableView* table = page->mainTable();
    ZephraEditorChNamesModel* model = page->model();
    const QByteArray payload(reinterpret_cast<const char*>(data + 4), static_cast<int>(size - 4));
    auto* mime = new QMimeData;
    bool carriesIcons = false;
    for (int format = 0; format < 5; ++format) {
        if ((data[0] >> (format + 1)) & 1) {
            mime->setData(QLatin1String(kFormats[format]), payload);
            carriesIcons = carriesIcons || format == 1 || format >= 3;
        }
    }
    QApplication::clipboard()->setMimeData(mime);

    const int row = data[2] % model->rowCount();
    const int column = data[3] % model->columnCount();
    table->selectionModel()->clearSelection();
    const QModelIndex target = model->index(row, column);
    switch (data[1] % 5) {
    case 0:
        table->applyCellAction(target, Request { 3, 4, 0, 0 });
        break;
    case 1:
        table->applyCellAction(model->index(0, column), Request { 3, 4, 0, 0 });
        table->applyCellAction(target, Request { 5, 4, 0, 0 });
        break;
    case 2:
        table->applyCellAction(target, Request { 3, 2, 0, 0 });
        break;
    case 3:
        table->applyCellAction(model->index(row, 0), Request { 3, 3, 0, 0 });
        break;
    default:
        table->applyCellAction(target, Request { 2, 1, 0, 0 });
        break;
    }

    std::vector<QString> icons;
    for (int r = 0; r < model->rowCount(); ++r)
        icons.push_back(model->iconText(r));
    page->paste();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString name = model->nameText(r);
        check(name.size() <= ZephraEditorChNamesModel::kNameLength && !FuzzSupport::hasLoneSurrogate(name));
        check(carriesIcons || model->iconText(r) == icons[static_cast<size_t>(r)]);
    }
    return 0;
}
