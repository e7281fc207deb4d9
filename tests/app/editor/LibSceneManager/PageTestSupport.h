/*
 * Assembles a working two-pane page in code, so that tests can drive the page base through its own
 * handlers. Folder rows pass from PlainFileModel through a sort and filter proxy to the PC view,
 * while selection changes and mark edits come back to the page as signals. TestPage's constructor
 * builds the widgets first, then models and connections, and calls initWidgets last. spinUntil
 * keeps events running while a test waits, and RecordedMessages holds the message hook for as long
 * as it lives.
 */
#pragma once

// A manager page over a scratch PC folder as the library and scene pages make one, with a console
// pane of plain rows, and the manager's message boxes answered from a list.
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>

#include <functional>

namespace PageTest {

using ZEPHRA::ZephraEditorFileManagerAbstractPage;

// Checks the condition before the clock, so one that is already true succeeds without handling any
// event, and one that comes true during the last pass still counts even if that pass overran
// maxMs.
inline bool spinUntil(const std::function<bool()>& condition, int maxMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > maxMs)
            return false;
        // Without this call queued events would not be delivered and a condition that depends on
        // them could never change. The 10 ms cap brings control back to the two checks even when
        // events keep arriving.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The PC pane's rows with the cells every folder model shows alike: mark and name.
class PlainFileModel : public ZEPHRA::ZephraEditorAbstractFileModel {
public:
    explicit PlainFileModel(QObject* parent)
        : ZephraEditorAbstractFileModel(parent)
    {
        m_nameFilters = QStringList { "*.tz8s", "*.tz8p", "*.tz8f" };
        m_columnTitles = QStringList { QString(), "FileName" };
        m_dragColumn = 1;
    }
    bool loadEntries(bool topLevel) override
    {
        // The extra rows are appended after the rebuild, so they follow the folder's own rows and
        // are added again on each load. A change to extraEntries shows only after the next load.
        rebuildRows(topLevel, [](const QFileInfo&) { return 0; });
        for (const QFileInfo& extra : extraEntries)
            m_entries.push_back({ false, extra, 0 });
        return true;
    }

    // Rows listed besides the folder's own (a drive, say).
    QList<QFileInfo> extraEntries;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index, a row without an entry and a role that commonData does not answer all
        // give an empty QVariant.
        const FileEntry* entry = index.isValid() ? entryAt(index.row()) : nullptr;
        QVariant value;
        return entry != nullptr && commonData(*entry, index.column(), role, value) ? value : QVariant();
    }
    bool setData(const QModelIndex& index, const QVariant& value, int) override
    {
        bool handled = false;
        // The suffixes are bare here, "tz8s" where the name filters have "*.tz8s". A new file type
        // needs an entry in both lists.
        return setCommonData(index, value, { "tz8s", "tz8p", "tz8f" }, handled);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override { return commonFlags(index); }
};

// A page as the library and scene pages make one, with a console pane of plain rows whose
// enabling checks the test sets.
class TestPage : public ZephraEditorFileManagerAbstractPage {
public:
    explicit TestPage(QWidget* window)
        : ZephraEditorFileManagerAbstractPage(window)
    {
        // The layouts hand the widgets to the window, not to the page, so they remain when the
        // page is destroyed first.
        auto* layout = new QHBoxLayout(window);
        auto* pcSide = new QWidget;
        auto* pcLayout = new QVBoxLayout(pcSide);
        Widgets widgets;
        for (QAction** action : { &widgets.newFolder, &widgets.copy, &widgets.cut, &widgets.paste, &widgets.selectAll,
                 &widgets.extractProjectFile, &widgets.deleteItems })
            *action = new QAction(window);
        widgets.upButton = new QPushButton("up");
        widgets.backButton = new QPushButton("back");
        widgets.forwardButton = new QPushButton("forward");
        widgets.pcFindBox = new QLineEdit;
        widgets.pathBox = new QLineEdit;
        auto* pcView = new ZEPHRA::ZephraEditorTableView;
        pcView->setObjectName("FileTableView");
        widgets.pcView = pcView;
        for (QWidget* widget : std::initializer_list<QWidget*> { widgets.backButton, widgets.forwardButton,
                 widgets.upButton, widgets.pathBox, widgets.pcFindBox, pcView })
            pcLayout->addWidget(widget);
        auto* mixerSide = new QWidget;
        auto* mixerLayout = new QVBoxLayout(mixerSide);
        widgets.mixerFindBox = new QLineEdit;
        widgets.bankAButton = new QPushButton("A");
        widgets.bankBButton = new QPushButton("B");
        // A button that is not checkable ignores setChecked, so the bank buttons could not show
        // which bank is chosen.
        widgets.bankAButton->setCheckable(true);
        widgets.bankBButton->setCheckable(true);
        auto* mixerView = new ZEPHRA::ZephraEditorTableViewMixer;
        widgets.mixerView = mixerView;
        for (QWidget* widget : std::initializer_list<QWidget*> { widgets.bankAButton, widgets.bankBButton,
                 widgets.mixerFindBox, mixerView })
            mixerLayout->addWidget(widget);
        widgets.splitter = new QSplitter;
        widgets.splitter->addWidget(pcSide);
        widgets.splitter->addWidget(mixerSide);
        layout->addWidget(widgets.splitter);
        m_widgets = widgets;

        pcModel = new PlainFileModel(this);
        auto* model = pcModel;
        m_pcProxy = new ZEPHRA::ZephraEditorSortFilterModelPCFile(1, this);
        m_pcProxy->setSourceModel(model);
        m_pcProxy->setFilterColumns({ 1 });
        connect(model, &PlainFileModel::tableDataChanged, this, &TestPage::onDataChangedFileModel);
        connect(model, &PlainFileModel::changeMarking, this, &TestPage::onCheckEvent);
        for (const char* title : { "one", "two" })
            m_mixerModel.appendRow(new QStandardItem(title));
        m_mixerProxy.setSourceModel(&m_mixerModel);
        mixerView->setModel(&m_mixerProxy);
        pcView->setModel(m_pcProxy);
        pcView->sortByColumn(1, Qt::AscendingOrder);
        // setModel gives the view a new selection model, so this connection has to come after it.
        connect(pcView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TestPage::onSelectionChanged);
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. A failure is recorded and construction goes on.
        EXPECT_EQ(initWidgets(widgets), 0);
    }

    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        markSelectionChanges(m_pcView, selected, deselected);
    }
    bool canPasteItems(bool toMixer) override { return !toMixer; }
    bool canCopyMixerItems(const QModelIndexList& rows) override { return !rows.isEmpty(); }
    // With the console's two rows, selecting one allows copy and cut, selecting both allows copy
    // only, and selecting none allows neither.
    bool canCutMixerItems(const QModelIndexList& rows) override { return rows.size() == 1; }
    bool canPasteMixerItems(const QModelIndexList&) override { return mixerPasteAllowed; }
    int32_t openFolder(const QString& path) { return openInitialFolder(path); }
    // What the pane does once its model lists the drives.
    void showTopLevel() { onFolderChanged(QString()); }
    // The pane shows the folder as if the user had typed it.
    void onFolderChangedTo(const QString& folder)
    {
        // setText does not emit returnPressed, so the handler is called directly. The check
        // compares strings, so the folder must be spelled the way the history keeps it.
        m_widgets.pathBox->setText(folder);
        onPressReturnLineEditPath();
        EXPECT_EQ(history().current(), folder);
    }

    PlainFileModel* pcModel = nullptr;

    Widgets m_widgets;
    QStandardItemModel m_mixerModel;
    QSortFilterProxyModel m_mixerProxy;
    bool mixerPasteAllowed = false;
};

// The message boxes the page shows, answered from a list.
class RecordedMessages {
public:
    // The hook captures this object, so it must not be copied or moved, and nested recorders must
    // end in reverse order for the right function to be restored.
    RecordedMessages()
    {
        m_previous = ZEPHRA::setManagerMessageFunction([this](const ZEPHRA::ManagerMessage& message) {
            texts.append(message.text);
            // Answers are used up from the front and No follows once they run out: with only Yes
            // listed, two messages get Yes and then No, and both texts are kept.
            return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
        });
    }
    ~RecordedMessages() { ZEPHRA::setManagerMessageFunction(m_previous); }

    QStringList texts;
    QList<QMessageBox::StandardButton> answers;

private:
    ZEPHRA::ManagerMessageFunction m_previous;
};

} // namespace PageTest
