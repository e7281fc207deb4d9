/*
 * Drives the complete explorer window over the two small roots: its commands, the parameter tree,
 * data files, drag payloads, the slider and the search window. Each test gets its own temporary
 * working directory, because the window finds and writes its data files in the current one. User
 * actions are imitated by calling slots, changing widgets or sending events, while answers to
 * dialogs are queued in the prompts beforehand. Values are then checked on both sides, in the
 * widgets and in the field, with takeChanges showing whether anything was written.
 */
#include "ExplorerTestSupport.h"

#include "MMSExplorer/MMSExplorer.h"
#include "MMSExplorer/ModelParameterList.h"
#include "MMSExplorer/MonitoringParameterList.h"
#include "MMSExplorer/MonitoringParameterListItem.h"
#include "MMSExplorer/ParameterSlider.h"
#include "MMSExplorer/SearchParameterWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest/QTest>

namespace ExplorerTest {
namespace {

// The window over Mixing and Processing, in a scratch working directory of its own.
class ExplorerWindowTest : public ExplorerFixture {
protected:
    // The directory is changed before the window is built and given its models, since the file
    // choices are filled from the current directory. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        m_window = std::make_unique<UI::MMSExplorer>(&m_built);
        ASSERT_EQ(m_window->addModel(m_mixing->core()), 0);
        ASSERT_EQ(m_window->addModel(m_processing->core()), 0);
    }

    void TearDown() override
    {
        // The window goes before the base class destroys the cores it was given. The old directory
        // is restored before the temporary folder is removed with the members, so the process
        // never stays in a deleted directory.
        m_window.reset();
        QDir::setCurrent(m_previousFolder);
        ExplorerFixture::TearDown();
    }

    UI::ModelParameterList& tree() { return *m_window->modelTree(); }
    UI::MonitoringParameterList& list() { return *m_window->monitoringList(); }

    // Follows the names down from the top level, comparing the first column and taking the first
    // match on each level. Null means that a name was not found, or that the list was empty.
    QTreeWidgetItem* node(const QStringList& names)
    {
        QTreeWidgetItem* item = nullptr;
        for (const QString& name : names) {
            QTreeWidgetItem* found = nullptr;
            const int count = item != nullptr ? item->childCount() : tree().topLevelItemCount();
            for (int i = 0; i < count && found == nullptr; ++i) {
                QTreeWidgetItem* child = item != nullptr ? item->child(i) : tree().topLevelItem(i);
                if (child->text(0) == name)
                    found = child;
            }
            if (found == nullptr)
                return nullptr;
            item = found;
        }
        return item;
    }

    QComboBox* choice(const char* root) { return tree().fileChoice(node({ root })); }

    // A separator counts as an item and has an empty text. The list "", "new...", "" is therefore
    // the empty choice, the new-file choice and a separator, not two empty choices.
    QStringList choices(const char* root)
    {
        QStringList texts;
        for (int i = 0; i < choice(root)->count(); ++i)
            texts.append(choice(root)->itemText(i));
        return texts;
    }

    // Leaves an empty file behind, which is enough for tests that look only at file names. The
    // file is closed when the local object goes.
    void touch(const char* name)
    {
        QFile file(QDir::current().filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Chooses a file on a root as the user does: the root row becomes current first.
    void chooseFile(const char* root, int index)
    {
        tree().setCurrentItem(node({ root }));
        // A combo box reports only a change of index, so choosing the index it already has does
        // nothing. To repeat a choice, a test must select another one first.
        choice(root)->setCurrentIndex(index);
    }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    // The constructor writes its result here. The preset 7 is neither the success nor the failure
    // code, so a constructor that left it alone would be noticed.
    int32_t m_built = 7;
    std::unique_ptr<UI::MMSExplorer> m_window;
};

TEST_F(ExplorerWindowTest, TheWindowHasItsFormsCommandsAndAnInertSnapshotControl)
{
    EXPECT_EQ(m_built, 0);
    EXPECT_EQ(m_window->windowTitle(), "MMS Explorer");
    EXPECT_EQ(m_window->size(), QSize(838, 653));
    const std::pair<const char*, const char*> shortcuts[] = { { "action_monitoring_open", "Ctrl+O" },
        { "action_monitoring_save", "Ctrl+S" }, { "action_monitoring_save_as", "Ctrl+Shift+S" },
        { "action_search_open", "Ctrl+F" } };
    for (const auto& row : shortcuts)
        EXPECT_EQ(m_window->findChild<QAction*>(row.first)->shortcut(), QKeySequence(row.second)) << row.first;
    for (const char* name : { "action_snapshot_store", "action_snapshot_recall", "action_snapshot" })
        EXPECT_FALSE(m_window->findChild<QAction*>(name)->isEnabled()) << name;
    EXPECT_FALSE(m_window->findChild<QMenu*>("menu_mode")->isEnabled());
    EXPECT_EQ(m_window->snapshotLabel()->text(), QString(18, QLatin1Char('-')));
    // An angle delta of -120 is one wheel notch downwards. It is sent straight to the label, so
    // the window does not have to be shown.
    QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_window->snapshotLabel(), &wheel);
    EXPECT_EQ(m_window->snapshotLabel()->text(), QString(18, QLatin1Char('-'))) << "no store: the steps do nothing";
    // The last action in the toolbar must be the one that carries the slider, which fixes its
    // place at the end.
    EXPECT_EQ(m_window->findChild<QToolBar*>("toolBar")->widgetForAction(
                  m_window->findChild<QToolBar*>("toolBar")->actions().last()),
        m_window->slider());
}

TEST_F(ExplorerWindowTest, TheTreeShowsEveryRootWithItsNodesAndAFileChoice)
{
    EXPECT_EQ(tree().headerItem()->text(0), "Parameter");
    EXPECT_EQ(tree().headerItem()->text(1), "Filename");
    ASSERT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(tree().topLevelItem(0)->text(0), "Mixing");
    EXPECT_EQ(tree().topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_NE(node({ "Mixing", "InputChannel", "ToMix", "Level" }), nullptr);
    EXPECT_EQ(node({ "Mixing", "Setting" })->childCount(), 6);
    EXPECT_EQ(choices("Mixing"), (QStringList { "", "new...", "" })) << "no data files: empty, new and a separator";
    EXPECT_EQ(m_window->addModel(m_mixing->core()), 0);
    EXPECT_EQ(tree().topLevelItemCount(), 2) << "a root registered again is not added twice";
    EXPECT_EQ(m_window->addModel(nullptr), kFailed);
}

TEST_F(ExplorerWindowTest, DataFilesOfTheWorkingDirectoryAreOfferedOnTheirRootOnly)
{
    // The window from SetUp was filled while the folder was empty, so it is replaced after the
    // files exist.
    m_window.reset();
    touch("Mixing - b.kmp");
    touch("Mixing - a.kmp");
    touch("Processing - a.kmp");
    touch("Mixing - c.txt");
    m_window = std::make_unique<UI::MMSExplorer>();
    m_window->addModel(m_mixing->core());
    m_window->addModel(m_processing->core());
    // The root prefix and the extension are cut off, so "Mixing - b.kmp" is offered as "b". The
    // names come out sorted although b was created first, and the .txt file is left out.
    EXPECT_EQ(choices("Mixing"), (QStringList { "", "new...", "", "a", "b" }));
    EXPECT_EQ(choices("Processing"), (QStringList { "", "new...", "", "a" }));
}

TEST_F(ExplorerWindowTest, ANewNameWritesItsDataFileAtOnceAndBadNamesAreRefused)
{
    // Used in order by the three choices of "new...": an accepted name for Mixing, then a cancel
    // and a name with a path in it for Processing.
    m_prompts.textAnswers = { { true, "snap1" }, { false, "" }, { true, "../escape" } };
    chooseFile("Mixing", UI::ModelParameterList::kFileChoiceNew);
    EXPECT_EQ(m_prompts.asked.first(), "New file name " + QDir::currentPath() + "/Mixing - ");
    EXPECT_TRUE(QFile::exists("Mixing - snap1.kmp"));
    EXPECT_GT(QFile("Mixing - snap1.kmp").size(), 88);
    EXPECT_EQ(choice("Mixing")->currentText(), "snap1");
    EXPECT_EQ(node({ "Mixing" })->text(1), "snap1");

    chooseFile("Processing", UI::ModelParameterList::kFileChoiceNew);
    EXPECT_EQ(choice("Processing")->currentIndex(), UI::ModelParameterList::kFileChoiceNew) << "cancelled";
    // After the cancel the box still stands on "new...", so it has to move away before the same
    // entry can ask again.
    chooseFile("Processing", 0);
    chooseFile("Processing", UI::ModelParameterList::kFileChoiceNew);
    EXPECT_EQ(choice("Processing")->currentIndex(), UI::ModelParameterList::kFileChoiceNew) << "refused";
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList { "Mixing - snap1.kmp" });
    // The result has one entry per root in tree order, and a root without a usable file name gives
    // an empty string.
    EXPECT_EQ(tree().storeDataFiles(), (QStringList { "Mixing - snap1.kmp", "" })) << "new... stores nothing";
}

TEST_F(ExplorerWindowTest, StoreAndLoadRoundTripTheCheckedRoots)
{
    m_prompts.textAnswers = { { true, "mix" } };
    chooseFile("Mixing", UI::ModelParameterList::kFileChoiceNew);
    // 321 is stored and then overwritten with 5, so reading 321 after the load proves that it came
    // from the file. Processing has no file chosen, and so neither message names it.
    ASSERT_GE(m_mixing->writeElsewhere("Setting/Gain", { 0, 0 }, KVariant(uint16_t(321))), 0);
    m_window->saveData();
    ASSERT_GE(m_mixing->writeElsewhere("Setting/Gain", { 0, 0 }, KVariant(uint16_t(5))), 0);
    m_window->loadData();
    EXPECT_EQ(m_mixing->read("Setting/Gain", { 0, 0 }).getInteger(), 321);
    EXPECT_EQ(m_prompts.informations,
        (QStringList { "Store data to files: Mixing - mix.kmp\n", "Load data from files: Mixing - mix.kmp\n" }));

    // With no root checked the chosen file no longer matters: saving reports that nothing was
    // written, although Mixing still has its file.
    node({ "Mixing" })->setCheckState(0, Qt::Unchecked);
    node({ "Processing" })->setCheckState(0, Qt::Unchecked);
    m_window->saveData();
    EXPECT_EQ(m_prompts.informations.last(), "Store data to files: No files were saved!");
}

TEST_F(ExplorerWindowTest, ATruncatedDataFileLoadsNothing)
{
    m_prompts.textAnswers = { { true, "cut" } };
    chooseFile("Mixing", UI::ModelParameterList::kFileChoiceNew);
    QFile file("Mixing - cut.kmp");
    // Half the file keeps its beginning intact, so a loader that applied values while still
    // reading could get some of them in before it met the end.
    ASSERT_TRUE(file.resize(file.size() / 2));
    ASSERT_GE(m_mixing->writeElsewhere("Setting/Gain", { 0, 0 }, KVariant(uint16_t(77))), 0);
    // Empties the record of changes after the test's own write. Anything found after the load
    // would then be a partial load, even one that left Gain at 77.
    m_mixing->takeChanges();
    m_window->loadData();
    EXPECT_EQ(m_prompts.informations.last(), "Load data from files: No files were loaded!");
    EXPECT_EQ(m_mixing->read("Setting/Gain", { 0, 0 }).getInteger(), 77);
    EXPECT_TRUE(m_mixing->takeChanges().empty());
}

TEST_F(ExplorerWindowTest, OnlyTheCurrentRootShowsItsChoice)
{
    // Widgets count as visible only when their window is shown, and the switch may need events to
    // run, hence the wait.
    m_window->show();
    tree().setCurrentItem(node({ "Processing" }));
    EXPECT_TRUE(spinUntil([&] { return choice("Processing")->isVisible() && !choice("Mixing")->isVisible(); }));
    EXPECT_FALSE(choice("Mixing")->isEnabled());
}

TEST_F(ExplorerWindowTest, TheTreeDragsAndAddsParametersButNotCollections)
{
    QTreeWidgetItem* level = node({ "Mixing", "InputChannel", "Fader", "Level" });
    // The caller owns the returned data, so the test puts it in a unique_ptr. A collection gives
    // null instead of empty data.
    std::unique_ptr<QMimeData> data(UI::MMSExplorer::nodeMimeData(level));
    ASSERT_NE(data, nullptr);
    QByteArray payload = data->data("vesta900/modelnode");
    QDataStream stream(&payload, QIODevice::ReadOnly);
    QString root, path, levels;
    // The strings must be read in the order they were written: root, path without the root, and
    // the number of levels as text. InputChannel/Fader/Level has three names, hence "3".
    stream >> root >> path >> levels;
    EXPECT_EQ(QStringList({ root, path, levels }), (QStringList { "Mixing", "InputChannel/Fader/Level", "3" }));
    EXPECT_EQ(UI::MMSExplorer::nodeMimeData(node({ "Mixing", "InputChannel" })), nullptr);
    // The press on the leaf starts one drag and the press on the collection none, so the count
    // stays at 1.
    m_window->modelListItemPressed(level, 0);
    m_window->modelListItemPressed(node({ "Mixing", "Setting" }), 0);
    EXPECT_EQ(m_prompts.drags, 1);

    // No dialog is queued yet, so a collection that asked for indexes would fail the test as an
    // unexpected dialog.
    EXPECT_EQ(m_window->modelitemDoubleClicked(node({ "Mixing", "Setting" }), 0), kFailed);
    // The ranges 1-2, 0-0 and 0-0 multiply to 2 x 1 x 1, which gives the two rows counted below.
    m_prompts.dialogs.push_back(chooseRanges({ { 1, 2 }, { 0, 0 }, { 0, 0 } }));
    EXPECT_EQ(m_window->modelitemDoubleClicked(level, 0), 0);
    EXPECT_EQ(list().topLevelItemCount(), 2);

    // Return works on the current tree item, here in the other root. Two rows are already listed,
    // so the new one is at index 2, and its address starts with its own root.
    tree().setCurrentItem(node({ "Processing", "InputChannel", "Fader", "Level" }));
    m_prompts.dialogs.push_back(chooseRanges({ { 1, 1 }, { 0, 0 }, { 0, 0 } }));
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    EXPECT_EQ(list().topLevelItem(2)->text(0), "/Processing/InputChannel:1/Fader:0/Level:0") << "Return adds the current leaf";
}

class SliderTest : public ExplorerWindowTest {
protected:
    // Relies on addItem appending the row, and returns the last one. The tests also rely on the
    // new row becoming current, which is what binds the slider.
    UI::MonitoringParameterListItem* watch(const char* address)
    {
        EXPECT_EQ(list().addItem("Mixing", address), 0) << address;
        return list().row(list().topLevelItemCount() - 1);
    }
};

TEST_F(SliderTest, BindingAndRefreshingNeverWriteAndAUserMoveWritesTheSignedValue)
{
    // A negative value is used so that a mix-up of signed and unsigned would show: -700 read as an
    // unsigned 16-bit number would be 64836.
    ASSERT_GE(m_mixing->writeElsewhere("InputChannel/Fader/Level", { 2, 0, 0 }, KVariant(int16_t(-700))), 0);
    m_mixing->takeChanges();
    watch("InputChannel:2/Fader:0/Level:0");
    UI::ParameterSlider* slider = m_window->slider();
    ASSERT_NE(slider->modelData(), nullptr) << "the current integer row binds the slider";
    EXPECT_EQ(slider->minimum(), -32768);
    EXPECT_EQ(slider->maximum(), 1000);
    EXPECT_EQ(slider->value(), -700);
    EXPECT_TRUE(slider->isEnabled());
    m_window->refresh();
    ASSERT_GE(m_mixing->writeElsewhere("InputChannel/Fader/Level", { 2, 0, 0 }, KVariant(int16_t(-10))), 0);
    // Discards the change the test has just made itself, so that whatever turns up later must come
    // from the slider reacting to the notice.
    m_mixing->takeChanges();
    ASSERT_TRUE(spinUntil([&] { return slider->value() == -10; })) << "a change notice moves it";
    // Lets about two drain ticks pass after the slider has moved, so that a delayed write back
    // would have time to appear.
    spin(60);
    EXPECT_TRUE(m_mixing->takeChanges().empty()) << "binding, refreshing and notices write nothing";

    // triggerAction moves the slider the way a user's step does and emits actionTriggered, which a
    // plain setValue does not. One step down from -10 gives -11, and the field must hold it.
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(m_mixing->read("InputChannel/Fader/Level", { 2, 0, 0 }).getInteger(), -11);
}

TEST_F(SliderTest, RowsThatDoNotFitTheSliderUnbindIt)
{
    // A row that fits comes first, so that the null found later shows a binding being released and
    // not one that was never made.
    watch("Setting:0/Gain:0");
    ASSERT_NE(m_window->slider()->modelData(), nullptr);
    UI::MonitoringParameterListItem* source = watch("Setting:0/Source:0");
    // The slider works with int, whose highest value is 2147483647, so this maximum cannot be set
    // as its range. The list still shows it in full as an unsigned number.
    EXPECT_EQ(source->text(UI::MonitoringParameterListItem::Max), "4294967295");
    EXPECT_EQ(m_window->slider()->modelData(), nullptr) << "an unsigned maximum of 0xFFFFFFFF";
    EXPECT_FALSE(m_window->slider()->isEnabled());
    // Binds the slider again before the float row is added; otherwise it would still be unbound
    // from Source and the next check would prove nothing.
    watch("Setting:0/Gain:0");
    watch("Setting:0/Ratio:0");
    EXPECT_EQ(m_window->slider()->modelData(), nullptr) << "a float row";
    // Pan fits the slider on its own, so it is the second selected row that unbinds it. The press
    // is reported by hand because no mouse event takes part.
    watch("Setting:0/Pan:0");
    list().topLevelItem(0)->setSelected(true);
    list().pressed(list().topLevelItem(0), 0);
    EXPECT_EQ(m_window->slider()->modelData(), nullptr) << "two selected rows";
}

class SearchTest : public ExplorerWindowTest {
protected:
    // Uses a fresh window for each search and never shows it. The tree must be set before the
    // button signal is emitted, because the search runs over its nodes; the results are read from
    // the list straight afterwards.
    QStringList search(const QString& keyword, bool caseSensitive)
    {
        UI::SearchParameterWindow window;
        window.setModelTree(&tree());
        window.setMonitoringList(&list());
        window.findChild<QLineEdit*>("TextBar")->setText(keyword);
        window.findChild<QCheckBox*>("CaseSensitivity")->setChecked(caseSensitive);
        emit window.findChild<QPushButton*>("SearchButton")->pressed();
        QStringList results;
        auto* view = window.findChild<QListWidget*>("ResultView");
        for (int i = 0; i < view->count(); ++i)
            results.append(view->item(i)->text());
        return results;
    }
};

TEST_F(SearchTest, KeywordsFindNodesInTreeOrder)
{
    const QStringList all = search(QString(), false);
    // An empty keyword matches everything: 2 roots, 14 nodes below Mixing and 3 below Processing,
    // 19 in all.
    EXPECT_EQ(all.size(), 2 + 14 + 3) << "every node of both roots";
    EXPECT_EQ(all.first(), "[COL] /Mixing");
    EXPECT_TRUE(all.contains("[PRM] /Mixing/InputChannel/Fader/Level"));
    // The keyword is compared with the node's own name, not its whole path; otherwise Fader's
    // children would be listed too. Mixing comes first because the results follow the tree.
    EXPECT_EQ(search("fader", false),
        (QStringList { "[COL] /Mixing/InputChannel/Fader", "[COL] /Processing/InputChannel/Fader" }));
    EXPECT_TRUE(search("fader", true).isEmpty());
}

TEST_F(SearchTest, DoubleClickingAParameterAsksForItsIndexesAndCollectionsAddNothing)
{
    // This answer plays the user inside the search window and opens a second dialog from there.
    // searchParameter calls runDialog, which runs this function, and the double click below calls
    // runDialog again.
    m_prompts.dialogs.push_back([this](QDialog* dialog) {
        UI::SearchParameterWindow* search = qobject_cast<UI::SearchParameterWindow*>(dialog);
        EXPECT_NE(search, nullptr);
        search->findChild<QLineEdit*>("TextBar")->setText("Level");
        search->searchButtonPressed();
        auto* view = search->findChild<QListWidget*>("ResultView");
        QStringList texts;
        for (int i = 0; i < view->count(); ++i)
            texts.append(view->item(i)->text());
        EXPECT_EQ(texts.size(), 3);
        QListWidgetItem collection("[COL] /Mixing/InputChannel");
        // Done while the dialog queue is empty, so a collection that asked for indexes would be
        // reported as an unexpected dialog.
        search->itemDoubleClicked(&collection);
        // Queued from inside the running answer. That one has already left the queue, so this
        // entry is the next to be taken.
        m_prompts.dialogs.push_back([](QDialog* range) {
            // The dialog has one name label per level, three for InputChannel/Fader/Level, which
            // shows that the search window passed on the whole path.
            EXPECT_EQ(range->findChild<QHBoxLayout*>("m_nodelayout")->count(), 3);
            return chooseRanges({ { 0, 1 }, { 0, 0 }, { 0, 0 } })(range);
        });
        // "Level" is found three times, so the row is picked by its full text and not by position.
        search->itemDoubleClicked(view->item(texts.indexOf("[PRM] /Mixing/InputChannel/Fader/Level")));
        // Closing the search window as rejected does not undo anything: the rows were added during
        // the double click, one for each InputChannel index from 0 to 1.
        return int(QDialog::Rejected);
    });
    m_window->searchParameter();
    EXPECT_EQ(list().topLevelItemCount(), 2);
    EXPECT_EQ(list().topLevelItem(1)->text(0), "/Mixing/InputChannel:1/Fader:0/Level:0");
}

} // namespace
} // namespace ExplorerTest
