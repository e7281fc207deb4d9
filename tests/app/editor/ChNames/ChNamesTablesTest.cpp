// The "Ch Names" window offscreen: selection by click and key, the selection's shape and the
// commands it allows, copy, paste and default through the clipboard, and the window itself.
#include "ChNamesTestSupport.h"

#include "editor/ChNames/ChNamesScreens.h"
#include "editor/ChNames/ZephraEditorChNamesInputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputTablePage.h"
#include "editor/ChNames/ZephraEditorChNamesStLinkIcon.h"
#include "editor/ChNames/ZephraEditorChNamesTableLabel.h"
#include "editor/ChNames/ZephraEditorChNamesTableView.h"
#include "editor/ChNames/ZephraEditorChNamesWnd.h"
#include "editor/ZephraEditorSetting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using ConsoleGUITest::TestConsoleGUI;
using ZEPHRA::ZephraEditorChNamesPage;
using ZEPHRA::ZephraEditorChNamesTableView;
using ZEPHRA::ZephraEditorChNamesWnd;
using Request = ZEPHRA::ZephraEditorChNamesTableView::CellActionRequest;
using State = ZEPHRA::ChNames::ToolBarActionState;

namespace ChNamesTest {
namespace {

    // Clipboard contents by format.
    void setClipboard(const std::map<std::string, std::string>& formats)
    {
        // The clipboard takes ownership of the mime data, so it is not deleted here. The bytes go
        // in as they are, which lets a test offer one of the window's own formats without the
        // plain text, or the text alone.
        auto* data = new QMimeData;
        for (const auto& entry : formats)
            data->setData(QString::fromStdString(entry.first), QByteArray::fromStdString(entry.second));
        QApplication::clipboard()->setMimeData(data);
    }

    class ChNamesTablesTest : public ChNamesFixture {
    protected:
        void SetUp() override
        {
            ChNamesFixture::SetUp();
            // Each row gets a name that tells its kind and number, such as "in4" or "fx1", so a
            // test can see which row a text came from. The names are written before the window is
            // built.
            for (int channel = 0; channel < 16; ++channel)
                MixingElement("InputChannel/Label/Name", channel).write(QStringLiteral("in%1").arg(channel));
            for (int channel = 0; channel < 2; ++channel)
                MixingElement("StInChannel/Label/Name", channel).write(QStringLiteral("st%1").arg(channel));
            for (int channel = 0; channel < 4; ++channel)
                MixingElement("FxRtnChannel/Label/Name", channel).write(QStringLiteral("fx%1").arg(channel));
            m_window = std::make_unique<ZephraEditorChNamesWnd>();
            m_window->resize(810, 700);
            m_window->show();
            // Lets the pending show and layout events run, since the tests click at cell positions
            // taken from the laid out tables.
            TestConsoleGUI::spin(20);
        }
        void TearDown() override
        {
            // The window goes before the base fixture is torn down, the reverse of the order in
            // SetUp.
            m_window.reset();
            ChNamesFixture::TearDown();
        }

        ZephraEditorChNamesPage* inputPage() const { return m_window->inputPage(); }
        ZephraEditorChNamesTableView* input() const { return inputPage()->mainTable(); }
        ZephraEditorChNamesTableView* frozen() const { return inputPage()->frozenTable(); }
        ZephraEditorChNamesTableView* output() const
        {
            return static_cast<ZephraEditorChNamesPage*>(m_window->outputPage())->mainTable();
        }
        QModelIndex cell(ZephraEditorChNamesTableView* table, int row, int column) const
        {
            // An index is of use only to a view over the same model. The frozen and the main table
            // of a page take each other's indexes in these tests, while input and output indexes
            // must not be mixed.
            return table->model()->index(row, column);
        }
        // The tables below show what the numbers do. Mode 3 starts a new selection, 4 adds to it
        // and 5 extends it from the first cell. Shape 4 takes a cell, 3 a row and 2 a column,
        // while shape 1 takes everything.
        void select(ZephraEditorChNamesTableView* table, int row, int column, int32_t mode, int32_t shape)
        {
            ASSERT_EQ(table->applyCellAction(cell(table, row, column), Request { mode, shape, 0, 0 }), 0);
        }
        void click(ZephraEditorChNamesTableView* table, int row, int column,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            // A cell scrolled out of view has its rectangle outside the viewport and the click
            // would miss it, so the table is scrolled first. The click goes to the viewport
            // because that is where an item view receives the mouse.
            table->scrollTo(cell(table, row, column));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                table->visualRect(cell(table, row, column)).center());
        }
        // "row,column" of every selected cell of the input model, in row and column order.
        static std::vector<std::string> selected(ZephraEditorChNamesTableView* table)
        {
            // Qt returns the selected indexes in no promised order. Sorting puts them by row and
            // then by column, so the lists can be compared.
            QModelIndexList cells = table->selectionModel()->selectedIndexes();
            std::sort(cells.begin(), cells.end());
            std::vector<std::string> found;
            for (const QModelIndex& each : cells)
                found.push_back(std::to_string(each.row()) + "," + std::to_string(each.column()));
            return found;
        }
        // Turns a row of the input table into the element behind it: rows 0 to 15 are inputs, 16
        // and 17 stereo inputs, 18 to 21 FX returns. Row 19 thus reads FX return 1. The stored
        // value is read, not the model's cell.
        static QString name(int row)
        {
            if (row < 16)
                return MixingElement("InputChannel/Label/Name", row).text();
            if (row < 18)
                return MixingElement("StInChannel/Label/Name", row - 16).text();
            return MixingElement("FxRtnChannel/Label/Name", row - 18).text();
        }
        // Slots 0, 1 and 2 are copy, paste and default. Slot 3 selects the channel, and slots 4
        // and 5 pair it with the previous and the next one.
        QAction* action(int slot) const { return m_window->actions()[static_cast<size_t>(slot)]; }
        State actionState() const
        {
            return State { action(0)->isEnabled(), action(1)->isEnabled(), action(2)->isEnabled() };
        }

        std::unique_ptr<ZephraEditorChNamesWnd> m_window;
    };

    TEST_F(ChNamesTablesTest, TheSelectionIsClassifiedByItsShape)
    {
        using Info = ZephraEditorChNamesTableView::SelectionInfo;
        // The kind is 1 for everything, 2 for columns, 3 for rows and 4 for cells, with 0 for
        // nothing or a mixture. The count is a class and not a number of items: 2 stands for one
        // and 3 for several, so rows 4 to 6 give 3 and so do two cells. The types are 1 for CH, 2
        // for icon, 3 for name and 4 for colour.
        const struct {
            const char* what;
            std::vector<Request> requests; // applied at (row, column) given per request below
            std::vector<std::pair<int, int>> targets;
            int32_t kind;
            int32_t count;
            QVector<int32_t> types;
        } table[] = {
            { "nothing", {}, {}, 0, 0, { 0 } },
            { "one cell", { { 3, 4, 0, 0 } }, { { 3, 2 } }, 4, 2, { 3 } },
            { "two cells of a column", { { 3, 4, 0, 0 }, { 4, 4, 0, 0 } }, { { 3, 2 }, { 5, 2 } }, 4, 3, { 3 } },
            { "the CH label", { { 2, 1, 0, 0 } }, { { 0, 0 } }, 1, 1, { 1, 2, 3, 4 } },
            { "the name column", { { 3, 2, 0, 0 } }, { { 0, 2 } }, 2, 2, { 3 } },
            { "the colour columns", { { 3, 2, 0, 0 } }, { { 0, 5 } }, 2, 3, { 4 } },
            { "one row", { { 3, 3, 0, 0 } }, { { 4, 0 } }, 3, 2, { 1, 2, 3, 4 } },
            { "three rows", { { 3, 3, 0, 0 }, { 5, 3, 0, 0 } }, { { 4, 0 }, { 6, 0 } }, 3, 3, { 1, 2, 3, 4 } },
            { "a row and a cell", { { 3, 3, 0, 0 }, { 4, 4, 0, 0 } }, { { 4, 0 }, { 7, 2 } }, 0, 0, { 0 } },
        };
        for (const auto& row : table) {
            // Cleared once per table entry and not between requests, because the later requests of
            // an entry add to or extend what the first one selected.
            input()->selectionModel()->clearSelection();
            for (size_t i = 0; i < row.requests.size(); ++i)
                select(input(), row.targets[i].first, row.targets[i].second, row.requests[i].mode, row.requests[i].shape);
            Info info;
            ASSERT_EQ(input()->classifySelection(info), 0);
            EXPECT_EQ(info.kind, row.kind) << row.what;
            EXPECT_EQ(info.count, row.count) << row.what;
            EXPECT_EQ(info.columnTypes, row.types) << row.what;
        }
    }

    TEST_F(ChNamesTablesTest, TheSelectionAndTheClipboardDecideTheCommands)
    {
        const std::map<std::string, std::string> foreign { { "text/plain", "Kick" } };
        const std::map<std::string, std::string> icons { { "text/plain", "Kick" }, { "CH_ICON", "Kick" } };
        const std::map<std::string, std::string> names { { "text/plain", "Vox" }, { "CH_NAME", "Vox" } };
        const std::map<std::string, std::string> inputRecords { { "CH_INPUT_ID", "name:Vox" } };
        // Named so that the entries below read as onOutput or !onOutput instead of a bare true or
        // false.
        const bool onOutput = true;
        // A colour cell can only be reset. Icon cells take nothing but icons, while a name cell
        // also takes plain text, though not text that came with the icon format. Whole rows need
        // records of their own page, so input records on an output row leave paste off, and
        // monitor rows allow no command at all.
        const struct {
            const char* what;
            bool onOutput;
            int row;
            int column;
            Request request;
            std::map<std::string, std::string> clipboard;
            State state;
        } table[] = {
            { "monitor rows", onOutput, 12, 0, { 3, 3, 0, 0 }, names, { false, false, false } },
            { "a colour cell", !onOutput, 0, 6, { 3, 4, 0, 0 }, names, { false, false, true } },
            { "an icon cell, foreign text", !onOutput, 0, 1, { 3, 4, 0, 0 }, foreign, { true, false, true } },
            { "an icon cell, icons", !onOutput, 0, 1, { 3, 4, 0, 0 }, icons, { true, true, true } },
            { "a name cell, icons", !onOutput, 0, 2, { 3, 4, 0, 0 }, icons, { true, false, true } },
            { "a name cell, foreign text", !onOutput, 0, 2, { 3, 4, 0, 0 }, foreign, { true, true, true } },
            { "a row, records", !onOutput, 3, 0, { 3, 3, 0, 0 }, inputRecords, { true, true, true } },
            { "a row, names", !onOutput, 3, 0, { 3, 3, 0, 0 }, names, { true, false, true } },
            { "an output row, input records", onOutput, 3, 0, { 3, 3, 0, 0 }, inputRecords, { true, false, true } },
        };
        for (const auto& row : table) {
            ZephraEditorChNamesTableView* view = row.onOutput ? output() : input();
            // The paste state depends on what the clipboard holds, so the contents must be in
            // place before the state is computed. The selection needs no clearing, since mode 3
            // replaces the one before.
            setClipboard(row.clipboard);
            select(view, row.row, row.column, row.request.mode, row.request.shape);
            State state;
            ASSERT_EQ(view->computeToolBarState(state), 0) << row.what;
            EXPECT_EQ(state, row.state) << row.what;
        }
        input()->selectionModel()->clearSelection();
        // Starts with all three set, so the check proves that the call writes false for an empty
        // selection instead of leaving the caller's values.
        State none { true, true, true };
        ASSERT_EQ(input()->computeToolBarState(none), 0);
        EXPECT_EQ(none, (State { false, false, false }));
    }

    TEST_F(ChNamesTablesTest, NamesPasteByTheirKindAndLineRules)
    {
        // The window's own copies carry the same lines twice, once as plain text and once under
        // the format of their column.
        const std::map<std::string, std::string> own3 { { "text/plain", "A\nB\nC" }, { "CH_NAME", "A\nB\nC" } };
        const std::map<std::string, std::string> ownOne { { "text/plain", "One" }, { "CH_NAME", "One" } };
        // A single line fills every selected cell, but "word" with a line break counts as more
        // than one line and changes only the first. Several lines run on below the selection and
        // stop at row 21. Stereo rows come in pairs whose second side uses up its line unwritten:
        // S, T, U and V fall on rows 16 to 19, and only S and U are stored.
        const struct {
            const char* what;
            std::map<std::string, std::string> clipboard;
            int firstRow;
            int lastRow; // the selected name cells
            int column;
            int32_t result;
            std::map<int, const char*> names; // rows that change
        } table[] = {
            { "three own lines onto one cell", own3, 2, 2, 2, 0, { { 2, "A" }, { 3, "B" }, { 4, "C" } } },
            { "one line onto ten cells", ownOne, 0, 9, 2, 0,
                { { 0, "One" }, { 1, "One" }, { 2, "One" }, { 3, "One" }, { 4, "One" }, { 5, "One" }, { 6, "One" },
                    { 7, "One" }, { 8, "One" }, { 9, "One" } } },
            { "a word and a line break onto four cells", { { "text/plain", "word\n" } }, 0, 3, 2, 0, { { 0, "word" } } },
            { "CRLF", { { "text/plain", "X\r\nY" } }, 5, 5, 2, 0, { { 5, "X" }, { 6, "Y" } } },
            { "CR alone", { { "text/plain", "P\rQ" } }, 5, 5, 2, 0, { { 5, "P" }, { 6, "Q" } } },
            { "lines past the last row", own3, 21, 21, 2, 0, { { 21, "A" } } },
            { "the second stereo side uses its line up", { { "text/plain", "S\nT\nU\nV" } }, 16, 16, 2, 0,
                { { 16, "S" }, { 18, "U" } } },
            { "icons from foreign text", { { "text/plain", "Kick" } }, 0, 0, 1, kFailed, {} },
            { "names onto icons", ownOne, 0, 0, 1, kFailed, {} },
            { "too long names are cut", { { "text/plain", "ABCDEFGHIJ" } }, 7, 7, 2, 0, { { 7, "ABCDEFGH" } } },
        };
        for (const auto& row : table) {
            // All 22 names are kept, so the check below also catches a write to a row that should
            // have stayed as it was.
            std::vector<QString> before;
            for (int r = 0; r < 22; ++r)
                before.push_back(name(r));
            setClipboard(row.clipboard);
            select(input(), row.firstRow, row.column, 3, 4);
            // The first request has already selected a single cell. The second extends the
            // selection from there to the last row.
            if (row.lastRow != row.firstRow)
                select(input(), row.lastRow, row.column, 5, 4);
            EXPECT_EQ(input()->pasteSelection(), row.result) << row.what;
            for (int r = 0; r < 22; ++r) {
                const auto changed = row.names.find(r);
                EXPECT_EQ(name(r), changed != row.names.end() ? QString::fromUtf8(changed->second) : before[r])
                    << row.what << " row " << r;
            }
            // Puts the changed names back, so that each table entry starts from the names of
            // SetUp. The conditions are the mapping of name(), used here to write.
            for (const auto& entry : row.names)
                MixingElement(entry.first < 16 ? "InputChannel/Label/Name"
                        : entry.first < 18    ? "StInChannel/Label/Name"
                                              : "FxRtnChannel/Label/Name",
                    entry.first < 16 ? entry.first : entry.first < 18 ? entry.first - 16 : entry.first - 18)
                    .write(before[entry.first]);
        }
    }

    TEST_F(ChNamesTablesTest, CopyPlacesCellsAsLinesAndRowsAsRecordsAlone)
    {
        // Selects the names of rows 1 to 3. The copy joins them with line breaks and puts none
        // after the last.
        select(input(), 1, 2, 3, 4);
        select(input(), 3, 2, 5, 4);
        ASSERT_EQ(m_window->inputPage()->copy(), 0);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        EXPECT_EQ(data->data("text/plain"), QByteArray("in1\nin2\nin3"));
        EXPECT_EQ(data->data("CH_NAME"), QByteArray("in1\nin2\nin3"));
        EXPECT_FALSE(data->hasFormat("CH_ICON"));
        EXPECT_TRUE(actionState().paste) << "the copy recomputes the commands";

        // Gives the row an icon, so that the record has something besides the name to carry over
        // to row 6.
        MixingElement("InputChannel/Label/Icon", 4).write(QStringLiteral("Kick"));
        select(input(), 4, 0, 3, 3);
        ASSERT_EQ(m_window->inputPage()->copy(), 0);
        // The second copy replaced the clipboard contents, so the pointer is fetched again; the
        // old one must not be used any more.
        data = QApplication::clipboard()->mimeData();
        // Rows are offered as records only. With no plain text beside them, a name cell has
        // nothing it could take from a copied row.
        EXPECT_EQ(data->formats(), QStringList { "CH_INPUT_ID" });
        EXPECT_EQ(data->data("CH_INPUT_ID"), QByteArray("icon:Kick,/name:in4,/color:"));

        // Pasting the record over another row carries the icon along with the name, unlike pasting
        // into a name cell.
        select(input(), 6, 0, 3, 3);
        ASSERT_EQ(m_window->inputPage()->paste(), 0);
        EXPECT_EQ(name(6), QStringLiteral("in4"));
        EXPECT_EQ(MixingElement("InputChannel/Label/Icon", 6).text(), QStringLiteral("Kick"));
    }

    TEST_F(ChNamesTablesTest, DefaultAsksWithTheLabelsAndARefusalChangesNothing)
    {
        std::vector<QString> messages;
        bool answer = true;
        // The page asks through a bool reference. Sender and receiver live in the same thread, so
        // the slot runs inside the emit and the answer is set by the time setDefault goes on.
        QObject::connect(inputPage(), &ZephraEditorChNamesPage::dataWillBeChanged, inputPage(),
            [&](bool& proceed, const QString& message) {
                messages.push_back(message);
                proceed = answer;
            });
        // Two labels are joined by "and", and with three a comma comes before it. Rows 0 to
        // lastRow are selected, so the last entry resets channels 1 to 3.
        const struct {
            int lastRow;
            const char* message;
        } table[] = {
            { 0, "Reset CH 1 to Default ?" },
            { 1, "Reset CH 1 and CH 2 to Default ?" },
            { 2, "Reset CH 1, CH 2 and CH 3 to Default ?" },
        };
        for (const auto& row : table) {
            messages.clear();
            select(input(), 0, 0, 3, 3);
            if (row.lastRow > 0)
                select(input(), row.lastRow, 0, 5, 3);
            EXPECT_EQ(inputPage()->setDefault(), 0);
            EXPECT_EQ(messages, std::vector<QString> { QString::fromLatin1(row.message) });
            // Checks the last row of the range, so a reset that stopped after the first row would
            // fail. Row 2 becomes "ch 3".
            EXPECT_EQ(name(row.lastRow), QStringLiteral("ch %1").arg(row.lastRow + 1));
        }
        // A name that differs from the default "ch 1" is needed here, or a reset despite the
        // refusal would go unseen.
        MixingElement("InputChannel/Label/Name", 0).write(QStringLiteral("Kept"));
        answer = false;
        select(input(), 0, 0, 3, 3);
        EXPECT_EQ(inputPage()->setDefault(), kFailed);
        EXPECT_EQ(name(0), QStringLiteral("Kept"));

        // Selects the whole table, for which the question names no channels. The answer is still
        // no, so the name stays.
        select(input(), 0, 0, 2, 1);
        messages.clear();
        EXPECT_EQ(inputPage()->setDefault(), kFailed);
        EXPECT_EQ(messages, std::vector<QString> { QStringLiteral("Set All Parameters to Default ?") });
        EXPECT_EQ(name(0), QStringLiteral("Kept"));
    }

    TEST_F(ChNamesTablesTest, ClicksSelectCellsRowsAndRangesWithinAColumn)
    {
        // The clicks go to the frozen table while the selection is read from the main one, so
        // these checks also show that the two share it. One row is 12 cells, three are 36 and two
        // are 24.
        click(frozen(), 2, 0);
        EXPECT_EQ(selected(input()).size(), 12u) << "a channel cell selects its row";
        click(frozen(), 4, 0, Qt::ShiftModifier);
        EXPECT_EQ(selected(input()).size(), 36u) << "Shift extends over rows 2 to 4";
        // A plain click starts over and sets a new anchor, so the Ctrl click that follows adds one
        // row to exactly one other.
        click(frozen(), 2, 0);
        click(frozen(), 7, 0, Qt::ControlModifier);
        EXPECT_EQ(selected(input()).size(), 24u) << "Ctrl adds a row";

        click(frozen(), 5, 2);
        // A range stays within one column. With the anchor in the name column and the click in the
        // icon column, Shift acts as a plain click.
        click(frozen(), 7, 1, Qt::ShiftModifier);
        EXPECT_EQ(selected(input()), std::vector<std::string> { "7,1" }) << "another column starts afresh";

        // The name and icon labels select one column of 22 cells, and the channel label selects
        // all 22 * 12 = 264.
        const struct {
            int32_t columnType;
            size_t cells;
        } labels[] = { { 3, 22 }, { 2, 22 }, { 1, 22 * 12 } };
        for (const auto& label : labels) {
            QTest::mouseClick(frozen()->titleLabel(label.columnType), Qt::LeftButton);
            EXPECT_EQ(selected(input()).size(), label.cells) << label.columnType;
        }
        // The Color label belongs to the main table, not the frozen one, and selects 22 * 9 = 198
        // cells. A selection of whole columns leaves no anchor, so the Shift click after it picks
        // just its own cell.
        QTest::mouseClick(input()->titleLabel(4), Qt::LeftButton);
        EXPECT_EQ(selected(input()).size(), 22u * 9) << "the Color label selects the nine colour columns";
        click(frozen(), 3, 2, Qt::ShiftModifier);
        EXPECT_EQ(selected(input()), std::vector<std::string> { "3,2" }) << "after a whole column, afresh";

        // Leaves an anchor in the name column of the input page. If the pages shared it, the Shift
        // click on the other page would select a range up to row 8 instead of one cell.
        click(frozen(), 8, 2);
        auto* outputFrozen = static_cast<ZephraEditorChNamesPage*>(m_window->outputPage())->frozenTable();
        m_window->tabs()->setCurrentIndex(1);
        TestConsoleGUI::spin(20);
        click(outputFrozen, 3, 2, Qt::ShiftModifier);
        EXPECT_EQ(selected(output()), std::vector<std::string> { "3,2" }) << "the input anchor is not the output's";
    }

    TEST_F(ChNamesTablesTest, KeysMoveOneCellAndRightLeavesTheFrozenColumns)
    {
        click(frozen(), 4, 2);
        frozen()->setFocus();
        // Page Down moves down by a single row, from 4 to 5. Home and End likewise move one column
        // left and right, here to the icon and back to the name.
        QTest::keyClick(frozen(), Qt::Key_PageDown);
        EXPECT_EQ(input()->currentIndex(), cell(input(), 5, 2));
        QTest::keyClick(frozen(), Qt::Key_Home);
        EXPECT_EQ(input()->currentIndex(), cell(input(), 5, 1));
        QTest::keyClick(frozen(), Qt::Key_End);
        // The name is the last frozen column, so Right goes on into the main table. That is why
        // the Space keys below are sent to input() and not to frozen().
        QTest::keyClick(frozen(), Qt::Key_Right);
        EXPECT_EQ(input()->currentIndex().column(), 3) << "the first colour column";
        EXPECT_EQ(selected(input()), std::vector<std::string> { "5,3" });

        MixingElement colour("InputChannel/Label/Color", 5);
        // With the colour emptied, OFF is the checked column. Space on column 3 then stores the
        // first colour, and a second Space finds it already set and leaves it.
        colour.write(QString());
        QTest::keyClick(input(), Qt::Key_Space);
        EXPECT_EQ(colour.text(), QStringLiteral("Purple"));
        QTest::keyClick(input(), Qt::Key_Space);
        EXPECT_EQ(colour.text(), QStringLiteral("Purple")) << "the current colour is not unchecked";
    }

    TEST_F(ChNamesTablesTest, TabInTheNameEditorStoresAndOpensTheNextRow)
    {
        click(frozen(), 3, 2);
        // The first click selects the cell and the second one, on the selected cell, opens the
        // editor.
        click(frozen(), 3, 2);
        QLineEdit* editor = frozen()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Nine characters, of which eight are stored as "Snare To". Tab stores the name, moves the
        // current cell down a row and opens the editor there.
        editor->setText(QStringLiteral("Snare Top"));
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([] { return name(3) == QStringLiteral("Snare To"); }));
        EXPECT_EQ(input()->currentIndex(), cell(input(), 4, 2));
        // Qt deletes a closed editor later, from the event loop, so the old box can still be a
        // child of the viewport. Only a visible one counts as open.
        const auto openEditor = [this]() -> QLineEdit* {
            for (QLineEdit* each : frozen()->viewport()->findChildren<QLineEdit*>()) {
                if (each->isVisible())
                    return each;
            }
            return nullptr;
        };
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&openEditor] { return openEditor() != nullptr; }));
        QLineEdit* next = openEditor();
        EXPECT_EQ(next->text(), QStringLiteral("in4"));
        // Backtab neither closes the editor nor moves to the row above, and the name stays as it
        // was.
        QTest::keyClick(next, Qt::Key_Backtab);
        EXPECT_TRUE(next->isVisible());
        EXPECT_EQ(name(4), QStringLiteral("in4"));
    }

    // What the box shows while typing is what is stored: it takes no ninth character.
    TEST_F(ChNamesTablesTest, TheNameEditorTakesNoMoreThanANameHolds)
    {
        click(frozen(), 6, 2);
        click(frozen(), 6, 2);
        QLineEdit* editor = frozen()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The box opens with the stored name in it, so that text is selected first and the typing
        // replaces it.
        editor->selectAll();
        // Twelve characters are typed. The box stops at the eighth, so the rest never shows and
        // the stored name equals what was seen.
        QTest::keyClicks(editor, QStringLiteral("Acoustic Gtr"));
        EXPECT_EQ(editor->text(), QStringLiteral("Acoustic"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([] { return name(6) == QStringLiteral("Acoustic"); }));
    }

    TEST_F(ChNamesTablesTest, TheCommandsStartOffAndFollowTheCurrentTab)
    {
        EXPECT_EQ(actionState(), (State { false, false, false }));
        EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Ch Names"));
        EXPECT_EQ(m_window->minimumSize(), QSize(512, 400));
        const QSize size = m_window->size();
        // The bar spans the full width and is 36 high. The tabs keep 20 free on each side, so they
        // start at 36 + 20 = 56 and lose 56 + 20 = 76 in height: a window of 810 by 700 gives 770
        // by 624.
        EXPECT_EQ(m_window->toolBar()->geometry(), QRect(0, 0, size.width(), 36));
        EXPECT_EQ(m_window->tabs()->geometry(), QRect(20, 56, size.width() - 40, size.height() - 76));
        EXPECT_EQ(action(0)->shortcut(), QKeySequence(QKeySequence::Copy));
        EXPECT_EQ(action(2)->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_0));

        // Foreign plain text may be pasted into a name cell, so selecting one turns on all three
        // commands.
        setClipboard({ { "text/plain", "Lead" } });
        click(frozen(), 2, 2);
        EXPECT_EQ(actionState(), (State { true, true, true }));
        m_window->tabs()->setCurrentIndex(1);
        EXPECT_EQ(actionState(), (State { false, false, false })) << "nothing selected on the Output page";
        // Each page keeps its own selection, so going back to the first tab brings its commands
        // back without another click.
        m_window->tabs()->setCurrentIndex(0);
        EXPECT_EQ(actionState(), (State { true, true, true }));
    }

    TEST_F(ChNamesTablesTest, TheOutputMenuOffersPairingOnlyForWholeMixRows)
    {
        auto* outputFrozen = static_cast<ZephraEditorChNamesPage*>(m_window->outputPage())->frozenTable();
        m_window->tabs()->setCurrentIndex(1);
        TestConsoleGUI::spin(20);
        // Mixes pair as odd with even. From MIX3 the partner is the next row and from MIX4 the
        // previous one, so a different action shows in each case but the text names the same pair.
        const struct {
            int row;
            bool wholeRow;
            bool previous;
            bool next;
            const char* text;
        } table[] = {
            { 2, true, false, true, "Stereo link MIX3 and MIX4" },
            { 3, true, true, false, "Stereo link MIX3 and MIX4" },
        };
        for (const auto& row : table) {
            select(output(), row.row, 0, 3, 3);
            const QPoint at = outputFrozen->visualRect(cell(output(), row.row, 0)).center();
            // The slot is invoked by name and directly, so the actions are already up to date when
            // the call returns. The menu is then hidden, or it would stay open over the next step.
            QMetaObject::invokeMethod(outputFrozen, "onCustomMenuRequested", Qt::DirectConnection, Q_ARG(QPoint, at));
            outputFrozen->contextMenu()->hide();
            EXPECT_EQ(action(4)->isVisible(), row.previous) << row.row;
            EXPECT_EQ(action(5)->isVisible(), row.next) << row.row;
            EXPECT_EQ((row.next ? action(5) : action(4))->text(), QString::fromLatin1(row.text));
            EXPECT_FALSE(action(3)->isVisible()) << "no Select channel for whole rows";
        }
        // A single name cell gets the opposite choice: the channel can be selected, but no pairing
        // is offered.
        select(output(), 4, 2, 3, 4);
        const QPoint at = outputFrozen->visualRect(cell(output(), 4, 2)).center();
        QMetaObject::invokeMethod(outputFrozen, "onCustomMenuRequested", Qt::DirectConnection, Q_ARG(QPoint, at));
        outputFrozen->contextMenu()->hide();
        EXPECT_TRUE(action(3)->isVisible() && action(3)->isEnabled());
        EXPECT_FALSE(action(4)->isVisible() || action(5)->isVisible());
    }

    TEST_F(ChNamesTablesTest, TheLinkActionsPairTheSelectedChannelWithItsNeighbour)
    {
        auto* outputPage = static_cast<ZephraEditorChNamesPage*>(m_window->outputPage());
        m_window->tabs()->setCurrentIndex(1);
        TestConsoleGUI::spin(20);
        // Gives the link state of the mark on a row, or -1 where there is none, so a missing mark
        // cannot pass for state 0.
        const auto markAt = [outputPage](int row) {
            for (ZEPHRA::ZephraEditorChNamesStLinkIcon* icon : outputPage->frozenTable()->stLinkIcons()) {
                if (icon->row() == row)
                    return icon->linkState();
            }
            return -1;
        };
        // State 2 is a pair that can be linked but is not, 1 a linked one, and 0 the fixed pair of
        // the stereo bus, whose first row is 6 + 2 = 8.
        EXPECT_EQ(markAt(2), 2);
        EXPECT_EQ(markAt(8), 0) << "the stereo bus is always a pair";

        select(output(), 2, 0, 3, 3);
        // setChecked does not emit triggered, so the signal is sent by hand, after the check state
        // a real click would have left.
        action(5)->setChecked(true);
        emit action(5)->triggered(true);
        EXPECT_EQ(markAt(2), 1) << "mix 3 paired with mix 4";
        action(5)->setChecked(false);
        emit action(5)->triggered(false);
        EXPECT_EQ(markAt(2), 2);

        m_window->hide();
        emit action(5)->triggered(true);
        EXPECT_EQ(markAt(2), 2) << "nothing while the window is hidden";
    }

    // Typing on the selected name cell starts its editor with the typed text, as in any table;
    // a key on a channel or colour cell edits nothing.
    TEST_F(ChNamesTablesTest, ATypedKeyOnTheSelectedNameCellStartsEditingWithIt)
    {
        // The channel column cannot be edited, so the key must not open a box here. This comes
        // first, while no editor can be left over from an earlier step.
        click(frozen(), 2, 0);
        QTest::keyClicks(frozen(), QStringLiteral("x"));
        EXPECT_EQ(frozen()->viewport()->findChild<QLineEdit*>(), nullptr) << "a key on the channel cell opened an editor";
        click(frozen(), 5, 2);
        // The key goes to the table, which opens the editor and hands the letter on. It replaces
        // the old name "in5" instead of being added to it, as the text "Kick" shows.
        QTest::keyClicks(frozen(), QStringLiteral("K"));
        QLineEdit* editor = frozen()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << "typing on the selected name cell opened no editor";
        // The editor has the keys from then on.
        QTest::keyClicks(editor, QStringLiteral("ick"));
        EXPECT_EQ(editor->text(), QStringLiteral("Kick"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([] { return name(5) == QStringLiteral("Kick"); }));
    }

    // The chosen colour's mark keeps its colour in a selected row.
    TEST_F(ChNamesTablesTest, TheChosenColourMarkKeepsItsColourWhenSelected)
    {
        MixingElement("InputChannel/Label/Color", 1).write(QStringLiteral("Red"));
        // Selects the whole row, so the red mark is drawn on the selection's background and could
        // be painted in the selection's text colour.
        select(input(), 1, 0, 3, 3);
        TestConsoleGUI::spin(20);
        const int redColumn = 3 + 2;
        // The cell must be in view, because only then does its rectangle lie inside the viewport
        // that is grabbed.
        input()->scrollTo(cell(input(), 1, redColumn));
        const QRect markRect = input()->visualRect(cell(input(), 1, redColumn));
        const QImage image = input()->viewport()->grab(markRect).toImage();
        // Only pixels of exactly this red are counted. The smoothed edge of the circle mixes with
        // the background and does not match, so the check asks for more than 10 and not for a full
        // area.
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                red += QColor(image.pixel(x, y)) == QColor("#e70000") ? 1 : 0;
        }
        EXPECT_GT(red, 10) << "the selected row's red mark is not drawn in red";
    }

    TEST_F(ChNamesTablesTest, TheChannelColumnShowsTheColourBar)
    {
        MixingElement("InputChannel/Label/Color", 1).write(QStringLiteral("Red"));
        TestConsoleGUI::spin(20);
        const QRect cellRect = frozen()->visualRect(cell(frozen(), 1, 0));
        const QImage image = frozen()->viewport()->grab(cellRect).toImage();
        // Four pixels from the left edge at half height lies inside the bar and clear of the
        // label's text.
        EXPECT_EQ(QColor(image.pixel(4, cellRect.height() / 2)), QColor("#e70000"));
        // Row 2 was given no colour. Its bar takes the colour code of OFF, the same one the model
        // gives for an empty text.
        const QRect offRect = frozen()->visualRect(cell(frozen(), 2, 0));
        const QImage off = frozen()->viewport()->grab(offRect).toImage();
        EXPECT_EQ(QColor(off.pixel(4, offRect.height() / 2)), QColor("#4f4f4f")) << "no colour shows OFF";
    }

    TEST_F(ChNamesTablesTest, RecordsPastedOverALinkedPairGiveTheSecondItsNameOnly)
    {
        m_window->tabs()->setCurrentIndex(1);
        TestConsoleGUI::spin(20);
        select(output(), 0, 0, 3, 3);
        action(5)->setChecked(true);
        // Links mix 1 as the menu would: the check state is set first and the signal sent by hand.
        emit action(5)->triggered(true); // mix 1 with mix 2
        // The second side, as the stereo-link plug-in (not installed here) would pair it.
        MMSFUNC::MMSAddress relation(ConsoleGUITest::shippedField(0), nullptr, "Mix/Signal/Relation");
        // Moves the address to the second mix, whose relation is then set to 1 like that of the
        // first, so that both sides count as paired when the records are pasted.
        ASSERT_EQ(relation.setIndex(0, 1), 0);
        ASSERT_EQ(relation.setValue(KVariant(static_cast<uint32_t>(1)), 0), 0);
        // A known icon on the second side, so that the check can tell a skipped icon from a pasted
        // one.
        MixingElement("Mix/Label/Icon", 1).write(QStringLiteral("Blank"));
        setClipboard({ { "CH_OUTPUT_ID", "icon:Kick,/name:A,/color:Red\nicon:Snare,/name:B,/color:Blue\n"
                                         "icon:Piano,/name:C,/color:Green" } });
        // One row is selected but three records are pasted, so they run on over mixes 1 to 3. The
        // second side of the pair takes only the name B, and its record is used up, so mix 3 gets
        // the third.
        select(output(), 0, 0, 3, 3);
        ASSERT_EQ(static_cast<ZephraEditorChNamesPage*>(m_window->outputPage())->paste(), 0);
        const struct {
            int32_t mix;
            const char* icon;
            const char* name;
        } table[] = { { 0, "Kick", "A" }, { 1, "Blank", "B" }, { 2, "Piano", "C" } };
        for (const auto& row : table) {
            EXPECT_EQ(MixingElement("Mix/Label/Icon", row.mix).text(), QString::fromLatin1(row.icon)) << row.mix;
            EXPECT_EQ(MixingElement("Mix/Label/Name", row.mix).text(), QString::fromLatin1(row.name)) << row.mix;
        }
        // Undoes the pairing on both sides, in the reverse of the order above, so that the mixes
        // end the test unlinked.
        action(5)->setChecked(false);
        emit action(5)->triggered(false);
        relation.setValue(KVariant(static_cast<uint32_t>(0)), 0);
    }

    // The screens as the geometry test plays them.
    ZEPHRA::ChNamesScreens::Desktop g_desktop;
    // The screen source below reads both variables at each call, so changing them is enough to
    // play a different set of screens.
    int g_screenNumber = 0;

    TEST_F(ChNamesTablesTest, TheStoredGeometryComesBackUnlessTheScreensChanged)
    {
        // The replaced source is kept and put back at the end of the test. In between only EXPECT
        // is used, because a failing ASSERT would return early and leave the played screens in
        // place.
        const ZEPHRA::ChNamesScreens::Source previous = ZEPHRA::ChNamesScreens::setScreensSource(
            { [] { return g_desktop; }, [](const QPoint&) { return g_screenNumber; } });
        ZEPHRA::ZephraEditorSetting& settings = ZEPHRA::ZephraEditorSetting::getInstance();
        // A window stored on one screen keeps its place whatever the screens are now. Stored on
        // several, it moves to (80, 50) when either the count or its screen number differs. A size
        // larger than the desktop shrinks to the desktop less 80 and 50, so 800 by 700 on 700 by
        // 600 becomes 620 by 550.
        const struct {
            const char* what;
            QRect stored;
            int storedCount;
            int storedNumber;
            int screens;
            int number;
            QSize desktop;
            bool moved; // to (80, 50)
            QSize size;
        } table[] = {
            { "one screen stored never moves", { 300, 200, 600, 500 }, 1, 0, 3, 2, { 1600, 1000 }, false, { 600, 500 } },
            { "the same screens", { 300, 200, 600, 500 }, 2, 1, 2, 1, { 1600, 1000 }, false, { 600, 500 } },
            { "another screen count", { 300, 200, 600, 500 }, 2, 1, 3, 1, { 1600, 1000 }, true, { 600, 500 } },
            { "another screen number", { 300, 200, 600, 500 }, 2, 1, 2, 0, { 1600, 1000 }, true, { 600, 500 } },
            { "larger than the desktop", { 10, 20, 800, 700 }, 1, 0, 1, 0, { 700, 600 }, false, { 620, 550 } },
        };
        for (const auto& row : table) {
            // First half of each entry: the window is placed and closed with the screens as they
            // were, and closing stores both the geometry and the screen count.
            g_desktop = { true, row.storedCount, { 1600, 1000 } };
            g_screenNumber = row.storedNumber;
            m_window->setGeometry(row.stored);
            m_window->close();
            EXPECT_FALSE(m_window->isVisible());
            EXPECT_EQ(settings.chNamesScreenCount, row.storedCount);
            // Second half: the screens change before the restore. The window also gets a different
            // geometry, so the stored one can only come back through the call.
            g_desktop = { true, row.screens, row.desktop };
            g_screenNumber = row.number;
            m_window->setGeometry(400, 300, 512, 400);
            EXPECT_EQ(m_window->restoreWindowGeometry(), 0) << row.what;
            if (row.moved)
                EXPECT_EQ(m_window->pos(), QPoint(80, 50)) << row.what;
            else
                EXPECT_EQ(m_window->geometry().topLeft(), row.stored.topLeft()) << row.what;
            EXPECT_EQ(m_window->size(), row.size) << row.what;
        }
        // With nothing stored the restore fails and must leave the window exactly where it was.
        settings.chNamesGeometry.clear();
        m_window->setGeometry(400, 300, 512, 400);
        EXPECT_EQ(m_window->restoreWindowGeometry(), kFailed);
        EXPECT_EQ(m_window->geometry(), QRect(400, 300, 512, 400));
        ZEPHRA::ChNamesScreens::setScreensSource(previous);
    }

} // namespace
} // namespace ChNamesTest
