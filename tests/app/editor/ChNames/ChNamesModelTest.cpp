// The input and output channel-names models over the shipped "Mixing": rows, cells, writes,
// defaults, the row record and the repaint of changes that come through the facade.
#include "ChNamesTestSupport.h"

#include "editor/ChNames/PeelParameterFacade.h"
#include "editor/ChNames/ZephraEditorChNamesInputModel.h"
#include "editor/ChNames/ZephraEditorChNamesOutputModel.h"
#include "lib/MMSFunc/support/UserLevelTestBindings.h"

#include <QBrush>
#include <QColor>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraEditorChNamesInputModel;
using ZEPHRA::ZephraEditorChNamesModel;
using ZEPHRA::ZephraEditorChNamesOutputModel;

namespace ChNamesTest {
namespace {

    // "first row,first column-last row,last column" of each dataChanged.
    std::vector<std::string> ranges(const QSignalSpy& spy)
    {
        // The first two arguments of dataChanged are the top left and bottom right cells, so a
        // change of the whole of row 3 reads "3,0-3,11". The roles are not compared.
        std::vector<std::string> found;
        for (const QList<QVariant>& call : spy) {
            const QModelIndex from = call.at(0).toModelIndex();
            const QModelIndex to = call.at(1).toModelIndex();
            found.push_back(std::to_string(from.row()) + "," + std::to_string(from.column()) + "-"
                + std::to_string(to.row()) + "," + std::to_string(to.column()));
        }
        return found;
    }

    // The models read and write the same mixing data that the label elements address directly. The
    // tests therefore check each model call against the stored text, not only against what the
    // model says of itself.
    class ChNamesModelTest : public ChNamesFixture {
    protected:
        // The label of input channel `channel` (the input model's row of the same number).
        struct InputLabel {
            explicit InputLabel(int32_t channel)
                : name("InputChannel/Label/Name", channel)
                , icon("InputChannel/Label/Icon", channel)
                , color("InputChannel/Label/Color", channel)
            {
            }
            // The arguments come in the order icon, name, colour, which is also the order of
            // values() and of the row record. The elements are written directly, past the model.
            void set(const char* iconText, const char* nameText, const char* colorText)
            {
                icon.write(QString::fromUtf8(iconText));
                name.write(QString::fromUtf8(nameText));
                color.write(QString::fromUtf8(colorText));
            }
            std::vector<std::string> values() const
            {
                return { icon.text().toStdString(), name.text().toStdString(), color.text().toStdString() };
            }
            MixingElement name;
            MixingElement icon;
            MixingElement color;
        };

        // Tells the facade of a change of one shipped element, as the GUI controller does.
        static void notify(const char* path, int32_t channel)
        {
            // The element only supplies its address here and its value stays as it is, so a
            // repaint seen afterwards comes from the notification alone. A failing ASSERT leaves
            // this helper but not the test that called it.
            const MixingElement element(path, channel);
            ASSERT_EQ(ZEPHRA::PeelParameterFacade::getInstance().notifyParameterChanged(
                          0, "Mixing", element.ids(), element.indexes(), element.depth()),
                0);
        }

        void SetUp() override
        {
            // The base fixture goes first so that its setup is done before either model is built.
            ChNamesFixture::SetUp();
            m_input = std::make_unique<ZephraEditorChNamesInputModel>();
            m_output = std::make_unique<ZephraEditorChNamesOutputModel>();
        }
        void TearDown() override
        {
            // The models go before the base fixture is torn down, the reverse of the order in
            // SetUp.
            m_input.reset();
            m_output.reset();
            ChNamesFixture::TearDown();
        }

        std::unique_ptr<ZephraEditorChNamesInputModel> m_input;
        std::unique_ptr<ZephraEditorChNamesOutputModel> m_output;
    };

    TEST_F(ChNamesModelTest, TheRowsFollowTheChannelCountsOfTheMixerType)
    {
        // The pairs stand in row order. The inputs add up to 16 + 2 + 4 = 22 rows and the outputs
        // to 6 + 2 + 2 + 2 + 2 = 14. Other tests here rely on these sums for their row numbers.
        const struct {
            const ZephraEditorChNamesModel& model;
            std::vector<std::pair<int32_t, int32_t>> kindsAndCounts;
        } table[] = {
            { *m_input, { { ZephraChInfo::kInput, 16 }, { ZephraChInfo::kStereoInput, 2 }, { ZephraChInfo::kFxReturn, 4 } } },
            { *m_output, { { ZephraChInfo::kMix, 6 }, { ZephraChInfo::kMatrix, 2 }, { ZephraChInfo::kStereo, 2 },
                            { ZephraChInfo::kFxBus, 2 }, { ZephraChInfo::kMonitor, 2 } } },
        };
        for (const auto& entry : table) {
            std::vector<std::pair<int32_t, int32_t>> found;
            for (int row = 0; row < entry.model.rowCount(); ++row) {
                const ZephraChInfo channel = entry.model.chInfo(entry.model.index(row, 0));
                // A change of kind opens a new group with count 0, and the channel number must
                // equal the count so far. Numbers thus restart for each kind: row 16 is stereo
                // input 0 and row 18 is FX return 0. A kind that came back later in the list would
                // open a second group and fail the comparison below.
                if (found.empty() || found.back().first != channel.getKind())
                    found.push_back({ channel.getKind(), 0 });
                EXPECT_EQ(channel.getNumber(), found.back().second) << row;
                ++found.back().second;
                EXPECT_EQ(entry.model.channelLabel(row), QString::fromStdString(channel.getName(5)));
            }
            EXPECT_EQ(found, entry.kindsAndCounts);
            EXPECT_EQ(entry.model.columnCount(), 12);
        }
        EXPECT_EQ(m_input->rowCount(), 22);
        EXPECT_EQ(m_output->rowCount(), 14);
        // An index outside the model gives an invalid channel, and row 22, the first past the end,
        // gives an empty label.
        EXPECT_FALSE(m_input->chInfo(QModelIndex()).isValid());
        EXPECT_TRUE(m_input->channelLabel(22).isEmpty());
    }

    // The limit counts UTF-16 units, not characters or bytes. The guitar sign takes two units:
    // after seven letters it would end at unit nine, so it is dropped whole and seven letters
    // stay. After six letters it ends exactly at eight and is kept, and only the X goes.
    TEST_F(ChNamesModelTest, NamesAreCutToEightUnitsWithoutSplittingAPair)
    {
        const struct {
            QString typed;
            QString stored;
        } table[] = {
            { QStringLiteral("ABCDEFGHIJ"), QStringLiteral("ABCDEFGH") },
            { QStringLiteral("あいうえおかきく"), QStringLiteral("あいうえおかきく") }, // 24 bytes of UTF-8
            { QStringLiteral("ABCDEFG\U0001F3B8X"), QStringLiteral("ABCDEFG") }, // the pair would be cut
            { QStringLiteral("ABCDEF\U0001F3B8X"), QStringLiteral("ABCDEF\U0001F3B8") },
            { QString(), QString() },
        };
        InputLabel label(4);
        for (const auto& row : table) {
            // Cutting counts as success, so setData returns true even where the stored name is
            // shorter than the typed one. Clearing the name with an empty text is accepted too.
            EXPECT_TRUE(m_input->setData(m_input->index(4, 2), row.typed));
            EXPECT_EQ(label.name.text(), row.stored) << row.typed.toStdString();
            EXPECT_EQ(m_input->data(m_input->index(4, 2), Qt::EditRole).toString(), row.stored);
        }
    }

    TEST_F(ChNamesModelTest, ATextTooLongForAValueIsRefusedAndLeavesTheLabel)
    {
        InputLabel label(1);
        label.set("Kick", "Kick In", "Red");
        // A name is cut to fit, but icon and colour texts are not: at 1100 characters they are
        // refused outright.
        const QString tooLong(1100, QLatin1Char('x'));
        EXPECT_FALSE(m_input->setData(m_input->index(1, 1), tooLong));
        EXPECT_EQ(m_input->setIcon(1, tooLong), kFailed);
        // The fields of a record are applied one by one. The icon is refused and makes the result
        // kFailed, yet the name after it is still written, which is why the last check finds
        // "Lead" and not "Kick In".
        EXPECT_EQ(m_input->pasteAll(1, QStringLiteral("icon:") + tooLong + QStringLiteral(",/name:Lead")), kFailed);
        EXPECT_EQ(m_input->pasteAll(1, QStringLiteral("color:") + tooLong), kFailed);
        EXPECT_EQ(label.values(), (std::vector<std::string> { "Kick", "Lead", "Red" }));
    }

    TEST_F(ChNamesModelTest, OneColourIsCheckedAndIsReplacedButNeverUnchecked)
    {
        InputLabel label(0);
        label.color.write(QStringLiteral("Red"));
        // Columns 3 to 11 are the colour cells, and their check state is read through
        // Qt::UserRole. The lambda collects every checked column, so two checked at once would
        // show up as well as none.
        const auto checkedColumns = [this] {
            std::vector<int> columns;
            for (int column = 3; column < 12; ++column) {
                if (m_input->data(m_input->index(0, column), Qt::UserRole).toInt() == Qt::Checked)
                    columns.push_back(column);
            }
            return columns;
        };
        // Red is the third colour, hence column 3 + 2 = 5. The checked cell shows a filled circle
        // in its own colour and the others an empty circle in grey, while column 0 gives the row's
        // colour code under Qt::UserRole.
        EXPECT_EQ(checkedColumns(), std::vector<int> { 5 });
        EXPECT_EQ(m_input->data(m_input->index(0, 5), Qt::DisplayRole).toString(), QStringLiteral("\u25CF"));
        EXPECT_EQ(m_input->data(m_input->index(0, 5), Qt::ForegroundRole).value<QColor>(), QColor("#e70000"));
        EXPECT_EQ(m_input->data(m_input->index(0, 6), Qt::DisplayRole).toString(), QStringLiteral("\u25CB"));
        EXPECT_EQ(m_input->data(m_input->index(0, 6), Qt::ForegroundRole).value<QColor>(), QColor("#e0e0e0"));
        EXPECT_EQ(m_input->data(m_input->index(0, 0), Qt::UserRole).toString(), QStringLiteral("#e70000"));

        // Unchecking the current colour would leave the row with no colour checked, so both ways
        // of asking are refused and the stored text stays "Red".
        EXPECT_FALSE(m_input->setData(m_input->index(0, 5), Qt::Unchecked, Qt::CheckStateRole));
        EXPECT_EQ(m_input->setColor(0, 2, 0), kFailed);
        EXPECT_EQ(label.color.text(), QStringLiteral("Red"));

        // Column 11 is OFF, which is stored as an empty text. An empty label therefore still has
        // one checked column and a colour code of its own.
        EXPECT_TRUE(m_input->setData(m_input->index(0, 11), Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(label.color.text(), QString());
        EXPECT_EQ(checkedColumns(), std::vector<int> { 11 });
        EXPECT_EQ(m_input->colorCodeOfRow(0), QStringLiteral("#4f4f4f"));

        // Checking another column replaces the colour whatever the value.
        EXPECT_TRUE(m_input->setData(m_input->index(0, 10), 0, Qt::CheckStateRole));
        EXPECT_EQ(label.color.text(), QStringLiteral("Green"));

        // Colour names are matched with their case. "red" is none of the known names, so no column
        // is checked and the code is empty, unlike the empty text, which means OFF.
        label.color.write(QStringLiteral("red"));
        EXPECT_TRUE(checkedColumns().empty());
        EXPECT_TRUE(m_input->colorCodeOfRow(0).isEmpty());
    }

    TEST_F(ChNamesModelTest, TheRecordCarriesIconNameAndColourAndPastesByItsRules)
    {
        InputLabel source(2);
        source.set("DynamicMic", "Vox", "Green");
        QByteArray record;
        ASSERT_EQ(m_input->makeClipboardRecord(2, record), 0);
        EXPECT_EQ(record, QByteArray("icon:DynamicMic,/name:Vox,/color:Green"));
        // Row 99 has no channel. The record is still overwritten, with all three keys and empty
        // values, so nothing of the previous row is left in the caller's buffer.
        m_input->makeClipboardRecord(99, record);
        EXPECT_EQ(record, QByteArray("icon:,/name:,/color:"));

        using Paste = int32_t (ZephraEditorChNamesModel::*)(int, const QString&);
        const Paste all = &ZephraEditorChNamesModel::pasteAll;
        // Each paste starts from Blank, Old, Blue, so a value still among these was not written.
        // Fields are split at ",/" and keys match by case. A field with no colon or with a second
        // one, such as "name:A:B", is skipped while its neighbours still apply. Of two fields with
        // the same key the last one wins.
        const struct {
            Paste paste;
            const char* text;
            std::vector<std::string> after; // icon, name, colour
        } table[] = {
            { all, "icon:DynamicMic,/name:Vox,/color:Green", { "DynamicMic", "Vox", "Green" } },
            { all, "name:Lead", { "Blank", "Lead", "Blue" } },
            { all, "icon:Kick,/name:A:B,/color:Red", { "Kick", "Old", "Red" } },
            { all, "icon:Kick,/name:Vo,/x,/color:Red", { "Kick", "Vo", "Red" } },
            { all, "name:One,/name:Two", { "Blank", "Two", "Blue" } },
            { all, "Name:Lead,/ICON:Kick", { "Blank", "Old", "Blue" } },
            { all, "", { "Blank", "Old", "Blue" } },
            { all, "name:ABCDEFGHIJ", { "Blank", "ABCDEFGH", "Blue" } },
            { all, "color:purple", { "Blank", "Old", "purple" } }, // written unchecked
            { &ZephraEditorChNamesModel::pasteNameOnly, "icon:Kick,/name:Lead,/color:Red", { "Blank", "Lead", "Blue" } },
            { &ZephraEditorChNamesModel::pasteNothing, "icon:Kick,/name:Lead,/color:Red", { "Blank", "Old", "Blue" } },
        };
        InputLabel target(3);
        for (const auto& row : table) {
            target.set("Blank", "Old", "Blue");
            // The spy is made after the label is reset, so it counts only what the paste itself
            // emits.
            QSignalSpy changed(m_input.get(), &QAbstractItemModel::dataChanged);
            EXPECT_EQ(((*m_input).*row.paste)(3, QString::fromUtf8(row.text)), 0) << row.text;
            EXPECT_EQ(target.values(), row.after) << row.text;
            // One signal covers the whole row whatever was written, and it comes even for an empty
            // text and for pasteNothing.
            EXPECT_EQ(ranges(changed), std::vector<std::string> { "3,0-3,11" }) << row.text;
        }
        // A row outside the model is not an error for a paste: the result is 0, but no signal is
        // emitted.
        QSignalSpy changed(m_input.get(), &QAbstractItemModel::dataChanged);
        EXPECT_EQ(m_input->pasteAll(-1, QStringLiteral("name:X")), 0);
        EXPECT_EQ(changed.count(), 0);
    }

    TEST_F(ChNamesModelTest, CopyRowTakesNameIconAndColour)
    {
        InputLabel source(5);
        InputLabel target(6);
        source.set("Piano", "Keys", "Yellow");
        target.set("Blank", "Old", "Blue");
        // The destination comes first and the source second, so this copies row 5 onto row 6.
        EXPECT_EQ(m_input->copyRow(m_input->index(6, 0), m_input->index(5, 0)), 0);
        EXPECT_EQ(target.values(), source.values());
        EXPECT_EQ(m_input->copyRow(m_input->index(6, 0), QModelIndex()), kFailed);
    }

    TEST_F(ChNamesModelTest, DefaultsComeFromTheConsoleTablesAndOtherwiseTheDefinition)
    {
        // Rows count on through the kinds: input row 17 is 16 + 1, the second stereo input, and
        // output row 9 is 6 + 2 + 1, the second stereo channel. Default names pad the number to
        // two places, so channel 4 becomes "ch 5" and channel 12 "ch13". Any colour column, here
        // 7, resets the one colour value.
        const struct {
            const ZephraEditorChNamesModel& model;
            int row;
            int column;
            const char* path;
            int32_t channel;
            const char* stored;
        } table[] = {
            { *m_input, 4, 2, "InputChannel/Label/Name", 4, "ch 5" },
            { *m_input, 12, 2, "InputChannel/Label/Name", 12, "ch13" },
            { *m_input, 17, 2, "StInChannel/Label/Name", 1, "Playback" },
            { *m_input, 16, 1, "StInChannel/Label/Icon", 0, "Media3" },
            { *m_input, 19, 2, "FxRtnChannel/Label/Name", 1, "FX1 RTN" },
            { *m_input, 0, 1, "InputChannel/Label/Icon", 0, "" },
            { *m_input, 0, 7, "InputChannel/Label/Color", 0, "" },
            { *m_output, 0, 2, "Mix/Label/Name", 0, "Mix 1" },
            { *m_output, 6, 2, "Matrix/Label/Name", 0, "Matrix 1" },
            { *m_output, 9, 2, "Stereo/Label/Name", 1, "Stereo" },
            { *m_output, 10, 2, "FxBus/Label/Name", 0, "FX1" },
        };
        for (const auto& row : table) {
            MixingElement element(row.path, row.channel);
            // A value that is no default is written first, so the check cannot pass merely because
            // the default was already there.
            element.write(QStringLiteral("Changed"));
            // The table holds const references, but the models behind them are not const objects,
            // so casting the const away is allowed.
            auto& model = const_cast<ZephraEditorChNamesModel&>(row.model);
            EXPECT_EQ(model.setDefault(model.index(row.row, row.column)), 0) << row.path;
            EXPECT_EQ(element.text(), QString::fromUtf8(row.stored)) << row.path << " " << row.channel;
        }
        // The channel column has nothing to reset and still reports success. Only an invalid index
        // fails.
        EXPECT_EQ(m_input->setDefault(m_input->index(0, 0)), 0);
        EXPECT_EQ(m_input->setDefault(QModelIndex()), kFailed);
    }

    TEST_F(ChNamesModelTest, AChangeFromElsewhereRepaintsOnlyItsColumns)
    {
        // Name and icon repaint one cell, and a colour repaints all nine colour cells because the
        // mark moves between them. FX return 3 is input row 18 + 3 = 21 and matrix 1 is output row
        // 6 + 1 = 7. The category is shown in no column, so neither model emits anything.
        const struct {
            const char* path;
            int32_t channel;
            std::vector<std::string> input;
            std::vector<std::string> output;
        } table[] = {
            { "InputChannel/Label/Name", 4, { "4,2-4,2" }, {} },
            { "InputChannel/Label/Icon", 4, { "4,1-4,1" }, {} },
            { "InputChannel/Label/Color", 4, { "4,3-4,11" }, {} },
            { "FxRtnChannel/Label/Name", 3, { "21,2-21,2" }, {} },
            { "Matrix/Label/Color", 1, {}, { "7,3-7,11" } },
            { "Mix/Label/Category", 0, {}, {} },
        };
        for (const auto& row : table) {
            QSignalSpy input(m_input.get(), &QAbstractItemModel::dataChanged);
            QSignalSpy output(m_output.get(), &QAbstractItemModel::dataChanged);
            notify(row.path, row.channel);
            EXPECT_EQ(ranges(input), row.input) << row.path;
            EXPECT_EQ(ranges(output), row.output) << row.path;
        }
    }

    TEST_F(ChNamesModelTest, MonitorRowsShowDashesAndTakeNoWrites)
    {
        // The first monitor row follows 6 mixes, 2 matrices, 2 stereo and 2 FX bus channels. The
        // check below stops the test if that sum no longer holds.
        const int monitor = 12;
        ASSERT_EQ(m_output->chInfo(m_output->index(monitor, 0)).getKind(), ZephraChInfo::kMonitor);
        QSignalSpy changed(m_output.get(), &QAbstractItemModel::dataChanged);
        for (int column = 1; column < 12; ++column) {
            const QModelIndex cell = m_output->index(monitor, column);
            EXPECT_EQ(m_output->data(cell).toString(), QStringLiteral("-"));
            EXPECT_EQ(m_output->data(cell, Qt::ForegroundRole).value<QColor>(), QColor("#e0e0e0"));
            EXPECT_EQ(m_output->flags(cell), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // The name column gets a text and the others get 2, the value of Qt::Checked, so each
            // refusal concerns the row and not a value of the wrong type.
            EXPECT_FALSE(m_output->setData(cell, column == 2 ? QVariant("Mon") : QVariant(2)));
        }
        EXPECT_EQ(m_output->setDefault(m_output->index(monitor, 2)) < 0, true);
        EXPECT_EQ(changed.count(), 0);
        // An ordinary mix row for contrast: its name can be edited and its colour cells can be
        // checked.
        EXPECT_EQ(m_output->flags(m_output->index(0, 2)), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        EXPECT_EQ(m_output->flags(m_output->index(0, 4)),
            Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    }

    TEST_F(ChNamesModelTest, AWriteTheUserLevelRefusesPassesTheRefusalOnAndKeepsTheCell)
    {
        InputLabel label(7);
        label.set("Kick", "Bass Dr", "Red");
        // The label is filled before this binding is made, so the setup does not depend on the
        // policy. The binding lasts until the end of the test body.
        MMSFuncTest::ScopedUserLevelBinding refusing(MMSFuncTest::ScopedUserLevelBinding::Policy::Refusing);
        // setName passes the refusal code on to its caller, whereas setData can only answer false.
        // Both leave the label as it was.
        EXPECT_EQ(m_input->setName(7, QStringLiteral("Snare")), kRefusedByUserLevel);
        EXPECT_EQ(refusing.deniedReports(), 1);
        EXPECT_FALSE(m_input->setData(m_input->index(7, 1), QStringLiteral("Snare")));
        EXPECT_EQ(label.values(), (std::vector<std::string> { "Kick", "Bass Dr", "Red" }));
    }

    TEST_F(ChNamesModelTest, TheHeaderNamesTheColumnsAndShowsTheColours)
    {
        // Section 3 is the first colour and section 10 the last. Colour sections have a background
        // and no text, OFF has both, and section 12, past the last column, gives invalid values
        // for each role.
        const struct {
            int section;
            QVariant display;
            QVariant background;
        } table[] = {
            { 0, QStringLiteral("CH"), QVariant() },
            { 1, QStringLiteral("Icon"), QVariant() },
            { 2, QStringLiteral("Name"), QVariant() },
            { 3, QVariant(), QBrush(QColor("#63188c")) },
            { 10, QVariant(), QBrush(QColor("#21aa73")) },
            { 11, QStringLiteral("OFF"), QColor("lightgray") },
            { 12, QVariant(), QVariant() },
        };
        for (const auto& row : table) {
            EXPECT_EQ(m_input->headerData(row.section, Qt::Horizontal), row.display) << row.section;
            EXPECT_EQ(m_input->headerData(row.section, Qt::Horizontal, Qt::BackgroundRole), row.background)
                << row.section;
        }
        EXPECT_EQ(m_input->headerData(11, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            static_cast<int>(Qt::AlignHCenter | Qt::AlignBottom));
        EXPECT_FALSE(m_input->headerData(0, Qt::Vertical).isValid());
        EXPECT_EQ(m_input->headerData(3, Qt::Horizontal, Qt::SizeHintRole).toSize().height(),
            ZephraEditorChNamesModel::headerHeight());
    }

} // namespace
} // namespace ChNamesTest
