#pragma once

class QAction;
class QGridLayout;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace ZEPHRA {

class ZephraEditorSplitter;

// The widgets of one tab: the PC pane with its navigation on the left of the splitter, the
// console pane with its bank buttons on the right. The page adds the find boxes and tables.
struct ZephraEditorManagerTabDesign {
    QWidget* tab = nullptr;
    QGridLayout* tabLayout = nullptr;
    ZephraEditorSplitter* splitter = nullptr;
    QWidget* basePC = nullptr;
    QGridLayout* basePCLayout = nullptr;
    QGridLayout* gridLayoutPC = nullptr;
    QPushButton* buttonDirBack = nullptr;
    QPushButton* buttonDirForward = nullptr;
    QPushButton* buttonDirUp = nullptr;
    QLineEdit* lineEditPath = nullptr;
    QWidget* baseMixer = nullptr;
    QVBoxLayout* baseMixerLayout = nullptr;
    QWidget* mixerBackground = nullptr;
    QGridLayout* mixerBackgroundLayout = nullptr;
    QGridLayout* gridLayoutMixer = nullptr;
    QWidget* baseBank = nullptr;
    QPushButton* buttonBankA = nullptr;
    QPushButton* buttonBankB = nullptr;
};

// The form of the "Manage Library/Scene" window, built in code the way a designer form is:
// setupUi makes the widget tree, the actions and the tool bar; retranslateUi sets the texts in
// the form's translation context.
class ZephraEditorLibrarySceneManagerDesign {
public:
    static constexpr const char* kContext = "ZephraEditorLibrarySceneManagerDesign";

    void setupUi(QMainWindow* window);
    void retranslateUi(QMainWindow* window);

    QAction* actionCopy = nullptr;
    QAction* actionCut = nullptr;
    QAction* actionPaste = nullptr;
    QAction* actionSelect_All = nullptr;
    QAction* actionNewFolder = nullptr;
    QAction* actionDelete = nullptr;
    QAction* actionFind = nullptr;
    QAction* actionDirUp = nullptr;
    QAction* actionExtract_ProjectFile = nullptr;
    QAction* actionDirDown = nullptr;
    QWidget* centralwidget = nullptr;
    QGridLayout* gridLayout_13 = nullptr;
    QTabWidget* tabLibraryScene = nullptr;
    ZephraEditorManagerTabDesign library;
    ZephraEditorManagerTabDesign scene;
    QToolBar* toolBar = nullptr;

private:
    void createActions(QMainWindow* window);
    void createTabWidget();
    void createToolBar(QMainWindow* window);
};

} // namespace ZEPHRA
