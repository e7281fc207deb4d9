/*
 * Builds the widgets, layouts, actions and tool bar of the manager window in code. setupUi drives
 * it: actions first, then the two tabs, then the tool bar that shows the actions, and finally the
 * texts and the automatic slot connections. Both tabs come from the same buildTab, which fills a
 * ZephraEditorManagerTabDesign with a PC pane and a mixer pane in a splitter; a TabNames table
 * supplies what differs between them. Widgets and actions belong to their Qt parents, so the
 * stored pointers are valid only as long as the window lives.
 */
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerDesign.h"

#include "editor/LibSceneManager/ZephraEditorTableView.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace ZEPHRA {

namespace {

    const QString kImages = QStringLiteral(":/Editor/LibSceneManager/");

    // The object names of one tab's widgets and the pictures of its bank buttons.
    struct TabNames {
        const char* tab;
        const char* tabLayout;
        const char* splitter;
        // The splitter's cell in the tab's grid: 0, 0 for the library and 1, 1 for the scenes.
        int splitterRow;
        int splitterColumn;
        const char* basePC;
        const char* basePCLayout;
        const char* gridLayoutPC;
        const char* buttonDirBack;
        const char* buttonDirForward;
        const char* buttonDirUp;
        const char* lineEditPath;
        const char* baseMixer;
        const char* baseMixerLayout;
        const char* mixerBackground;
        const char* mixerBackgroundLayout;
        const char* gridLayoutMixer;
        const char* baseBank;
        const char* buttonBankA;
        const char* buttonBankB;
        // Only the start of a resource path; bankButtonStyle adds the ending for each button
        // state.
        const char* bankImageA;
        const char* bankImageB;
    };

    // The values are matched to the fields by position, so a new field in TabNames needs its value
    // at the same place in both tables. The object names are looked up as written here by
    // connectSlotsByName, so changing one can silently cut a slot off.
    const TabNames kLibraryNames { "tabLibrary", "gridLayout", "splitterLibrary", 0, 0, "baseLibraryPC",
        "gridLayout_6", "gridLayoutLibraryPC", "buttonDirBackLibrary", "buttonDirForwardLibrary",
        "buttonDirUpLibrary", "lineEditPathLibrary", "baseLIbraryMixer", "verticalLayout_2", "widget_2",
        "gridLayout_7", "gridLayoutLibraryMixer", "baseLibraryBank", "buttonLibraryA", "buttonLibraryB",
        ":/Service/Library/lib_bt_bankA", ":/Service/Library/lib_bt_bankB" };
    const TabNames kSceneNames { "tabScene", "gridLayout_3", "splitterScene", 1, 1, "baseScenePC", "gridLayout_5",
        "gridLayoutScenePC", "buttonDirBackScene", "buttonDirForwardScene", "buttonDirUpScene",
        "lineEditPathScene", "baseSceneMixer", "verticalLayout", "widget", "gridLayout_4", "gridLayoutSceneMixer",
        "baseSceneBank", "buttonSceneA", "buttonSceneB", ":/Service/Scene/scn_bt_bankA",
        ":/Service/Scene/scn_bt_bankB" };

    QString translated(const char* text)
    {
        // Texts are looked up under the form's fixed context. Without a matching translation Qt
        // returns the source text itself.
        return QCoreApplication::translate(ZephraEditorLibrarySceneManagerDesign::kContext, text);
    }

    // The first picture for the normal mode, the second for the disabled one, both states.
    QIcon twoModeIcon(const char* normal, const char* disabled)
    {
        QIcon icon;
        for (QIcon::State state : { QIcon::Off, QIcon::On }) {
            icon.addFile(kImages + QLatin1String(normal), QSize(), QIcon::Normal, state);
            icon.addFile(kImages + QLatin1String(disabled), QSize(), QIcon::Disabled, state);
        }
        return icon;
    }

    QAction* createAction(QMainWindow* window, const char* objectName)
    {
        // The window is the parent and deletes the action. The object name is what lets a slot
        // named on_name_triggered be connected automatically.
        auto* action = new QAction(window);
        action->setObjectName(QLatin1String(objectName));
        return action;
    }

    QPushButton* createNavigationButton(
        QWidget* parent, const char* objectName, const char* normal, const char* disabled, bool newline)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QLatin1String(objectName));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Equal minimum and maximum pin the button to 32 by 32, so the 24 by 24 icon has 4 pixels
        // on each side.
        button->setMinimumSize(32, 32);
        button->setMaximumSize(32, 32);
        button->setFocusPolicy(Qt::NoFocus);
        // Takes the border away except under the mouse, so the button looks flat until it is
        // pointed at.
        QString style = QStringLiteral("QPushButton:!hover    { border-style: none  }");
        // The line break alters only the style sheet's text, not the button's look.
        if (newline)
            style += QLatin1Char('\n');
        button->setStyleSheet(style);
        button->setIcon(twoModeIcon(normal, disabled));
        button->setIconSize(QSize(24, 24));
        return button;
    }

    QString bankButtonStyle(const char* image)
    {
        // One arg call fills all four places, since QString::arg replaces every occurrence of the
        // same marker. An image "x" therefore needs the pictures x_off, x_on, x_off_handled and
        // x_on_handled. The rule for pressed and checked together has more conditions than the
        // others and so wins while a checked button is held down.
        return QStringLiteral("QPushButton { \nbackground-image: url(%1_off); \nborder-style: none;\n}\n"
                              "QPushButton:checked {\nbackground-image: url(%1_on); \nborder-style: none;\n}\n"
                              "QPushButton:pressed {\n background-image: url(%1_off_handled); \n border-style: none;\t\n}\n\n"
                              "QPushButton:pressed:checked {\n background-image: url(%1_on_handled);\n border-style: none;\t\n}\n\n")
            .arg(QLatin1String(image));
    }

    QPushButton* createBankButton(QWidget* parent, const char* objectName, const char* image, int x)
    {
        auto* button = new QPushButton(parent);
        button->setObjectName(QLatin1String(objectName));
        // Placed by hand, as the parent has no layout: the two buttons sit at x 0 and 122, each
        // 122 wide.
        button->setGeometry(x, 0, 122, 45);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(bankButtonStyle(image));
        button->setCheckable(true);
        // Qt applies this among checkable buttons of one parent, so checking A releases B within a
        // tab, while the other tab's pair is unaffected.
        button->setAutoExclusive(true);
        // With a delay of 0 a held button starts repeating at once, so slots on its pressed,
        // released or clicked signals may run several times for one long press.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(0);
        return button;
    }

    // White texts on black for the active and inactive groups; black but for the bright text
    // and the tool-tip base when disabled.
    QPalette darkPalette()
    {
        const QColor white(255, 255, 255);
        const QColor black(0, 0, 0);
        const QColor toolTipBase(255, 255, 220);
        QPalette palette;
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            const bool disabled = group == QPalette::Disabled;
            for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
                palette.setColor(group, role, disabled ? black : white);
            palette.setColor(group, QPalette::BrightText, white);
            for (QPalette::ColorRole role : { QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Dark,
                     QPalette::Mid, QPalette::Base, QPalette::Window, QPalette::Shadow, QPalette::AlternateBase,
                     QPalette::ToolTipText })
                palette.setColor(group, role, black);
            palette.setColor(group, QPalette::ToolTipBase, toolTipBase);
        }
        return palette;
    }

    // Lays out the PC side as a grid: a spacer in row 0, the navigation buttons and the path field
    // in row 1, and a stretching spacer in row 2. The splitter must exist already, since it is the
    // parent of the pane.
    void buildPCPane(ZephraEditorManagerTabDesign& form, const TabNames& names)
    {
        form.basePC = new QWidget(form.splitter);
        form.basePC->setObjectName(QLatin1String(names.basePC));
        form.basePCLayout = new QGridLayout(form.basePC);
        form.basePCLayout->setObjectName(QLatin1String(names.basePCLayout));
        form.basePCLayout->setSpacing(0);
        form.gridLayoutPC = new QGridLayout();
        form.gridLayoutPC->setObjectName(QLatin1String(names.gridLayoutPC));
        form.gridLayoutPC->setSpacing(0);
        // A margin of -1 leaves that side at Qt's default; only the right one is fixed at 0.
        form.gridLayoutPC->setContentsMargins(-1, -1, 0, -1);
        // Spans the five columns under it, and its width equals their sum: 32 + 32 + 8 + 32 + 4 =
        // 108. Changing a button or a gap in row 1 means changing this width as well.
        form.gridLayoutPC->addItem(new QSpacerItem(108, 24, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1, 5);
        form.buttonDirBack = createNavigationButton(form.basePC, names.buttonDirBack, "btn_back", "btn_back_disable", false);
        form.gridLayoutPC->addWidget(form.buttonDirBack, 1, 0);
        form.buttonDirForward
            = createNavigationButton(form.basePC, names.buttonDirForward, "btn_forward", "btn_forward_disable", false);
        form.gridLayoutPC->addWidget(form.buttonDirForward, 1, 1);
        form.gridLayoutPC->addItem(new QSpacerItem(8, 32, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 2);
        form.buttonDirUp = createNavigationButton(
            form.basePC, names.buttonDirUp, "btn_parentfolder", "btn_parentfolder_disable", true);
        form.gridLayoutPC->addWidget(form.buttonDirUp, 1, 3);
        form.gridLayoutPC->addItem(new QSpacerItem(4, 24, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 4);
        form.lineEditPath = new QLineEdit(form.basePC);
        form.lineEditPath->setObjectName(QLatin1String(names.lineEditPath));
        form.gridLayoutPC->addWidget(form.lineEditPath, 1, 5);
        // Takes up the spare height, which keeps the button row from drifting to the middle.
        form.gridLayoutPC->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
        // Goes into row 1 of the pane's grid; row 0 gets nothing here.
        form.basePCLayout->addLayout(form.gridLayoutPC, 1, 0);
    }

    // Nests the mixer side in two levels: the pane holds only the black background widget, whose
    // grid holds gridLayoutMixer with the bank buttons in the middle of row 0. The outer left
    // margin of 5 separates the background from the splitter handle.
    void buildMixerPane(ZephraEditorManagerTabDesign& form, const TabNames& names)
    {
        form.baseMixer = new QWidget(form.splitter);
        form.baseMixer->setObjectName(QLatin1String(names.baseMixer));
        form.baseMixerLayout = new QVBoxLayout(form.baseMixer);
        form.baseMixerLayout->setObjectName(QLatin1String(names.baseMixerLayout));
        form.baseMixerLayout->setSpacing(0);
        form.baseMixerLayout->setContentsMargins(5, 0, 0, 0);
        form.mixerBackground = new QWidget(form.baseMixer);
        form.mixerBackground->setObjectName(QLatin1String(names.mixerBackground));
        form.mixerBackground->setPalette(darkPalette());
        // A plain child widget does not fill itself with its palette's window colour by default;
        // without this the black would not appear.
        form.mixerBackground->setAutoFillBackground(true);
        form.mixerBackgroundLayout = new QGridLayout(form.mixerBackground);
        form.mixerBackgroundLayout->setObjectName(QLatin1String(names.mixerBackgroundLayout));
        form.mixerBackgroundLayout->setSpacing(0);
        form.gridLayoutMixer = new QGridLayout();
        form.gridLayoutMixer->setObjectName(QLatin1String(names.gridLayoutMixer));
        form.gridLayoutMixer->setSpacing(0);
        form.gridLayoutMixer->setContentsMargins(10, -1, 10, 10);
        // This spacer and its twin in column 2 keep row 0 at 56, so the bank strip of 45, aligned
        // to the top, has 11 free below it.
        form.gridLayoutMixer->addItem(new QSpacerItem(5, 56, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0);
        form.baseBank = new QWidget(form.mixerBackground);
        form.baseBank->setObjectName(QLatin1String(names.baseBank));
        form.baseBank->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The strip has no layout to give it a size, so this minimum does it: two buttons of 122
        // make 244.
        form.baseBank->setMinimumSize(244, 45);
        form.baseBank->setStyleSheet(QStringLiteral("background-color: rgba(36, 36, 36, 255);\n"));
        form.buttonBankA = createBankButton(form.baseBank, names.buttonBankA, names.bankImageA, 0);
        form.buttonBankA->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Bank A starts as the checked one; the exclusive pair keeps one button checked from then
        // on.
        form.buttonBankA->setChecked(true);
        form.buttonBankB = createBankButton(form.baseBank, names.buttonBankB, names.bankImageB, 122);
        form.gridLayoutMixer->addWidget(form.baseBank, 0, 1, Qt::AlignHCenter | Qt::AlignTop);
        form.gridLayoutMixer->addItem(new QSpacerItem(5, 56, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 2);
        form.mixerBackgroundLayout->addLayout(form.gridLayoutMixer, 0, 0);
        form.baseMixerLayout->addWidget(form.mixerBackground);
    }

    void buildTab(ZephraEditorManagerTabDesign& form, const TabNames& names)
    {
        // Created without a parent; addTab in createTabWidget hands it to the tab widget.
        form.tab = new QWidget();
        form.tab->setObjectName(QLatin1String(names.tab));
        form.tabLayout = new QGridLayout(form.tab);
        form.tabLayout->setObjectName(QLatin1String(names.tabLayout));
        form.tabLayout->setContentsMargins(10, 6, 10, 10);
        form.splitter = new ZephraEditorSplitter(form.tab);
        form.splitter->setObjectName(QLatin1String(names.splitter));
        form.splitter->setMinimumSize(0, 0);
        form.splitter->setMaximumSize(16777215, 16777215);
        form.splitter->setFrameShape(QFrame::NoFrame);
        form.splitter->setLineWidth(1);
        form.splitter->setMidLineWidth(0);
        form.splitter->setOrientation(Qt::Horizontal);
        form.splitter->setHandleWidth(10);
        // The panes are added in this order, which puts the PC pane on the left and the mixer pane
        // on the right.
        buildPCPane(form, names);
        form.splitter->addWidget(form.basePC);
        buildMixerPane(form, names);
        form.splitter->addWidget(form.baseMixer);
        form.tabLayout->addWidget(form.splitter, names.splitterRow, names.splitterColumn);
    }

} // namespace

// Must run once, before other use of the members it sets. The order matters: the tab widget needs
// the central widget as its parent, the tool bar needs the actions, and retranslateUi needs all of
// them.
void ZephraEditorLibrarySceneManagerDesign::setupUi(QMainWindow* window)
{
    // A name the caller has already given to the window is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QLatin1String(kContext));
    window->resize(945, 693);
    // A QMainWindow's own context menu lists its tool bars and lets the user hide them; this turns
    // that menu off.
    window->setContextMenuPolicy(Qt::NoContextMenu);
    createActions(window);
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    gridLayout_13 = new QGridLayout(centralwidget);
    gridLayout_13->setObjectName(QStringLiteral("gridLayout_13"));
    createTabWidget();
    gridLayout_13->addWidget(tabLibraryScene, 0, 0);
    window->setCentralWidget(centralwidget);
    createToolBar(window);

    retranslateUi(window);
    // Index 1 is the scene tab, as the library is added first. Selecting it before the slots are
    // connected means that no automatically connected slot sees this first change.
    tabLibraryScene->setCurrentIndex(1);
    // Finds the children by object name, so it has to come after every name has been set.
    QMetaObject::connectSlotsByName(window);
}

// Sets texts and shortcuts but creates nothing, so it can run again after a change of language.
void ZephraEditorLibrarySceneManagerDesign::retranslateUi(QMainWindow* window)
{
    window->setWindowTitle(translated("Manage Library/Scene"));
    // A null tool tip means that none is set, and Qt then derives the tip from the action's text.
    const struct {
        QAction* action;
        const char* text;
        const char* toolTip;
        const char* shortcut;
    } texts[] = { { actionCopy, "Copy", nullptr, "Ctrl+C" }, { actionCut, "Cut", nullptr, "Ctrl+X" },
        { actionPaste, "Paste", nullptr, "Ctrl+V" }, { actionSelect_All, "SelectAll", nullptr, "Ctrl+A" },
        { actionNewFolder, "New Folder", "New Folder", "Ctrl+N" },
        { actionDelete, "Delete", nullptr, "Ctrl+Backspace" }, { actionFind, "Find", nullptr, "Ctrl+F" },
        { actionDirUp, "DirUp", nullptr, "Ctrl+Up" },
        { actionExtract_ProjectFile, "Extract ProjectFile", nullptr, "Ctrl+O" },
        { actionDirDown, "DirDown", "DirDown", "Ctrl+Down" } };
    for (const auto& each : texts) {
        each.action->setText(translated(each.text));
        if (each.toolTip != nullptr)
            each.action->setToolTip(translated(each.toolTip));
        // Shortcuts pass through the translation too, so a language file can replace them. On
        // macOS Qt maps Ctrl to the Command key.
        each.action->setShortcut(QKeySequence(translated(each.shortcut)));
    }
    // The page is looked up by its widget, so the titles stay right even if the order of the tabs
    // changes.
    tabLibraryScene->setTabText(tabLibraryScene->indexOf(library.tab), translated("Library"));
    tabLibraryScene->setTabText(tabLibraryScene->indexOf(scene.tab), translated("Scene"));
    toolBar->setWindowTitle(QString());
}

// Creates the actions with their enabled and disabled pictures; their texts and shortcuts follow
// in retranslateUi. actionFind and actionDirDown get no picture.
void ZephraEditorLibrarySceneManagerDesign::createActions(QMainWindow* window)
{
    actionCopy = createAction(window, "actionCopy");
    actionCopy->setIcon(twoModeIcon("btn_copy", "btn_copy_disable"));
    actionCut = createAction(window, "actionCut");
    actionCut->setIcon(twoModeIcon("btn_cut", "btn_cut_disable"));
    actionPaste = createAction(window, "actionPaste");
    actionPaste->setIcon(twoModeIcon("btn_paste", "btn_pasete_disable"));
    actionSelect_All = createAction(window, "actionSelect_All");
    actionSelect_All->setIcon(twoModeIcon("btn_selectall", "btn_selectall_disable"));
    actionNewFolder = createAction(window, "actionNewFolder");
    actionNewFolder->setIcon(twoModeIcon("btn_makedir", "btn_makedir_disable"));
    actionDelete = createAction(window, "actionDelete");
    actionDelete->setIcon(twoModeIcon("btn_delete", "btn_delete_disable"));
    actionFind = createAction(window, "actionFind");
    actionDirUp = createAction(window, "actionDirUp");
    actionDirUp->setIcon(twoModeIcon("btn_parentfolder", "btn_parentfolder_disable"));
    actionExtract_ProjectFile = createAction(window, "actionExtract_ProjectFile");
    actionExtract_ProjectFile->setIcon(twoModeIcon("btn_unzip", "btn_unzil_disable"));
    actionDirDown = createAction(window, "actionDirDown");
}

// Builds both tabs and adds them untitled, as retranslateUi sets the titles. Needs centralwidget
// to exist.
void ZephraEditorLibrarySceneManagerDesign::createTabWidget()
{
    tabLibraryScene = new QTabWidget(centralwidget);
    tabLibraryScene->setObjectName(QStringLiteral("tabLibraryScene"));
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(0, 0, 0));
    palette.setColor(QPalette::Inactive, QPalette::Base, QColor(0, 0, 0));
    // The page colour is black while the widget is enabled and light grey once it is disabled.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(237, 237, 237));
    tabLibraryScene->setPalette(palette);
    // Child widgets inherit this font unless they set their own, so it also sets the text size
    // inside the tabs.
    QFont font;
    font.setPointSize(12);
    tabLibraryScene->setFont(font);
    tabLibraryScene->setFocusPolicy(Qt::NoFocus);
    tabLibraryScene->setAutoFillBackground(false);
    tabLibraryScene->setStyleSheet(QString());
    tabLibraryScene->setUsesScrollButtons(false);
    tabLibraryScene->setDocumentMode(false);
    // The library goes in first and gets index 0, the scenes index 1; setupUi relies on this when
    // it selects the starting tab.
    buildTab(library, kLibraryNames);
    tabLibraryScene->addTab(library.tab, QString());
    buildTab(scene, kSceneNames);
    tabLibraryScene->addTab(scene.tab, QString());
}

void ZephraEditorLibrarySceneManagerDesign::createToolBar(QMainWindow* window)
{
    toolBar = new QToolBar(window);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setContextMenuPolicy(Qt::NoContextMenu);
    // Neither movable nor floatable, so the bar stays at the top of the window.
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->setFloatable(false);
    toolBar->setBaseSize(1024, 700);
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    // The order of these calls is the order on the bar, with separators between the groups. Adding
    // an action to a widget is also what makes its shortcut work there; actionFind, actionDirUp
    // and actionDirDown are not put on the bar.
    toolBar->addAction(actionNewFolder);
    toolBar->addSeparator();
    toolBar->addAction(actionExtract_ProjectFile);
    toolBar->addSeparator();
    toolBar->addAction(actionCopy);
    toolBar->addAction(actionCut);
    toolBar->addAction(actionPaste);
    toolBar->addSeparator();
    toolBar->addAction(actionDelete);
    toolBar->addSeparator();
    toolBar->addAction(actionSelect_All);
}

} // namespace ZEPHRA
