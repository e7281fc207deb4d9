/*
 * Lets a test drive the manager window as a user would, without a modal box ever stopping it.
 * SetUp() points both panes at the scratch folder, empties the clipboard and puts its own message
 * function in place, all before window() first makes the window. A test then calls show(), picks a
 * view with pcView() or mixerView(), selects rows and reads m_messages for what was asked.
 * TearDown() undoes this in reverse.
 */
#pragma once

// The "Manage Library/Scene" window over scratch banks, its PC panes in a scratch folder, shown
// and active offscreen; its question and warning boxes answered by the test and recorded.
#include "BankTestSupport.h"
#include "ConsoleGUITestSupport.h"

#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerWnd.h"
#include "editor/ZephraEditorSetting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTabWidget>

#include <memory>

namespace BankTest {

class ManagerWindowTest : public BankTestBase {
protected:
    void SetUp() override
    {
        BankTestBase::SetUp();
        ZEPHRA::ZephraEditorSetting& settings = ZEPHRA::ZephraEditorSetting::getInstance();
        settings.libraryManagerFolder = m_pc.path();
        settings.sceneManagerFolder = m_pc.path();
        // The clipboard is shared by the whole process; entries left by an earlier test could
        // otherwise enable Paste here.
        ZEPHRA::FileManagerClipboard::instance().assign({}, false, ZEPHRA::FileManagerClipboard::kPCFiles, 0);
        // The function reads m_answer at each question, so a test may change the answer at any
        // time before the command.
        m_previousMessages = ZEPHRA::setManagerMessageFunction([this](const ZEPHRA::ManagerMessage& message) {
            m_messages.append(message.text);
            return m_answer;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the test's message function still stands. That function
        // holds this fixture's address, so it must be replaced before the fixture is gone.
        m_window.reset();
        ZEPHRA::setManagerMessageFunction(m_previousMessages);
        BankTestBase::TearDown();
    }

    static bool spinUntil(const std::function<bool()>& condition)
    {
        return ConsoleGUITest::TestConsoleGUI::spinUntil(condition);
    }

    // Made on first use, then shown and activated like the main window does.
    ZEPHRA::ZephraEditorLibrarySceneManagerWnd& window()
    {
        if (m_window == nullptr)
            m_window = std::make_unique<ZEPHRA::ZephraEditorLibrarySceneManagerWnd>();
        return *m_window;
    }
    void show()
    {
        window().show();
        QApplication::setActiveWindow(&window());
        EXPECT_TRUE(spinUntil([this] { return window().isActiveWindow(); }));
    }
    const ZEPHRA::ZephraEditorLibrarySceneManagerDesign& form() { return window().form(); }

    // For the PC pane the view named FileTableView, otherwise the first one found with another
    // name; null if there is none.
    static QAbstractItemView* viewNamed(QWidget* tab, bool pc)
    {
        for (QAbstractItemView* view : tab->findChildren<QAbstractItemView*>()) {
            if ((view->objectName() == QLatin1String("FileTableView")) == pc)
                return view;
        }
        return nullptr;
    }
    QAbstractItemView* pcView(bool library = true)
    {
        return viewNamed(library ? form().library.tab : form().scene.tab, true);
    }
    QAbstractItemView* mixerView(bool library = true)
    {
        return viewNamed(library ? form().library.tab : form().scene.tab, false);
    }
    // Gives the view the focus and selects exactly these rows.
    void selectRows(QAbstractItemView* view, const QList<int>& rows)
    {
        view->setFocus();
        ASSERT_TRUE(spinUntil([view] { return view->hasFocus(); }));
        // Select only adds to the selection, so rows chosen earlier would stay without this. An
        // empty list leaves nothing selected.
        view->selectionModel()->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(
                view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static QList<int> selectedRows(QAbstractItemView* view)
    {
        QList<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows(0))
            rows.append(index.row());
        // The selection model gives rows in the order of its ranges; sorted, rows picked as 2, 0
        // compare as 0, 2.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The row whose column shows the text; -1 for none.
    static int rowOf(QAbstractItemView* view, int column, const QString& text)
    {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            if (view->model()->index(row, column).data().toString() == text)
                return row;
        }
        return -1;
    }

    QStringList m_messages;
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
    ZEPHRA::ManagerMessageFunction m_previousMessages;
    std::unique_ptr<ZEPHRA::ZephraEditorLibrarySceneManagerWnd> m_window;
};

} // namespace BankTest
