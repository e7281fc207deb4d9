/*
 * Drives the monitoring list widget against the fixture's model collections and checks both ends:
 * the texts in the rows and the values that arrive in the Mixing collection. Rows come from add(),
 * from a synthesized drop, or from keys and list files. Answers to dialogs and file prompts are
 * queued in m_prompts before the action that asks for them. Where a test counts writes, it calls
 * takeChanges() first to discard earlier ones, so the next call reports just the step under test.
 */
#include "ExplorerTestSupport.h"

#include "MMSExplorer/DecideAddressDialog.h"
#include "MMSExplorer/ExplorerModelDataCollection.h"
#include "MMSExplorer/MonitoringParameterList.h"
#include "MMSExplorer/MonitoringParameterListItem.h"
#include "MMSExplorer/ParameterSlider.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace ExplorerTest {
namespace {

using UI::MonitoringParameterListItem;

class MonitoringListTest : public ExplorerFixture {
protected:
    // The base set-up comes first because the list is given the base's collections. The slider
    // must exist before the list, whose constructor takes its raw pointer.
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        m_slider = std::make_unique<UI::ParameterSlider>(Qt::Horizontal, nullptr);
        m_list = std::make_unique<UI::MonitoringParameterList>(nullptr, m_slider.get());
        m_list->addCollection(m_mixingCollection.get());
        m_list->addCollection(m_processingCollection.get());
    }

    // Runs in the reverse order of SetUp: the list was given raw pointers to the slider and the
    // collections, so it goes before them.
    void TearDown() override
    {
        m_list.reset();
        m_slider.reset();
        ExplorerFixture::TearDown();
    }

    // Relies on new rows being appended at the end. A failed add is reported without stopping,
    // since a fatal assertion needs a void function, and the caller then gets whichever row is
    // last.
    MonitoringParameterListItem* add(const char* address)
    {
        EXPECT_EQ(m_list->addItem("Mixing", address), 0) << address;
        return m_list->row(m_list->topLevelItemCount() - 1);
    }

    // Reads the rows from top to bottom, so a comparison with the result checks order and
    // duplicates too.
    QStringList addresses() const
    {
        QStringList texts;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            texts.append(m_list->topLevelItem(i)->text(MonitoringParameterListItem::Address));
        return texts;
    }

    // Imitates a drag of a model node. The level count travels as text, so a test can pass a count
    // that disagrees with the path.
    void drop(const QString& root, const QString& path, const QString& levels)
    {
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        // Three strings in this order form the payload; the reader has to take them out in the
        // same order.
        stream << root << path << levels;
        QMimeData data;
        data.setData(UI::MonitoringParameterList::kNodeMimeType, payload);
        // The application hands a drop to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // An item view receives drag and drop at its viewport, not at the widget itself. sendEvent
        // returns after the event is handled, so pointing at the local mime data is enough.
        QApplication::sendEvent(m_list->viewport(), &enter);
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_list->viewport(), &event);
    }

    // Declared before m_list so that, even without TearDown, member destruction would remove the
    // list first.
    std::unique_ptr<UI::ParameterSlider> m_slider;
    std::unique_ptr<UI::MonitoringParameterList> m_list;
};

TEST_F(MonitoringListTest, ARowShowsTheAddressValueLimitsKindAndType)
{
    // The value is written before the row exists, so the row has to read it when it is created and
    // cannot depend on a change notice.
    ASSERT_GE(m_mixing->writeElsewhere("Setting/Gain", { 0, 0 }, KVariant(uint16_t(4660))), 0);
    MonitoringParameterListItem* row = add("Setting:0/Gain:0");
    ASSERT_NE(row, nullptr);
    const QStringList expected { "/Mixing/Setting:0/Gain:0", "4660", "60000", "0", "0", "3", "Unsigned Short", "16" };
    // The position in the expected list is the column number. The first text also shows that the
    // row puts the collection name in front of the address passed to add().
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(row->text(column), expected.at(column)) << "column " << column;
    EXPECT_EQ(row->toolTip(MonitoringParameterListItem::Address), "/Mixing/Setting:0/Gain:0");
    EXPECT_EQ(m_list->currentItem(), row);
    EXPECT_EQ(add("Setting:0/Ratio:0")->text(MonitoringParameterListItem::Default), "1.5");
    // An unknown parameter and an unknown collection both fail without leaving a row, so the count
    // stays at the two good ones.
    EXPECT_EQ(m_list->addItem("Mixing", "Setting:0/Nothing:0"), kFailed);
    EXPECT_EQ(m_list->addItem("Unknown", "Setting:0/Gain:0"), kFailed);
    EXPECT_EQ(m_list->topLevelItemCount(), 2);
}

TEST_F(MonitoringListTest, ADroppedNodeAddsOneRowPerChosenAddress)
{
    QStringList levelNames;
    // The callback runs while drop() is handling the event, so the captured local is filled before
    // the check that follows.
    m_prompts.dialogs.push_back([&](QDialog* dialog) {
        auto* names = dialog->findChild<QHBoxLayout*>("m_nodelayout");
        levelNames.append(QString::number(names->count()));
        // chooseRanges() builds a handler; calling it here on the same dialog allows the layout to
        // be inspected before the answer is given.
        return chooseRanges({ { 0, 3 }, { 0, 1 }, { 0, 0 } })(dialog);
    });
    drop("Mixing", "InputChannel/ToMix/Level", "3");
    EXPECT_EQ(levelNames, QStringList { "3" });
    QStringList expected;
    // The ranges 0 to 3, 0 to 1 and 0 to 0 give 4 x 2 x 1 = 8 rows. The later index runs faster:
    // channel 0 mix 0, channel 0 mix 1, then channel 1 mix 0.
    for (int channel = 0; channel < 4; ++channel) {
        for (int mix = 0; mix < 2; ++mix)
            expected.append(QStringLiteral("/Mixing/InputChannel:%1/ToMix:%2/Level:0").arg(channel).arg(mix));
    }
    EXPECT_EQ(addresses(), expected);

    m_list->clear();
    m_prompts.dialogs.push_back(chooseRanges({}));
    drop("Mixing", "Setting/Trim", "2");
    EXPECT_EQ(addresses(), QStringList { "/Mixing/Setting:0/Trim:0" }) << "no array level: one row";
    m_prompts.dialogs.push_back(cancelDialog());
    drop("Mixing", "Setting/Trim", "2");
    EXPECT_EQ(m_list->topLevelItemCount(), 1) << "cancelled";
    drop("Mixing", "Setting/Trim", "3");
    EXPECT_EQ(m_list->topLevelItemCount(), 1) << "a level count that does not fit the path asks nothing";
}

// One text typed into one row. The address names the parameter for the list, while path and
// indexes name the same place for reading the model: "InputChannel:1/Fader:0/Level:0" is
// "InputChannel/Fader/Level" with { 1, 0, 0 }.
struct TypedRow {
    const char* address;
    const char* path;
    std::vector<uint32_t> indexes;
    bool hex;
    const char* typed;
    bool writes;
    // Compared only when writes is true; the refused rows carry a 0 that is not looked at.
    int32_t stored;
};

TEST_F(MonitoringListTest, TypedTextsAreReadByTheRowsTypeAndBadTextWritesNothing)
{
    // The order matters because all the rows work on one model. "300" leaves Pan at its limit of
    // 255, and the two refused Pan texts after it expect that value to be shown again. The Trim
    // rows show that the 0x prefix selects the base, not the display mode: "16" typed in hex
    // display still stores 16. "99999999999" does not fit in 32 bits and ends at 1000.
    const TypedRow rows[] = {
        { "Setting:0/Trim:0", "Setting/Trim", { 0, 0 }, true, "0x10", true, 16 },
        { "Setting:0/Trim:0", "Setting/Trim", { 0, 0 }, false, "-7", true, -7 },
        { "Setting:0/Trim:0", "Setting/Trim", { 0, 0 }, true, "16", true, 16 },
        { "Setting:0/Pan:0", "Setting/Pan", { 0, 0 }, false, "300", true, 255 },
        { "Setting:0/Pan:0", "Setting/Pan", { 0, 0 }, false, "abc", false, 0 },
        { "Setting:0/Pan:0", "Setting/Pan", { 0, 0 }, true, "", false, 0 },
        { "InputChannel:1/Fader:0/Level:0", "InputChannel/Fader/Level", { 1, 0, 0 }, false, "-20000", true, -20000 },
        { "Setting:0/Delay:0", "Setting/Delay", { 0, 0 }, false, "99999999999", true, 1000 },
    };
    for (const TypedRow& row : rows) {
        MonitoringParameterListItem* item = add(row.address);
        item->setHexDisplay(row.hex);
        // Discards whatever earlier rows wrote, so the next call holds only what commitText()
        // caused.
        m_mixing->takeChanges();
        const int32_t result = item->commitText(QString::fromLatin1(row.typed));
        const std::vector<std::string> changes = m_mixing->takeChanges();
        EXPECT_EQ(!changes.empty(), row.writes) << row.address << " " << row.typed;
        EXPECT_EQ(result < 0, !row.writes) << row.typed;
        if (row.writes)
            EXPECT_EQ(m_mixing->read(row.path, row.indexes).getInteger(), row.stored) << row.typed;
        else
            EXPECT_EQ(item->text(MonitoringParameterListItem::Current), row.hex ? "0xFF" : "255")
                << "the cell shows the current value again";
        // The flag is shared by all rows and outlives this one. Another test expects it to be off
        // at its start, so it must not stay on.
        item->setHexDisplay(false);
    }
    // A string row takes the text as it is, with no number parsing.
    MonitoringParameterListItem* name = add("InputChannel:2/Name:0");
    EXPECT_GE(name->commitText(QStringLiteral("Vox")), 0);
    EXPECT_STREQ(m_mixing->read("InputChannel/Name", { 2, 0 }).getString(), "Vox");
}

TEST_F(MonitoringListTest, TheHexFormFollowsTheTypeAndTheProgramWideFlag)
{
    // One value with its exact C++ type; the type decides how many hex digits are expected.
    struct HexRow {
        const char* address;
        const char* path;
        std::vector<uint32_t> indexes;
        KVariant value;
        const char* hex;
    };
    // Negative numbers appear as two's complement in the width of their type: -1 as int8_t is
    // 0xFF, -2 as int16_t is 0xFFFE, -1 as int32_t is 0xFFFFFFFF. A float has no hex form and
    // keeps its decimal text.
    const HexRow rows[] = {
        { "Setting:0/Trim:0", "Setting/Trim", { 0, 0 }, KVariant(int8_t(-1)), "0xFF" },
        { "Setting:0/Pan:0", "Setting/Pan", { 0, 0 }, KVariant(uint8_t(200)), "0xC8" },
        { "InputChannel:0/Fader:0/Level:0", "InputChannel/Fader/Level", { 0, 0, 0 }, KVariant(int16_t(-2)), "0xFFFE" },
        { "Setting:0/Gain:0", "Setting/Gain", { 0, 0 }, KVariant(uint16_t(4660)), "0x1234" },
        { "Setting:0/Delay:0", "Setting/Delay", { 0, 0 }, KVariant(int32_t(-1)), "0xFFFFFFFF" },
        { "Setting:0/Source:0", "Setting/Source", { 0, 0 }, KVariant(uint32_t(0xFFFFFFFFu)), "0xFFFFFFFF" },
        { "Setting:0/Ratio:0", "Setting/Ratio", { 0, 0 }, KVariant(2.5f), "2.5" },
    };
    m_list->toHex(true);
    EXPECT_FALSE(MonitoringParameterListItem::isHexDisplay()) << "an empty list keeps the flag";
    // Rows are added in table order, so list row i can be compared with rows[i] below. They are
    // created in decimal, which makes the later switch redraw existing rows.
    for (const HexRow& row : rows) {
        ASSERT_GE(m_mixing->writeElsewhere(row.path, row.indexes, row.value), 0) << row.address;
        add(row.address);
    }
    m_list->toHex(true);
    EXPECT_TRUE(MonitoringParameterListItem::isHexDisplay());
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        EXPECT_EQ(m_list->row(i)->text(MonitoringParameterListItem::Current), rows[i].hex) << rows[i].address;
    EXPECT_EQ(add("Setting:0/Pan:0")->text(MonitoringParameterListItem::Current), "0xC8") << "a later row follows";
    // Besides checking the way back to decimal, this leaves the shared flag off for the tests that
    // follow.
    m_list->toHex(false);
    EXPECT_EQ(m_list->row(0)->text(MonitoringParameterListItem::Current), "-1");
}

TEST_F(MonitoringListTest, EditingThroughTheEditorWritesTheTypedValue)
{
    MonitoringParameterListItem* row = add("Setting:0/Gain:0");
    m_list->show();
    // The key presses and the editor depend on focus, so the list is shown, made the active window
    // and focused before F2 is sent.
    QApplication::setActiveWindow(m_list.get());
    m_list->setFocus();
    QTest::keyClick(m_list.get(), Qt::Key_F2);
    QLineEdit* editor = nullptr;
    // Item views create their editors as children of the viewport, which is where the search
    // looks.
    ASSERT_TRUE(spinUntil([&] { return (editor = m_list->viewport()->findChild<QLineEdit*>()) != nullptr; }));
    // Selecting the old text makes the typed digits replace it; otherwise they would be added to
    // the value already there.
    editor->selectAll();
    QTest::keyClicks(editor, "1234");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return m_mixing->read("Setting/Gain", { 0, 0 }).getInteger() == 1234; }));
    EXPECT_FALSE(row->flags() & Qt::ItemIsEditable) << "cells are editable only while the editor opens";

    // Opens a second editor and leaves it open, so that the row is deleted while it is being
    // edited.
    QTest::keyClick(m_list.get(), Qt::Key_F2);
    ASSERT_TRUE(spinUntil([&] { return m_list->viewport()->findChild<QLineEdit*>() != nullptr; }));
    row->setSelected(true);
    // The row leaves the list here, so the row pointer must not be used after this key.
    QTest::keyClick(m_list.get(), Qt::Key_Delete);
    EXPECT_EQ(m_list->topLevelItemCount(), 0);
    m_list->currentDataEdited(); // the editor's late notice finds no row
}

TEST_F(MonitoringListTest, PlusAndMinusStepWithinTheLimits)
{
    // Starts one below the maximum of 1000: the plus key reaches it, and the next increment() has
    // no room left.
    ASSERT_GE(m_mixing->writeElsewhere("InputChannel/Fader/Level", { 0, 0, 0 }, KVariant(int16_t(999))), 0);
    MonitoringParameterListItem* level = add("InputChannel:0/Fader:0/Level:0");
    m_list->setFocus();
    QTest::keyClick(m_list.get(), Qt::Key_Plus);
    EXPECT_EQ(m_mixing->read("InputChannel/Fader/Level", { 0, 0, 0 }).getInteger(), 1000);
    m_mixing->takeChanges();
    // Having nothing to do counts as success: the result is 0 and no write is made.
    EXPECT_EQ(level->increment(), 0);
    EXPECT_TRUE(m_mixing->takeChanges().empty()) << "at the maximum";
    QTest::keyClick(m_list.get(), Qt::Key_Minus);
    EXPECT_EQ(m_mixing->read("InputChannel/Fader/Level", { 0, 0, 0 }).getInteger(), 999);

    MonitoringParameterListItem* pan = add("Setting:0/Pan:0");
    MonitoringParameterListItem* ratio = add("Setting:0/Ratio:0");
    MonitoringParameterListItem* name = add("InputChannel:0/Name:0");
    // Called after the three rows are added, so the empty result expected below covers only the
    // three steps.
    m_mixing->takeChanges();
    EXPECT_EQ(pan->decrement(), 0);
    EXPECT_EQ(ratio->increment(), 0);
    EXPECT_EQ(name->increment(), 0);
    EXPECT_TRUE(m_mixing->takeChanges().empty()) << "unsigned at its minimum, float and string rows";
    // The same row that refused to go below 0 still steps up to 1, so the refusal came from the
    // limit and not from the type.
    EXPECT_EQ(pan->increment(), 0);
    EXPECT_EQ(m_mixing->read("Setting/Pan", { 0, 0 }).getInteger(), 1);
}

TEST_F(MonitoringListTest, AChangeTurnsTheValueRedUntilResetColor)
{
    MonitoringParameterListItem* row = add("InputChannel:1/ToMix:3/Level:0");
    // Kept from before the change, because resetColor() has to bring back this very brush and not
    // merely some other colour.
    const QBrush plain = row->foreground(MonitoringParameterListItem::Current);
    ASSERT_GE(m_mixing->writeElsewhere("InputChannel/ToMix/Level", { 1, 3, 0 }, KVariant(int16_t(-300))), 0);
    // The change reaches the row through the event loop, so its text is polled; the colour is
    // checked only once the new text is there.
    ASSERT_TRUE(spinUntil([&] { return row->text(MonitoringParameterListItem::Current) == "-300"; }));
    EXPECT_EQ(row->foreground(MonitoringParameterListItem::Current).color(), QColor(Qt::red));
    EXPECT_EQ(row->toolTip(MonitoringParameterListItem::Current), "-300");
    m_list->resetColor();
    EXPECT_EQ(row->foreground(MonitoringParameterListItem::Current), plain);
}

// No row is selected by hand: the row just added is already the current one, and the pasted copy
// takes over that role.
TEST_F(MonitoringListTest, CopyAndPasteAddASecondRowOfTheSameAddress)
{
    add("InputChannel:3/Fader:0/Level:0");
    m_list->setFocus();
    QTest::keyClick(m_list.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(m_list.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(addresses(), QStringList({ "/Mixing/InputChannel:3/Fader:0/Level:0", "/Mixing/InputChannel:3/Fader:0/Level:0" }));
    EXPECT_EQ(m_list->currentItem(), m_list->topLevelItem(1));
}

TEST_F(MonitoringListTest, ReaddressingAsksFromTheRowsIndexes)
{
    add("InputChannel:2/ToMix:5/Level:0");
    std::vector<int> offered;
    m_prompts.dialogs.push_back([&](QDialog* dialog) {
        auto* from = dialog->findChild<QHBoxLayout*>("m_fromNumberlayout");
        // Collects the start values in layout order, one spin box per level, before the answer
        // changes them.
        for (int i = 0; i < from->count(); ++i)
            offered.push_back(qobject_cast<QSpinBox*>(from->itemAt(i)->widget())->value());
        // The ranges 2 to 2, 5 to 6 and 0 to 0 give two addresses. They are appended and the
        // original row stays, so three rows are expected, two of them with the same address.
        return chooseRanges({ { 2, 2 }, { 5, 6 }, { 0, 0 } })(dialog);
    });
    m_list->setFocus();
    QTest::keyClick(m_list.get(), Qt::Key_F1);
    EXPECT_EQ(offered, (std::vector<int> { 2, 5, 0 }));
    EXPECT_EQ(addresses(),
        (QStringList { "/Mixing/InputChannel:2/ToMix:5/Level:0", "/Mixing/InputChannel:2/ToMix:5/Level:0",
            "/Mixing/InputChannel:2/ToMix:6/Level:0" }));
}

TEST_F(MonitoringListTest, SortingOrdersTheRowsByAddress)
{
    // Added in neither ascending nor descending order, so both sorts have to move rows.
    add("Setting:0/Pan:0");
    add("InputChannel:1/Name:0");
    add("Setting:0/Gain:0");
    m_list->sortAscend();
    EXPECT_EQ(addresses(),
        (QStringList { "/Mixing/InputChannel:1/Name:0", "/Mixing/Setting:0/Gain:0", "/Mixing/Setting:0/Pan:0" }));
    m_list->sortDescend();
    EXPECT_EQ(addresses().first(), "/Mixing/Setting:0/Pan:0");
}

class ListFileTest : public MonitoringListTest {
protected:
    // The file is opened without text mode, so line ends reach the disk exactly as given. The
    // local QFile closes on return, before the list reads the path.
    QString write(const char* name, const QByteArray& content)
    {
        const QString path = m_folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Deletes the folder and the files in it when the test object is destroyed.
    QTemporaryDir m_folder;
};

TEST_F(ListFileTest, SavingWritesOneAddressPerLineWithLineFeeds)
{
    add("InputChannel:0/Fader:0/Level:0");
    add("InputChannel:0/Fader:0/On:0");
    const QString path = m_folder.filePath("watch.alf");
    m_prompts.fileNames.push_back(path);
    m_list->save();
    // Read without text mode, so a carriage return written by save() would show up in the
    // comparison.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("/Mixing/InputChannel:0/Fader:0/Level:0\n/Mixing/InputChannel:0/Fader:0/On:0\n"));
    EXPECT_EQ(m_prompts.asked, QStringList { "Save File ./ list file (*.alf)" });
    // A second save needs its own queued name, because the list asks again and does not reuse the
    // first path.
    m_prompts.fileNames.push_back(path);
    m_list->save();
    EXPECT_EQ(m_prompts.asked.size(), 2) << "a saved name is not remembered";
}

TEST_F(ListFileTest, OpeningAppendsTheRowsThatResolveAndRemembersACompleteFile)
{
    // The line is 8 + 1100 characters plus the line feed, far longer than the real addresses, and
    // must not disturb the lines after it.
    const QByteArray longLine = "/Mixing/" + QByteArray(1100, 'x') + "\n";
    // Of six lines three resolve. The unknown collection, the long line and InputChannel:9 are
    // skipped; the line ending in a carriage return and line feed and the last line without any
    // line end are both accepted.
    const QString path = write("mixed.alf",
        "/Mixing/InputChannel:0/Fader:0/Level:0\n/Unknown/A:0\n" + longLine
            + "/Mixing/InputChannel:9/Fader:0/Level:0\n/Processing/InputChannel:1/Fader:0/Level:0\r\n"
              "/Mixing/Setting:0/Pan:0");
    m_prompts.fileNames = { path, path };
    m_list->open();
    m_list->open();
    const QStringList once { "/Mixing/InputChannel:0/Fader:0/Level:0", "/Processing/InputChannel:1/Fader:0/Level:0",
        "/Mixing/Setting:0/Pan:0" };
    EXPECT_EQ(addresses(), once + once) << "bad lines are skipped; opening twice doubles";
    EXPECT_EQ(m_list->listFileName(), path);

    // The Gain row before the "///" line is still added; only the remembering of the file name is
    // lost.
    const QString stopping = write("stop.alf", "/Mixing/Setting:0/Gain:0\n///");
    m_prompts.fileNames.push_back(stopping);
    m_list->open();
    EXPECT_EQ(addresses().last(), "/Mixing/Setting:0/Gain:0");
    EXPECT_EQ(m_list->listFileName(), path) << "a last line of only \"/\" ends reading without the name";

    // A file without lines counts as read completely, so its name is remembered although no row is
    // added.
    const QString empty = write("empty.alf", "");
    m_prompts.fileNames.push_back(empty);
    m_list->open();
    EXPECT_EQ(m_list->listFileName(), empty);
    m_prompts.fileNames.push_back(QString());
    m_list->open();
    EXPECT_EQ(m_list->listFileName(), empty) << "nothing chosen";
}

} // namespace
} // namespace ExplorerTest
