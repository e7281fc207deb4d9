/*
 * Builds the recorder's main window in code and connects it to its models. The constructor runs
 * buildForm first, then linkModels, which needs the finished views. After that, user actions go to
 * m_model, m_contents or m_events, and their signals lead back to updateUI, which reads the whole
 * state and emits signals that enable or check the widgets. Buttons are checked with their signals
 * blocked, so this loop ends there. releaseModels ends recording and playing before the added
 * models are released. Sizes are laid out for 96 dpi and scaled by dpiChangedEvent once the window
 * is shown.
 */
#include "TestRecPlay/TestRecPlay.h"

#include "TestRecPlay/AboutDialog.h"
#include "TestRecPlay/ContentsTableModel.h"
#include "TestRecPlay/MMSEventTableModel.h"
#include "TestRecPlay/OffStyledItemDelegate.h"
#include "TestRecPlay/RecPlayPrompts.h"
#include "TestRecPlay/SettingDialog.h"
#include "TestRecPlay/TestRecPlayModel.h"
#include "klib/Report.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace UI {

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr double kBaseDpi = 96.0;
constexpr int kScaleDelayMs = 10;

QFont pointFont(int points, bool bold)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Gives a widget a fixed place inside its parent. No layout manages the placed widgets, so
// scaleWidget has to move and resize them itself when the resolution changes.
template <typename T>
T* placed(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    T* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

QLabel* placedLabel(QWidget* parent, const char* name, const char* text, const QRect& rect)
{
    QLabel* label = placed<QLabel>(parent, name, rect.x(), rect.y(), rect.width(), rect.height());
    label->setText(QString::fromUtf8(text));
    return label;
}

// The player buttons are pictures: ":/TestRecPlay/<image>", "<image>_Disabled" while disabled.
QString buttonStyle(const char* image, const char* checkedImage, bool lightWhenChecked)
{
    // "Play" with "Pause" as the checked image gives ":/TestRecPlay/Play",
    // ":/TestRecPlay/Play_Disabled" and, while checked, ":/TestRecPlay/Pause".
    const QString base = QStringLiteral(":/TestRecPlay/") + QString::fromLatin1(image);
    QString style = QStringLiteral("QPushButton { background: transparent; border-image: url(%1) 0 0 0 0 stretch stretch; }"
                                   "QPushButton:pressed { border: 2px; }"
                                   "QPushButton:disabled { border-image: url(%1_Disabled) 0 0 0 0 stretch stretch; }")
                        .arg(base);
    // Must stay behind the disabled rule: of two style rules with equal weight the later one wins,
    // so a checked button shows its checked image even while it is disabled.
    if (checkedImage != nullptr)
        style += QStringLiteral("QPushButton:checked { border-image: url(:/TestRecPlay/%1) 0 0 0 0 stretch stretch; }")
                     .arg(QString::fromLatin1(checkedImage));
    // Sets the background, not the image, so a checked Record or Repeat button keeps its picture
    // and gets a half-transparent white behind it.
    if (lightWhenChecked)
        style += QStringLiteral("QPushButton:checked { background: rgba(255, 255, 255, 128); }");
    return style;
}

QPushButton* playerButton(QWidget* parent, const char* name, int x, const char* image, const char* checkedImage,
    bool lightWhenChecked)
{
    // Buttons are 40 wide, so x values 40 apart sit side by side. Next at 120 ends at 160, and
    // Record at 170 leaves a gap of 10.
    QPushButton* button = placed<QPushButton>(parent, name, x, 6, 40, 40);
    button->setStyleSheet(buttonStyle(image, checkedImage, lightWhenChecked));
    return button;
}

QFrame* statusFrame(QWidget* parent, const char* name, const QRect& rect)
{
    QFrame* frame = placed<QFrame>(parent, name, rect.x(), rect.y(), rect.width(), rect.height());
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(2);
    frame->setMidLineWidth(2);
    return frame;
}

} // namespace

TestRecPlay::TestRecPlay()
    : QMainWindow(nullptr)
{
    // The widgets must exist before linkModels, which puts the models into the views.
    buildForm();
    linkModels();
    setWindowTitle(QStringLiteral("TestRecPlay Version %1").arg(QString::fromLatin1(kVersion)));
}

TestRecPlay::~TestRecPlay()
{
    // The models go while the views still exist. m_events joins its player thread in its
    // destructor and holds m_model as its owner, so m_model goes after it. A deleted object takes
    // itself off its parent's child list, so the window does not delete these a second time.
    delete m_timeFormats;
    delete m_contents;
    delete m_events;
    delete m_model;
    // A view does not own its delegate, and these two were made without a parent, so they are
    // deleted here.
    delete m_contentsDelegate;
    delete m_eventsDelegate;
}

void TestRecPlay::buildForm()
{
    setObjectName(QStringLiteral("TestRecPlayDesign"));
    resize(800, 600);
    setMinimumSize(800, 600);
    buildMenus();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(layout->contentsMargins().left(), 10, layout->contentsMargins().right(), 0);
    auto* controller = new QWidget(central);
    controller->setObjectName(QStringLiteral("ControllerWidget"));
    // The controller's children are placed by coordinates, so it gets no size from a layout: the
    // minimum height keeps them visible, and the fixed vertical policy leaves extra height to the
    // lists.
    controller->setMinimumHeight(130);
    controller->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    controller->setFont(pointFont(10, false));
    buildController(controller);
    layout->addWidget(controller);
    buildLists(central);
    setCentralWidget(central);
    // Last, because it connects to the buttons, actions and labels made by the steps above.
    connectStates();
}

void TestRecPlay::buildMenus()
{
    // The window is the parent and deletes the actions; the object name makes them findable
    // through findChild.
    auto action = [this](const char* name, const char* text) {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    m_actionQuit = action("actionQuit", "&Quit");
    m_actionQuit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    m_actionAbout = action("actionAbout", "&About");
    m_actionSetting = action("actionSetting", "Setting");
    m_actionAddContents = action("actionAddContents", "AddContents");
    m_actionAddContents->setIcon(QIcon(QStringLiteral(":/TestRecPlay/Add_Contents")));
    m_actionRemoveContents = action("actionRemoveContents", "RemoveContents");
    m_actionRemoveContents->setIcon(QIcon(QStringLiteral(":/TestRecPlay/Remove_Contents")));
    m_actionClearContentsList = action("actionClearContentsList", "ClearContentsList");
    m_actionClearContentsList->setIcon(QIcon(QStringLiteral(":/TestRecPlay/Clear_List")));
    // Off until the first updateUI sets them from the models' state.
    for (QAction* a : { m_actionAddContents, m_actionRemoveContents, m_actionClearContentsList })
        a->setEnabled(false);

    struct TimeFormatRow {
        const char* name;
        const char* text;
        const char* shortcut;
    };
    // The row index is the format number: it is stored in the action, passed to setTimeFormat and
    // used by connectStates to tick the right entry. Moving a row changes its meaning.
    const TimeFormatRow formats[] = {
        { "actionTimeFormatDateTime", "Date and Time of Day ", "Ctrl+Alt+1" },
        { "actionTimeFormatBeginning", "Time Since Beginning of Record", "Ctrl+Alt+2" },
        { "actionTimeFormatPreEvent", "Time Since Previoud  Event", "Ctrl+Alt+3" },
    };
    // Exclusive, so choosing one format unticks the others. The group's triggered signal then
    // serves the three entries.
    m_timeFormats = new QActionGroup(nullptr);
    m_timeFormats->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        QAction* a = action(formats[i].name, formats[i].text);
        a->setToolTip(QString::fromUtf8(formats[i].text));
        a->setCheckable(true);
        a->setShortcut(QKeySequence(QString::fromLatin1(formats[i].shortcut)));
        a->setData(i);
        m_timeFormats->addAction(a);
        m_actionTimeFormat[i] = a;
    }

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menubar"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    file->addAction(m_actionQuit);
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    QMenu* formatsMenu = view->addMenu(QStringLiteral("Time Display Format"));
    formatsMenu->setObjectName(QStringLiteral("menuTimeDisplayFormat"));
    formatsMenu->addActions(m_timeFormats->actions());
    QMenu* option = bar->addMenu(QStringLiteral("&Option"));
    option->setObjectName(QStringLiteral("menuOption"));
    option->addAction(m_actionSetting);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    help->addAction(m_actionAbout);
    statusBar()->setObjectName(QStringLiteral("statusbar"));
    QToolBar* tools = addToolBar(QStringLiteral("toolBar"));
    tools->setObjectName(QStringLiteral("toolBar"));
    tools->addActions({ m_actionAddContents, m_actionRemoveContents, m_actionClearContentsList });

    connect(m_actionQuit, &QAction::triggered, this, &TestRecPlay::onMenuQuit);
    connect(m_actionAbout, &QAction::triggered, this, &TestRecPlay::onMenuAbout);
    connect(m_actionSetting, &QAction::triggered, this, &TestRecPlay::onMenuSetting);
    connect(m_actionAddContents, &QAction::triggered, this, &TestRecPlay::onAddContents);
    connect(m_actionRemoveContents, &QAction::triggered, this, &TestRecPlay::onRemoveContents);
    connect(m_actionClearContentsList, &QAction::triggered, this, &TestRecPlay::onClearContentsList);
    connect(m_timeFormats, &QActionGroup::triggered, this, &TestRecPlay::onMenuViewTimeFormat);
}

void TestRecPlay::buildController(QWidget* controller)
{
    QWidget* buttons = placed<QWidget>(controller, "horizontalWidget", 6, 30, 270, 50);
    m_buttonPrevious = playerButton(buttons, "buttonPrevious", 0, "Previous", nullptr, false);
    m_buttonStop = playerButton(buttons, "buttonStop", 40, "Stop", nullptr, false);
    m_buttonPlay = playerButton(buttons, "buttonPlay", 80, "Play", "Pause", false);
    // The pressed state stands for a run going on. Its toggled signal starts and stops the run,
    // see toggledButtonPlay.
    m_buttonPlay->setCheckable(true);
    m_buttonPlay->setFlat(true);
    m_buttonNext = playerButton(buttons, "buttonNext", 120, "Next", nullptr, false);
    m_buttonRecord = playerButton(buttons, "buttonRecord", 170, "Record", nullptr, true);
    m_buttonRecord->setCheckable(true);
    m_buttonRepeat = playerButton(buttons, "buttonRepeat", 230, "Repeat", nullptr, true);
    m_buttonRepeat->setCheckable(true);
    for (QPushButton* b : { m_buttonPrevious, m_buttonPlay, m_buttonNext, m_buttonRecord, m_buttonRepeat })
        b->setEnabled(false);

    QWidget* status = placed<QWidget>(controller, "widgetRecordingStatus", 322, 0, 122, 121);
    status->setFont(pointFont(10, true));
    placedLabel(status, "labelRecordStatus", "Recording", QRect(0, 0, 101, 20));
    QFrame* statusBox = statusFrame(status, "frameRecordingStatus", QRect(0, 20, 122, 101));
    // A start text; updateRecordingStatus replaces it when m_events emits its first status signal
    // in initialize.
    m_labelRecordingTime = placedLabel(statusBox, "labelRecordingTime", "00:00:00:000", QRect(0, 20, 120, 21));
    m_labelRecordingTime->setFont(pointFont(9, true));
    m_labelRecordingTime->setAlignment(Qt::AlignCenter);
    m_labelRecordingSize = placedLabel(statusBox, "labelRecordingSize", "1000", QRect(10, 50, 61, 21));
    m_labelRecordingSize->setFont(pointFont(9, true));
    m_labelRecordingSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placedLabel(statusBox, "label_unit", "Byte", QRect(76, 50, 40, 21))->setFont(pointFont(9, true));

    QWidget* mode = placed<QWidget>(controller, "widgetPlayMode", 462, 0, 121, 121);
    mode->setMinimumSize(100, 110);
    placedLabel(mode, "labelPlayMode", "Play Mode", QRect(0, 0, 111, 21));
    QFrame* modeBox = placed<QFrame>(mode, "framePlayMode", 0, 20, 117, 101);
    auto* modeLayout = new QVBoxLayout(modeBox);
    modeLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    // The three buttons share modeBox as their parent, which makes Qt treat them as one exclusive
    // group.
    auto radio = [modeBox, modeLayout](const char* name, const char* text) {
        auto* button = new QRadioButton(QString::fromLatin1(text), modeBox);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(pointFont(9, false));
        modeLayout->addWidget(button);
        return button;
    };
    m_radioButtonStep = radio("radioButtonStep", "Step");
    m_radioButtonSequence = radio("radioButtonSequence", "Sequence");
    m_radioButtonTime = radio("radioButtonTime", "Time");

    QWidget* marking = placed<QWidget>(controller, "widgetErrorMarking", 600, 0, 150, 121);
    marking->setMinimumSize(150, 110);
    placedLabel(marking, "labelErrorMarking", "Error Marking", QRect(0, 0, 131, 17));
    QFrame* markBox = placed<QFrame>(marking, "frameErrorMarking", 0, 20, 150, 101);
    m_checkBoxStopAtMark = placed<QCheckBox>(markBox, "checkBoxStopAtMark", 10, 4, 131, 31);
    m_checkBoxStopAtMark->setText(QStringLiteral("Stop at mark"));
    m_checkBoxStopAtMark->setFont(pointFont(9, false));
    m_pushButtonMarkUp = placed<QPushButton>(markBox, "pushButtonMarkUp", 50, 47, 40, 40);
    m_pushButtonMarkUp->setIcon(QIcon(QStringLiteral(":/TestRecPlay/Up_Arrow")));
    m_pushButtonMarkUp->setIconSize(QSize(20, 20));
    m_pushButtonMarkDown = placed<QPushButton>(markBox, "pushButtonMarkDown", 100, 47, 40, 40);
    m_pushButtonMarkDown->setIcon(QIcon(QStringLiteral(":/TestRecPlay/Down_Arrow")));
    m_pushButtonMarkDown->setIconSize(QSize(20, 20));

    // Spells out the order, because the widgets sit in separate boxes: first the player buttons
    // from left to right, then the marking controls.
    setTabOrder(m_buttonPrevious, m_buttonStop);
    setTabOrder(m_buttonStop, m_buttonPlay);
    setTabOrder(m_buttonPlay, m_buttonNext);
    setTabOrder(m_buttonNext, m_buttonRecord);
    setTabOrder(m_buttonRecord, m_buttonRepeat);
    setTabOrder(m_buttonRepeat, m_checkBoxStopAtMark);
    setTabOrder(m_checkBoxStopAtMark, m_pushButtonMarkUp);
    setTabOrder(m_pushButtonMarkUp, m_pushButtonMarkDown);

    // Record and the radio buttons use clicked, which setChecked does not emit. Play, Repeat and
    // the check box use toggled or stateChanged, so connectStates has to block their signals when
    // it sets them.
    connect(m_buttonPrevious, &QPushButton::clicked, this, &TestRecPlay::clickedButtonPrevious);
    connect(m_buttonStop, &QPushButton::clicked, this, &TestRecPlay::clickedButtonStop);
    connect(m_buttonPlay, &QPushButton::toggled, this, &TestRecPlay::toggledButtonPlay);
    connect(m_buttonNext, &QPushButton::clicked, this, &TestRecPlay::clickedButtonNext);
    connect(m_buttonRecord, &QPushButton::clicked, this, &TestRecPlay::clickedButtonRecord);
    connect(m_buttonRepeat, &QPushButton::toggled, this, &TestRecPlay::toggledButtonRepeat);
    connect(m_radioButtonStep, &QRadioButton::clicked, this, &TestRecPlay::clickedRadioButtonStep);
    connect(m_radioButtonSequence, &QRadioButton::clicked, this, &TestRecPlay::clickedRadioButtonSequence);
    connect(m_radioButtonTime, &QRadioButton::clicked, this, &TestRecPlay::clickedRadioButtonTime);
    connect(m_checkBoxStopAtMark, &QCheckBox::stateChanged, this, &TestRecPlay::stateChangedCheckBoxStopAtMark);
    connect(m_pushButtonMarkDown, &QPushButton::clicked, this, &TestRecPlay::clickedButtonMoveMarkDown);
    connect(m_pushButtonMarkUp, &QPushButton::clicked, this, &TestRecPlay::clickedButtonMoveMarkUp);
}

// Builds one titled table inside base. The layout names are passed in because scaleWidget skips
// layouts without an object name.
QTableView* TestRecPlay::buildList(QWidget* base, const char* baseName, const char* layoutName, const char* innerName,
    const char* labelName, const char* labelText, const char* viewName)
{
    base->setObjectName(QString::fromLatin1(baseName));
    auto* outer = new QVBoxLayout(base);
    outer->setObjectName(QString::fromLatin1(layoutName));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QVBoxLayout();
    inner->setObjectName(QString::fromLatin1(innerName));
    inner->setSpacing(5);
    inner->setContentsMargins(0, 5, 0, 0);
    outer->addLayout(inner);
    auto* label = new QLabel(QString::fromLatin1(labelText), base);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setFont(pointFont(10, true));
    inner->addWidget(label);
    auto* view = new QTableView(base);
    view->setObjectName(QString::fromLatin1(viewName));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One whole row at a time, as m_events keeps a single current row.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    inner->addWidget(view);
    return view;
}

void TestRecPlay::buildLists(QWidget* central)
{
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setHandleWidth(20);
    auto* contentsBase = new QWidget(splitter);
    m_contentsView = buildList(contentsBase, "ContentsListBase", "verticalLayout_8", "verticalLayoutContentsList",
        "LabelContentsList", "Contents List", "ContentsListTableView");
    m_contentsView->setMinimumWidth(200);
    auto* eventsBase = new QWidget(splitter);
    m_eventsView = buildList(eventsBase, "MMSEventListBase", "verticalLayout_6", "verticalLayoutMMSEvent",
        "LabelRawData", "RawData", "MMSEventListTableView");
    // The minimum widths 200 and 480 plus the handle of 20 make 700, which fits into the window's
    // minimum of 800.
    m_eventsView->setMinimumWidth(480);
    // Both widgets are already in the splitter through their parent; adding them again fixes the
    // order that the stretch indexes below rely on.
    splitter->addWidget(contentsBase);
    splitter->addWidget(eventsBase);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    central->layout()->addWidget(splitter);
}

void TestRecPlay::connectStates()
{
    connect(this, &TestRecPlay::changedCanModifySetting, m_actionSetting, &QAction::setEnabled);
    // These actions can be set directly: setChecked emits toggled, while the group's handler
    // listens to triggered.
    connect(this, &TestRecPlay::changedIsTimeFormatDateTime, m_actionTimeFormat[0], &QAction::setChecked);
    connect(this, &TestRecPlay::changedIsTimeFormatBeginning, m_actionTimeFormat[1], &QAction::setChecked);
    connect(this, &TestRecPlay::changedIsTimeFormatPreEvent, m_actionTimeFormat[2], &QAction::setChecked);
    connect(this, &TestRecPlay::changedCanAddContents, m_actionAddContents, &QAction::setEnabled);
    connect(this, &TestRecPlay::changedCanRemoveContents, m_actionRemoveContents, &QAction::setEnabled);
    connect(this, &TestRecPlay::changedCanClearContentsList, m_actionClearContentsList, &QAction::setEnabled);
    connect(this, &TestRecPlay::changedCanRecord, m_buttonRecord, &QWidget::setEnabled);
    connect(this, &TestRecPlay::changedCanPlay, m_buttonPlay, &QWidget::setEnabled);
    connect(this, &TestRecPlay::changedCanStop, m_buttonStop, &QWidget::setEnabled);
    connect(this, &TestRecPlay::changedCanMoveSelectPrevious, m_buttonPrevious, &QWidget::setEnabled);
    connect(this, &TestRecPlay::changedCanMoveSelectNext, m_buttonNext, &QWidget::setEnabled);
    connect(this, &TestRecPlay::changedCanSwitchRepeat, m_buttonRepeat, &QWidget::setEnabled);
    connect(this, &TestRecPlay::changedCanMoveMarkDown, m_pushButtonMarkDown, &QWidget::setEnabled);
    connect(this, &TestRecPlay::changedCanMoveMarkUp, m_pushButtonMarkUp, &QWidget::setEnabled);
    // Checked states follow the model without echoing back into it.
    auto silently = [](QAbstractButton* button) {
        return [button](bool on) {
            // The former block state is put back rather than cleared, so a block set further out
            // survives.
            const bool blocked = button->blockSignals(true);
            button->setChecked(on);
            button->blockSignals(blocked);
        };
    };
    connect(this, &TestRecPlay::changedIsRecording, m_buttonRecord, silently(m_buttonRecord));
    // Without the block, updateUI would raise toggled and so call play or stopPlaying again.
    connect(this, &TestRecPlay::changedIsPlaying, m_buttonPlay, silently(m_buttonPlay));
    connect(this, &TestRecPlay::changedIsOnRepeat, m_buttonRepeat, silently(m_buttonRepeat));
    connect(this, &TestRecPlay::changedIsPlayModeStep, m_radioButtonStep, silently(m_radioButtonStep));
    connect(this, &TestRecPlay::changedIsPlayModeSequence, m_radioButtonSequence, silently(m_radioButtonSequence));
    connect(this, &TestRecPlay::changedIsPlayModeTime, m_radioButtonTime, silently(m_radioButtonTime));
    connect(this, &TestRecPlay::changedIsOnStopAtMark, m_checkBoxStopAtMark, silently(m_checkBoxStopAtMark));
    connect(this, &TestRecPlay::displayRecordingTime, m_labelRecordingTime, &QLabel::setText);
    connect(this, &TestRecPlay::displayRecordingSize, m_labelRecordingSize, &QLabel::setText);
}

void TestRecPlay::linkModels()
{
    m_model = new TestRecPlayModel(this);
    connect(m_model, &TestRecPlayModel::updateUI, this, &TestRecPlay::updateUI);
    connect(m_model, &TestRecPlayModel::loadSnapshot, this, &TestRecPlay::recallSnapShotEvent);

    m_contents = new ContentsTableModel(this, m_model);
    m_model->setContentsTableModel(m_contents);
    m_contentsDelegate = new OffStyledItemDelegate(QStyle::State_Selected, nullptr);
    m_contentsView->setModel(m_contents);
    m_contentsView->setItemDelegate(m_contentsDelegate);
    // Mouse events of a table go to its viewport, so the filter that holds back clicks while busy
    // sits there and not on the view.
    m_contentsView->viewport()->installEventFilter(this);
    m_contentsView->horizontalHeader()->resizeSection(ContentsTableModel::MarkColumn, 40);
    m_contentsView->horizontalHeader()->setSectionResizeMode(ContentsTableModel::MarkColumn, QHeaderView::Fixed);
    m_contentsView->horizontalHeader()->setSectionResizeMode(ContentsTableModel::NameColumn, QHeaderView::Stretch);
    // setModel creates the selection model, so this connection must come after it; another
    // setModel would leave it on the old one.
    connect(m_contentsView->selectionModel(), &QItemSelectionModel::selectionChanged, m_contents,
        &ContentsTableModel::selectionChanged);
    connect(m_contents, &ContentsTableModel::selectRow, m_contentsView, [this](int row) {
        row < 0 ? m_contentsView->clearSelection() : m_contentsView->selectRow(row);
    });
    connect(m_contents, &ContentsTableModel::updateUI, this, &TestRecPlay::updateUI);
    connect(m_contents, &ContentsTableModel::fileError, this, &TestRecPlay::fileErrorEvent);

    m_events = new MMSEventTableModel(this, m_model);
    m_model->setMMSEventTableModel(m_events);
    m_eventsDelegate = new OffStyledItemDelegate(QStyle::State_Selected, nullptr);
    m_eventsView->setModel(m_events);
    m_eventsView->setItemDelegate(m_eventsDelegate);
    m_eventsView->viewport()->installEventFilter(this);
    QHeaderView* header = m_eventsView->horizontalHeader();
    header->resizeSection(MMSEventTableModel::MarkColumn, 40);
    header->resizeSection(MMSEventTableModel::TimeColumn, 120);
    header->resizeSection(MMSEventTableModel::AddressColumn, 300);
    header->setSectionResizeMode(MMSEventTableModel::MarkColumn, QHeaderView::Fixed);
    header->setStretchLastSection(true);
    connect(m_eventsView->selectionModel(), &QItemSelectionModel::selectionChanged, m_events,
        &MMSEventTableModel::selectionChanged);
    // Shared by the signals of m_model and m_events. A negative row clears the selection, which
    // comes back to m_events as current row -1.
    const auto selectEventRow = [this](int row) {
        row < 0 ? m_eventsView->clearSelection() : m_eventsView->selectRow(row);
    };
    connect(m_model, &TestRecPlayModel::selectMMSEventListRow, m_eventsView, selectEventRow);
    connect(m_events, &MMSEventTableModel::selectRow, m_eventsView, selectEventRow);
    connect(m_events, &MMSEventTableModel::updateUI, this, &TestRecPlay::updateUI);
    connect(m_events, &MMSEventTableModel::updateRecordingStatus, this, &TestRecPlay::updateRecordingStatus);
    connect(m_events, &MMSEventTableModel::updateMMSEventListView, this, &TestRecPlay::updateMMSEventListView);
    // When the contents table emits a file, m_events loads its rows, and its own updateUI signal
    // then refreshes the window.
    connect(m_contents, &ContentsTableModel::loadContentsFile, m_events, &MMSEventTableModel::loadContentsFile);

    // Runs after the connections above, so that signals sent while initializing reach the window;
    // m_events emits updateRecordingStatus at the end of its initialize.
    m_model->initialize();
    m_events->initialize();
}

int32_t TestRecPlay::addModel(ModelFramework::ModelCore* root)
{
    if (m_model == nullptr) {
        K_DBGBRK();
        return kFailed;
    }
    return m_model->addModel(root);
}

void TestRecPlay::releaseModels()
{
    if (m_model == nullptr || m_events == nullptr) {
        K_DBGBRK();
        return;
    }
    // Recording ends first, then finishRun waits until the player has dropped its model data.
    // Releasing the models earlier could leave the player holding data of a model that is gone.
    if (m_model->isRecording())
        m_model->stop();
    m_events->finishRun();
    m_model->releaseModels();
}

bool TestRecPlay::isBusy() const
{
    return m_model->isRecording() || m_model->isPlaying();
}

void TestRecPlay::onMenuQuit()
{
    // Hides the window without destroying it, so the models live on and a later show runs
    // showEvent again.
    hide();
}

double TestRecPlay::dialogScale() const
{
    // Dialogs are made new for each call and laid out for 96 dpi, so they take the full factor,
    // not the step from m_scale.
    return logicalDpiX() / kBaseDpi;
}

void TestRecPlay::onMenuSetting()
{
    SettingDialog dialog(this);
    dialog.setOutputFolder(m_model->outputFolder());
    scaleWidget(&dialog, dialogScale());
    // Cancel leaves the model's folder as it was, since the dialog works on its own copy.
    if (recPlayPrompts().runDialog(&dialog) == QDialog::Accepted)
        m_model->setOutputFolder(dialog.outputFolder());
}

void TestRecPlay::onMenuAbout()
{
    AboutDialog dialog(this, windowTitle());
    scaleWidget(&dialog, dialogScale());
    recPlayPrompts().runDialog(&dialog);
}

void TestRecPlay::onMenuViewTimeFormat(QAction* action)
{
    const int format = action->data().toInt();
    // The number comes from the action's data; 3 or more falls back to 0, the date and time entry.
    m_model->setTimeFormat(format >= 3 ? 0 : format);
    // The time texts are made on demand in the table's data method, so a repaint is enough to show
    // the new format.
    m_eventsView->viewport()->update();
    m_eventsView->setFocus();
}

void TestRecPlay::onAddContents()
{
    const QString chosen = recPlayPrompts().openFileName(this, QStringLiteral("Add Contents"),
        m_model->outputFolder().path(), QStringLiteral("Contents file (*.cnt)"));
    // An empty name means cancel. The suffix is checked as well as filtered, since the prompt may
    // return another name; it is the part after the last dot, so "mix.take2.cnt" passes and
    // "mix.cnt.csv" does not.
    if (!chosen.isEmpty() && QFileInfo(chosen).suffix() == QLatin1String("cnt"))
        m_contents->addContents(QFileInfo(chosen));
}

void TestRecPlay::onRemoveContents()
{
    m_contents->removeContents();
}

void TestRecPlay::onClearContentsList()
{
    m_contents->clearContentsList();
}

void TestRecPlay::clickedButtonRecord()
{
    // The click has already switched the checkable button; when record refuses, updateUI sets it
    // back to the model's state.
    if (m_model->record() != 0)
        updateUI();
}

void TestRecPlay::toggledButtonPlay(bool checked)
{
    if (checked) {
        m_model->play();
        // A refused play leaves the button as the state says.
        updateUI();
    } else {
        // Releasing the button stops the run with false; a stop that comes from the player passes
        // true, see MMSEventTableModel::playAsyncStopped.
        m_model->stopPlaying(false);
    }
}

void TestRecPlay::clickedButtonStop()
{
    m_model->stop();
}

void TestRecPlay::clickedButtonPrevious()
{
    m_contents->moveSelectPrevious();
}

void TestRecPlay::clickedButtonNext()
{
    m_contents->moveSelectNext(false);
}

void TestRecPlay::toggledButtonRepeat(bool checked)
{
    m_model->setRepeat(checked);
}

void TestRecPlay::setPlayMode(int32_t mode)
{
    // The model takes the mode first and the player gets what the model then holds, so the two
    // agree even if the model kept another mode.
    m_model->setPlayMode(mode);
    m_events->setPlayMode(m_model->playMode());
}

void TestRecPlay::clickedRadioButtonStep()
{
    setPlayMode(TestRecPlayModel::Step);
}

void TestRecPlay::clickedRadioButtonSequence()
{
    setPlayMode(TestRecPlayModel::Sequence);
}

void TestRecPlay::clickedRadioButtonTime()
{
    setPlayMode(TestRecPlayModel::Time);
}

void TestRecPlay::stateChangedCheckBoxStopAtMark(int state)
{
    // A partly checked state counts as off. The player gets the value here as well, not just at
    // the next play.
    const bool on = state == Qt::Checked;
    m_model->setStopAtMark(on);
    m_events->setStopAtMark(on);
}

void TestRecPlay::clickedButtonMoveMarkDown()
{
    m_events->moveMarkDown();
}

void TestRecPlay::clickedButtonMoveMarkUp()
{
    m_events->moveMarkUp();
}

// Sends the whole state each time rather than differences, so it can follow any change and be
// called repeatedly. It reads m_model, m_contents and m_events, so it must not run before
// linkModels has created them.
void TestRecPlay::updateUI()
{
    const bool r = m_model->isRecording();
    const bool p = m_model->isPlaying();
    const bool c = m_events->hasContents();
    // With contents loaded and a run going on, r is false, p and c are true: Play, Stop and Repeat
    // are on, while Setting, Record, the list actions, Previous, Next and the mark buttons are
    // off.
    const bool idle = !r && !p;
    emit changedCanModifySetting(idle);
    emit changedIsTimeFormatDateTime(m_model->timeFormat() == TestRecPlayModel::DateTime);
    emit changedIsTimeFormatBeginning(m_model->timeFormat() == TestRecPlayModel::Beginning);
    emit changedIsTimeFormatPreEvent(m_model->timeFormat() == TestRecPlayModel::PreEvent);
    emit changedCanAddContents(idle);
    emit changedCanRemoveContents(c && idle);
    emit changedCanClearContentsList(m_contents->count() > 0 && idle);
    // Record depends on playing alone, so it stays enabled during a recording. Play likewise
    // ignores p, so that its button can be released during a run.
    emit changedCanRecord(!p);
    emit changedCanPlay(c && !r);
    emit changedCanStop(c);
    emit changedCanMoveSelectPrevious(m_contents->canMoveSelectPrevious() && idle);
    emit changedCanMoveSelectNext(m_contents->canMoveSelectNext() && idle);
    emit changedCanSwitchRepeat(c && !r);
    emit changedCanMoveMarkDown(idle);
    emit changedCanMoveMarkUp(idle);
    emit changedIsRecording(r);
    emit changedIsPlaying(p);
    emit changedIsOnRepeat(m_model->isOnRepeat());
    // Qt ignores unchecking the checked button of an exclusive group, so the old mode stays lit
    // until the signal for the new mode checks its own button.
    emit changedIsPlayModeStep(m_model->playMode() == TestRecPlayModel::Step);
    emit changedIsPlayModeSequence(m_model->playMode() == TestRecPlayModel::Sequence);
    emit changedIsPlayModeTime(m_model->playMode() == TestRecPlayModel::Time);
    emit changedIsOnStopAtMark(m_model->isOnStopAtMark());
}

void TestRecPlay::updateRecordingStatus()
{
    if (m_model->isRecording()) {
        emit displayRecordingTime(m_events->recordingTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        // Right-aligned in 10 places with spaces in front: 1234 gets six of them. The dashes below
        // use the same width.
        emit displayRecordingSize(QStringLiteral("%1").arg(m_events->recordingSize(), 10));
    } else {
        emit displayRecordingTime(QStringLiteral("--:--:--.---"));
        emit displayRecordingSize(QStringLiteral("%1").arg(QStringLiteral("---"), 10));
    }
}

void TestRecPlay::updateMMSEventListView()
{
    m_eventsView->setFocus();
}

void TestRecPlay::recallSnapShotEvent()
{
    emit recallSnapShot();
}

void TestRecPlay::fileErrorEvent(QString filePath)
{
    const QString text = QStringLiteral("<p align='left'>") + QStringLiteral("A file error has occurred. <br>")
        + QStringLiteral("%1.<br>").arg(filePath) + QStringLiteral("Please check <Output Folder>.<br>")
        + QStringLiteral("</p>");
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::Ok, this);
    recPlayPrompts().runDialog(&box);
    // The failed action may have left buttons out of step with the models, so the state is sent
    // again once the box is closed.
    updateUI();
}

bool TestRecPlay::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true eats the event. While recording or playing, a click must not select another
    // row, since a new selection in the events list changes the current row of m_events. Wheel,
    // paint and other events pass.
    const bool isListViewport = watched == m_contentsView->viewport() || watched == m_eventsView->viewport();
    if (isListViewport && m_model != nullptr && isBusy()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TestRecPlay::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Puts the scaling off for 10 ms, so that it runs from the event loop after the show has been
    // handled. Each show starts it again, but dpiChangedEvent returns at once while the factor is
    // unchanged.
    QTimer::singleShot(kScaleDelayMs, this, &TestRecPlay::dpiChangedEvent);
    if (QWindow* window = windowHandle()) {
        // showEvent runs at each show; UniqueConnection keeps repeated shows from adding a second
        // call per change.
        connect(window, &QWindow::screenChanged, this, &TestRecPlay::dpiChangedEvent, Qt::UniqueConnection);
        // Two signals are needed: the window can move to another screen, or the screen it is on
        // can change its logical dpi.
        if (QScreen* screen = window->screen())
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, &TestRecPlay::dpiChangedEvent,
                Qt::UniqueConnection);
    }
}

void TestRecPlay::dpiChangedEvent()
{
    const double factor = logicalDpiX() / kBaseDpi;
    if (factor == 0.0 || factor == m_scale)
        return;
    // scaleWidget multiplies the present sizes, so after the first time it needs the step between
    // two factors. First 192 dpi: the factor is 2 and a width of 800 becomes 1600. Then 144 dpi:
    // 1.5 / 2 = 0.75, and 1600 becomes 1200.
    scaleWidget(this, m_scale == 0.0 ? factor : factor / m_scale);
    m_scale = factor;
}

// Multiplies the sizes of a widget and of the whole tree below it. For a widget without a layout
// it returns kFailed, but by then the widget's own size and minimum size have already changed.
int32_t TestRecPlay::scaleWidget(QWidget* widget, double factor)
{
    if (widget == nullptr)
        return kFailed;
    // Cuts to whole pixels: 121 at a factor of 1.5 is 181.5 and becomes 181.
    auto scaled = [factor](int value) { return static_cast<int>(value * factor); };
    auto scaleSize = [&scaled](const QSize& size) { return QSize(scaled(size.width()), scaled(size.height())); };
    // The minimum goes first: when shrinking, the old minimum would hold the resize back.
    widget->setMinimumSize(scaleSize(widget->minimumSize()));
    widget->resize(scaleSize(widget->size()));
    QLayout* layout = widget->layout();
    if (layout == nullptr || layout->parentWidget() == nullptr)
        return kFailed;
    // findChildren goes down the whole tree, so nested widgets are reached too, with positions
    // relative to their own parents. Widgets inside a layout are placed again by that layout
    // afterwards.
    for (QWidget* child : layout->parentWidget()->findChildren<QWidget*>()) {
        child->setMinimumSize(scaleSize(child->minimumSize()));
        child->resize(scaleSize(child->size()));
        child->move(scaled(child->x()), scaled(child->y()));
    }
    for (QLayout* inner : layout->parentWidget()->findChildren<QLayout*>()) {
        // Layouts without a name are left alone, which is why the builders in this file name each
        // layout they create.
        if (inner->objectName().isEmpty())
            continue;
        const QMargins m = inner->contentsMargins();
        inner->setContentsMargins(scaled(m.left()), scaled(m.top()), scaled(m.right()), scaled(m.bottom()));
        inner->setSpacing(scaled(inner->spacing()));
        if (auto* grid = qobject_cast<QGridLayout*>(inner)) {
            grid->setHorizontalSpacing(scaled(grid->horizontalSpacing()));
            grid->setVerticalSpacing(scaled(grid->verticalSpacing()));
        }
    }
    const QMargins own = widget->contentsMargins();
    widget->setContentsMargins(scaled(own.left()), scaled(own.top()), scaled(own.right()), scaled(own.bottom()));
    // Comes last, so that the final size follows the hints that the new margins and minimum sizes
    // give.
    widget->adjustSize();
    return 0;
}

} // namespace UI
