/*
 * Puts together the explorer's main window: a tree of model nodes, a list of watched parameters
 * beside it, and a tool bar with a slider and snapshot controls. The actions come from a table and
 * are found again by object name, so buildForm has to run before connectActions, and that before
 * buildToolBarWidgets. Models enter through addModel, which hands one collection to both the tree
 * and the list while m_roots keeps it alive. A tree leaf reaches the list by drag, double click or
 * Return, and slider values are written to the model data bound to the slider.
 */
#include "MMSExplorer/MMSExplorer.h"

#include "MMSExplorer/ExplorerModelDataCollection.h"
#include "MMSExplorer/ExplorerPrompts.h"
#include "MMSExplorer/ExplorerTypes.h"
#include "MMSExplorer/IExplorerModelData.h"
#include "MMSExplorer/ISnapshotStore.h"
#include "MMSExplorer/ModelParameterList.h"
#include "MMSExplorer/MonitoringParameterList.h"
#include "MMSExplorer/ParameterSlider.h"
#include "MMSExplorer/SearchParameterWindow.h"
#include "MMSExplorer/SnapshotList.h"
#include "ModelFramework/ModelCore.h"
#include "klib/KVariant.h"

#include <QAction>
#include <QDataStream>
#include <QDrag>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <vector>

namespace UI {

namespace {

// The window's commands as its form declares them.
struct ActionRow {
    // Becomes the object name, the key by which menus, tool bar and connections get the action
    // back.
    const char* name;
    const char* text;
    // Null leaves the shortcut unset; the tool tip and the icon follow the same rule.
    const char* shortcut;
    const char* toolTip;
    const char* icon;
    bool checkable;
    // Store and recall start disabled, because there is no current entry until showSnapshot has
    // run.
    bool enabled;
};

// Names have to be unique and spelled as in kMenus, kToolBarActions and connectActions: findChild
// compares text and gives null for a name it does not find.
const ActionRow kActions[] = {
    { "action_monitoring_open", "&Open", "Ctrl+O", nullptr, ":/MMSExplorer/Open_List", false, true },
    { "action_monitoring_save", "&Save", "Ctrl+S", nullptr, ":/MMSExplorer/Save_List", false, true },
    { "action_monitoring_save_as", "Save &As", "Ctrl+Shift+S", nullptr, ":/MMSExplorer/Save_List", false, true },
    { "action_prm_load", "&Load", nullptr, "Load data", ":/MMSExplorer/Load_Data", false, true },
    { "action_prm_save", "&Store", nullptr, "Store data", ":/MMSExplorer/Save_Data", false, true },
    { "action_preview", "&Preview", nullptr, nullptr, nullptr, true, true },
    { "action_snapshot_store", "Store", nullptr, nullptr, ":/MMSExplorer/Snapshot_Store", false, false },
    { "action_snapshot_recall", "Recall", nullptr, nullptr, ":/MMSExplorer/Snapshot_Recall", false, false },
    { "action_snapshot", "Snapshot list", nullptr, "Snapshot", ":/MMSExplorer/SnapshotIcon", false, false },
    { "action_refresh", "Refresh", nullptr, "Refresh", ":/MMSExplorer/Refresh", false, true },
    { "action_toHex", "Hex", nullptr, "toHex", ":/MMSExplorer/To_Hex", true, true },
    { "action_resetColor", "ResetColor", nullptr, "ResetColor", ":/MMSExplorer/Set_Black", false, true },
    { "action_sortAscend", "Ascend", nullptr, "Ascend", ":/MMSExplorer/Sort_Ascend", false, true },
    { "action_sortDescend", "Descend", nullptr, "Descend", ":/MMSExplorer/Sort_Descend", false, true },
    { "action_search_open", "&Search", "Ctrl+F", nullptr, nullptr, false, true },
};

// Menus of the menu bar: object name, title, actions in order ("" adds the "&Mode" submenu).
struct MenuRow {
    const char* name;
    const char* title;
    std::vector<const char*> actions;
};

const MenuRow kMenus[] = {
    { "menuFile", "&File", { "action_monitoring_open", "action_monitoring_save", "action_monitoring_save_as" } },
    { "menuEdit", "&Edit", { "action_search_open" } },
    { "menu_Model", "&Model", { "action_prm_load", "action_prm_save", "" } },
    { "menu_Snapshot", "&Snapshot", { "action_snapshot_store", "action_snapshot_recall", "action_snapshot" } },
};

// The tool bar before the constructor adds its widgets; null is a separator.
const char* const kToolBarActions[] = { "action_monitoring_open", "action_monitoring_save", nullptr,
    "action_prm_save", "action_prm_load", nullptr, "action_snapshot", "action_snapshot_store",
    "action_snapshot_recall", nullptr, "action_refresh", "action_toHex", "action_resetColor", nullptr,
    "action_sortAscend", "action_sortDescend" };

// Stands in the label until showSnapshot writes an entry there.
const QString kSnapshotPlaceholder = QStringLiteral("------------------");

// Root name, node path and level count of a tree leaf; false for a collection row.
bool describeLeaf(QTreeWidgetItem* item, QString* rootName, QString* path, uint32_t* levels)
{
    // Null is refused too, so callers may pass a current item that does not exist. A top-level row
    // without children passes, with an empty path and 0 levels.
    if (item == nullptr || item->childCount() != 0)
        return false;
    // Climbing from the leaf and prepending puts the root first. A leaf B under A under root R
    // gives the root name R, the path A/B and 2 levels.
    QStringList names;
    for (QTreeWidgetItem* node = item; node != nullptr; node = node->parent())
        names.prepend(node->text(0));
    *rootName = names.takeFirst();
    *path = names.join(QLatin1Char('/'));
    *levels = static_cast<uint32_t>(names.size());
    return true;
}

} // namespace

MMSExplorer::MMSExplorer(int32_t* result)
    : QMainWindow(nullptr)
{
    buildForm();
    // The slider has to exist before the list, whose constructor takes it.
    m_slider = new ParameterSlider(Qt::Horizontal, this);
    m_tree = new ModelParameterList(this);
    m_list = new MonitoringParameterList(this, m_slider);
    connectActions();
    // Comes after connectActions, which sets m_storeAction, the place where the snapshot widgets
    // are inserted.
    buildToolBarWidgets();
    if (result != nullptr)
        *result = 0;
}

MMSExplorer::~MMSExplorer() = default;

void MMSExplorer::buildForm()
{
    setObjectName(QStringLiteral("MMSExplorerDesign"));
    setWindowTitle(QStringLiteral("MMS Explorer"));
    resize(838, 653);
    // All actions are made before the menus and the tool bar, which only look them up.
    for (const ActionRow& row : kActions) {
        // The window as parent owns the action and is also what lets findChild reach it.
        auto* action = new QAction(QString::fromUtf8(row.text), this);
        action->setObjectName(QString::fromLatin1(row.name));
        if (row.shortcut != nullptr)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (row.toolTip != nullptr)
            action->setToolTip(QString::fromUtf8(row.toolTip));
        if (row.icon != nullptr)
            action->setIcon(QIcon(QString::fromLatin1(row.icon)));
        action->setCheckable(row.checkable);
        action->setEnabled(row.enabled);
    }
    findChild<QAction*>(QStringLiteral("action_prm_save"))->setIconText(QStringLiteral("Store"));

    auto* menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("menubar"));
    menus->setGeometry(0, 0, 838, 19);
    for (const MenuRow& row : kMenus) {
        QMenu* menu = menus->addMenu(QString::fromUtf8(row.title));
        menu->setObjectName(QString::fromLatin1(row.name));
        for (const char* name : row.actions) {
            if (*name != '\0') {
                menu->addAction(findChild<QAction*>(QString::fromLatin1(name)));
                continue;
            }
            QMenu* mode = menu->addMenu(QStringLiteral("&Mode"));
            mode->setObjectName(QStringLiteral("menu_mode"));
            // Disabling the submenu keeps the preview action out of reach from the menu, although
            // the action itself is enabled.
            mode->setEnabled(false);
            mode->setTearOffEnabled(false);
            mode->addAction(findChild<QAction*>(QStringLiteral("action_preview")));
        }
    }
    setMenuBar(menus);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusbar"));
    setStatusBar(status);
    auto* tools = new QToolBar(QStringLiteral("toolBar"), this);
    tools->setObjectName(QStringLiteral("toolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const char* name : kToolBarActions) {
        if (name == nullptr)
            tools->addSeparator();
        else
            tools->addAction(findChild<QAction*>(QString::fromLatin1(name)));
    }
    addToolBar(Qt::TopToolBarArea, tools);
}

void MMSExplorer::connectActions()
{
    const auto action = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    connect(m_tree, &QTreeWidget::itemPressed, this, &MMSExplorer::modelListItemPressed);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &MMSExplorer::modelitemDoubleClicked);
    // Commands that concern only the watch list go straight to its slots; the others pass through
    // a slot of the window.
    connect(action("action_monitoring_open"), &QAction::triggered, m_list, &MonitoringParameterList::open);
    connect(action("action_monitoring_save"), &QAction::triggered, m_list, &MonitoringParameterList::save);
    connect(action("action_monitoring_save_as"), &QAction::triggered, m_list, &MonitoringParameterList::saveAs);
    connect(action("action_prm_load"), &QAction::triggered, this, &MMSExplorer::loadData);
    connect(action("action_prm_save"), &QAction::triggered, this, &MMSExplorer::saveData);
    connect(action("action_preview"), &QAction::triggered, this, &MMSExplorer::changeEditMode);
    connect(action("action_snapshot"), &QAction::triggered, this, &MMSExplorer::openSnapshotlist);
    connect(action("action_snapshot_store"), &QAction::triggered, this, &MMSExplorer::store);
    connect(action("action_snapshot_recall"), &QAction::triggered, this, &MMSExplorer::recall);
    connect(action("action_search_open"), &QAction::triggered, this, &MMSExplorer::searchParameter);
    connect(action("action_refresh"), &QAction::triggered, this, &MMSExplorer::refresh);
    connect(action("action_toHex"), &QAction::triggered, m_list, &MonitoringParameterList::toHex);
    connect(action("action_resetColor"), &QAction::triggered, m_list, &MonitoringParameterList::resetColor);
    connect(action("action_sortAscend"), &QAction::triggered, m_list, &MonitoringParameterList::sortAscend);
    connect(action("action_sortDescend"), &QAction::triggered, m_list, &MonitoringParameterList::sortDescend);
    // Kept as members for later use: buildToolBarWidgets inserts in front of the store action, and
    // showSnapshot enables store and recall.
    m_snapshotListAction = action("action_snapshot");
    m_recallAction = action("action_snapshot_recall");
    m_storeAction = action("action_snapshot_store");
}

void MMSExplorer::buildToolBarWidgets()
{
    m_splitter = new QSplitter(this);
    auto* down = new QPushButton(this);
    auto* up = new QPushButton(this);
    m_stepBox = new QGroupBox(this);
    auto* stepLayout = new QVBoxLayout();
    m_snapshotLabel = new QLabel(kSnapshotPlaceholder, this);
    auto* tools = findChild<QToolBar*>(QStringLiteral("toolBar"));
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_list);
    // With factors 0 and 1, extra width goes to the list when the window grows, while the tree
    // keeps its own.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);

    m_snapshotLabel->setMinimumWidth(150);
    m_snapshotLabel->setMaximumHeight(30);
    m_snapshotLabel->setFrameStyle(QFrame::Box | QFrame::Raised);
    m_snapshotLabel->setAlignment(Qt::AlignCenter);
    // The label and, further down, the step box are both inserted directly before the store
    // action. The later one lands nearer to it, so the order is label, step box, store.
    tools->insertWidget(m_storeAction, m_snapshotLabel);
    m_slider->setMinimumWidth(200);
    m_slider->setMaximumHeight(40);
    // Sets the minimum and the maximum at once and so replaces the two limits above: the slider
    // stays at 200 by 30.
    m_slider->setFixedSize(200, 30);
    tools->addWidget(m_slider);

    down->setMaximumSize(20, 20);
    down->setIcon(QIcon(QStringLiteral(":/MMSExplorer/Snapshot_DEC")));
    // Reacts to pressed, not clicked, so the step happens when the button goes down.
    connect(down, &QPushButton::pressed, this, &MMSExplorer::decbuttonPressed);
    up->setMaximumSize(20, 20);
    up->setIcon(QIcon(QStringLiteral(":/MMSExplorer/Snapshot_INC")));
    connect(up, &QPushButton::pressed, this, &MMSExplorer::incbuttonPressed);
    stepLayout->setContentsMargins(0, 0, 0, 0);
    stepLayout->setSpacing(0);
    stepLayout->addWidget(down);
    stepLayout->addWidget(up);
    m_stepBox->setLayout(stepLayout);
    m_stepBox->setMaximumSize(20, 45);
    tools->insertWidget(m_storeAction, m_stepBox);
    // The filter compares against this box and the label, and turns wheel movement over them into
    // snapshot steps.
    m_stepBox->installEventFilter(this);
    m_snapshotLabel->installEventFilter(this);
}

// Registers a core under its root name. A second core with the same name takes the place of the
// first in the tree, the list and m_roots.
int32_t MMSExplorer::addModel(ModelFramework::ModelCore* core)
{
    if (core == nullptr)
        return kExplorerFailed;
    auto collection = std::make_unique<ExplorerModelDataCollection>(core);
    // Read now because the collection is moved into m_roots below, where this name is the key.
    const QString name = QString::fromUtf8(collection->getName());
    // When the tree refuses the collection, the list is not told of it and the collection is
    // destroyed on return.
    if (m_tree->addCollection(collection.get()) < 0)
        return kExplorerFailed;
    // A failure of the list is only reported. The collection is kept all the same, because the
    // tree already refers to it.
    const int32_t result = m_list->addCollection(collection.get());
    // The tree and the list no longer refer to a collection this replaces.
    m_roots[name] = std::move(collection);
    return result;
}

int32_t MMSExplorer::refresh()
{
    m_list->refresh();
    m_slider->refresh();
    return 0;
}

// Packs a leaf for a drop on the list; null for a row with children. The payload is three strings
// in fixed order: root name, path and level count as text, for example R, A/B and 2. Whoever reads
// this type has to take them in the same order and form.
QMimeData* MMSExplorer::nodeMimeData(QTreeWidgetItem* item)
{
    QString rootName;
    QString path;
    uint32_t levels = 0;
    if (!describeLeaf(item, &rootName, &path, &levels))
        return nullptr;
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << rootName << path << QString::number(levels);
    // Belongs to the caller until it is given to a QDrag, which then owns it.
    auto* data = new QMimeData();
    data->setData(QString::fromLatin1(MonitoringParameterList::kNodeMimeType), payload);
    return data;
}

// The drag begins with the press itself. Rows with children yield no data, so they can be pressed
// without starting one.
void MMSExplorer::modelListItemPressed(QTreeWidgetItem* p_item, int /*column*/)
{
    QMimeData* data = nodeMimeData(p_item);
    if (data == nullptr)
        return;
    // Not deleted here, because Qt disposes of a QDrag once its drag has ended.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The returned action is ignored: nothing is taken out of the tree here, even when the drop
    // reports a move.
    explorerPrompts().runDrag(drag, Qt::MoveAction);
}

int32_t MMSExplorer::modelitemDoubleClicked(QTreeWidgetItem* p_item, int /*column*/)
{
    QString rootName;
    QString path;
    uint32_t levels = 0;
    if (!describeLeaf(p_item, &rootName, &path, &levels))
        return kExplorerFailed;
    return m_list->addParameter(rootName, path, levels);
}

void MMSExplorer::keyPressEvent(QKeyEvent* event)
{
    // The base class sees the key first. Return then acts like a double click on the tree's
    // current row; with no current row, describeLeaf refuses the null item.
    QMainWindow::keyPressEvent(event);
    if (event->key() == Qt::Key_Return)
        modelitemDoubleClicked(m_tree->currentItem(), 0);
}

void MMSExplorer::changeEditMode(bool /*isPreview*/)
{
}

// Shows the non-empty texts, one per line, in a single message. If all are empty or there are
// none, nothingDone is shown instead, so the user gets an answer either way.
void MMSExplorer::reportFiles(const QStringList& texts, const QString& title, const QString& nothingDone)
{
    QString message;
    for (const QString& text : texts) {
        if (!text.isEmpty())
            message += text + QLatin1Char('\n');
    }
    explorerPrompts().information(this, title, message.isEmpty() ? nothingDone : message);
}

void MMSExplorer::saveData()
{
    reportFiles(m_tree->storeDataFiles(), tr("Store data to files"), QStringLiteral("No files were saved!"));
}

void MMSExplorer::loadData()
{
    reportFiles(m_tree->loadDataFiles(), tr("Load data from files"), QStringLiteral("No files were loaded!"));
}

void MMSExplorer::searchParameter()
{
    // Lives on the stack, so runDialog has to block until the window is closed; its pointers to
    // the tree and the list are needed only that long.
    SearchParameterWindow search;
    search.setModelTree(m_tree);
    search.setMonitoringList(m_list);
    search.setModal(false);
    search.show();
    explorerPrompts().runDialog(&search);
}

// Writes the slider position to the bound model data, in a variant that fits the parameter's type.
// Float parameters and kOther match no branch and are left alone.
void MMSExplorer::paramsliderChanged(int value)
{
    IExplorerModelData* modelData = m_slider->modelData();
    if (modelData == nullptr)
        return;
    // The result code is not needed: a failed query gives kNone, which is 256 and matches none of
    // the tests below.
    const uint32_t code = modelData->getType(nullptr);
    // The masks group the type bits: 1, 2 and 4 take a signed value, 8, 16 and 32 an unsigned one.
    if ((code & ExplorerType::kSignedMask) != 0) {
        modelData->setValue(KVariant(static_cast<int32_t>(value)));
    } else if ((code & ExplorerType::kUnsignedMask) != 0) {
        modelData->setValue(KVariant(static_cast<uint32_t>(value)));
    } else if (code == ExplorerType::kString) {
        // A string parameter receives the decimal digits, with a length that leaves out the
        // terminator: 42 is passed with length 2.
        const QByteArray text = QByteArray::number(value);
        modelData->setValue(KVariant(text.constData(), static_cast<uint32_t>(text.size())));
    }
}

// ---- snapshot controls (no store is attached in this program) ------------------------------

void MMSExplorer::showSnapshot(uint32_t index)
{
    std::vector<char> key(m_snapshotStore->getKeySize(nullptr) + 1, '\0');
    if (m_snapshotStore->getKey(index, key.data(), static_cast<uint32_t>(key.size())) < 0)
        return;
    // The position is remembered as a key and not as an index. Each step looks the index up again,
    // and store and recall use the key directly.
    m_snapshotKey = QString::fromUtf8(key.data());
    // The length leaves out the terminator, so one byte is added: a title of 5 bytes gets a buffer
    // of 6. The buffer is zeroed, so it reads as an empty title if nothing is written.
    std::vector<char> title(m_snapshotStore->getTitleLength(key.data(), nullptr) + 1, '\0');
    m_snapshotStore->getTitle(key.data(), title.data(), static_cast<uint32_t>(title.size()));
    // Pads the index to three digits, so entry 7 titled Intro reads 007: Intro. The title is
    // filled in last, so a percent sign in it is not taken for a place marker.
    m_snapshotLabel->setText(
        QStringLiteral("%1: %2").arg(index, 3, 10, QLatin1Char('0')).arg(QString::fromUtf8(title.data())));
    m_storeAction->setEnabled(true);
    m_recallAction->setEnabled(true);
}

// Moves on to the next used entry, passing over unused ones: with entries 0 and 3 in use, a step
// from 0 shows 3. When no used entry follows, nothing changes and the search does not start over.
void MMSExplorer::incbuttonPressed()
{
    if (m_snapshotStore == nullptr)
        return;
    // Without a current key the start is -1, so the search below begins at entry 0.
    const int32_t start = m_snapshotKey.isEmpty()
        ? -1
        : m_snapshotStore->indexOf(m_snapshotKey.toUtf8().constData(), nullptr);
    const uint32_t count = m_snapshotStore->getCount(nullptr);
    for (uint32_t index = static_cast<uint32_t>(start + 1); index < count; ++index) {
        if (m_snapshotStore->isUsed(index, nullptr)) {
            showSnapshot(index);
            return;
        }
    }
}

// Moves back to the nearest used entry and stops at the first. Without a current key it does
// nothing, whereas incbuttonPressed would then begin at entry 0.
void MMSExplorer::decbuttonPressed()
{
    if (m_snapshotStore == nullptr || m_snapshotKey.isEmpty())
        return;
    // The bytes from toUtf8 live until the end of the statement, which is long enough for the call
    // but not for a pointer kept beyond it.
    const int32_t start = m_snapshotStore->indexOf(m_snapshotKey.toUtf8().constData(), nullptr);
    // The index is signed so that it can reach -1 and end the loop; an unsigned one would wrap
    // round.
    for (int32_t index = start - 1; index >= 0; --index) {
        if (m_snapshotStore->isUsed(static_cast<uint32_t>(index), nullptr)) {
            showSnapshot(static_cast<uint32_t>(index));
            return;
        }
    }
}

// Acts on the entry that showSnapshot displayed last, as recall does; without a store or a current
// key both do nothing.
void MMSExplorer::store()
{
    if (m_snapshotStore != nullptr && !m_snapshotKey.isEmpty())
        m_snapshotStore->store(m_snapshotKey.toUtf8().constData());
}

void MMSExplorer::recall()
{
    if (m_snapshotStore != nullptr && !m_snapshotKey.isEmpty())
        m_snapshotStore->recall(m_snapshotKey.toUtf8().constData());
}

void MMSExplorer::openSnapshotlist()
{
    if (m_snapshotStore == nullptr)
        return;
    // A local object, so runDialog may return only after the list has closed.
    SnapshotList list(m_snapshotStore, this);
    explorerPrompts().runDialog(&list);
}

bool MMSExplorer::eventFilter(QObject* watched, QEvent* event)
{
    // Wheel movement with a negative y, towards the user, steps to the next entry, and upward
    // movement to the previous one. Both use the button slots, so the same checks and limits
    // apply.
    if (event->type() == QEvent::Wheel && (watched == m_stepBox || watched == m_snapshotLabel)) {
        if (static_cast<QWheelEvent*>(event)->angleDelta().y() < 0)
            incbuttonPressed();
        else
            decbuttonPressed();
    }
    // Runs for wheel events as well, so the filter itself does not consume them.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace UI
