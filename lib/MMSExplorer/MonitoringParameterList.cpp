/*
 * Keeps a flat list of watched parameters, each row built around the model data that a registered
 * root returns for an address. Addresses come from a dropped tree node, from re-addressing a row,
 * from a list file or from a paste; the first two go through a range dialog before the rows are
 * added. Roots must be registered with addCollection beforehand, since an address whose root is
 * unknown gives no row. Edits go from the item delegate back to the row being edited, and the
 * shared slider follows the current row when its type is an integer. The registered collections
 * are held as plain pointers and not deleted here.
 */
#include "MMSExplorer/MonitoringParameterList.h"

#include "MMSExplorer/DecideAddressDialog.h"
#include "MMSExplorer/ExplorerPrompts.h"
#include "MMSExplorer/ExplorerTypes.h"
#include "MMSExplorer/IExplorerModelData.h"
#include "MMSExplorer/IExplorerModelDataCollection.h"
#include "MMSExplorer/ItemDelegate.h"
#include "MMSExplorer/MonitoringParameterListItem.h"
#include "MMSExplorer/ParameterSlider.h"

#include <QDataStream>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextStream>

#include <memory>

namespace UI {

// Marks a drag that comes from the model tree; dropEvent uses it to tell a new parameter from a
// row being moved within the list.
const char* const MonitoringParameterList::kNodeMimeType = "vesta900/modelnode";

namespace {

const QStringList& headerLabels()
{
    static const QStringList labels { QStringLiteral("Address"), QStringLiteral("Current"), QStringLiteral("Max"),
        QStringLiteral("Min"), QStringLiteral("Default"), QStringLiteral("State"), QStringLiteral("Type") };
    return labels;
}

// The parts of an address after its leading "/"s: the root name first.
QStringList addressParts(const QString& address)
{
    // Splitting "/R/a:0" gives "", "R" and "a:0", and the loop drops the empty first part. An
    // empty address or one made of slashes alone ends up with no parts, which callers must check
    // before taking the first.
    QStringList parts = address.split(QLatin1Char('/'));
    while (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    return parts;
}

// One line of a list file without its line end; false at the end of the device. A line longer
// than the cap is read to its end and reported too long.
bool readListLine(QIODevice* device, QByteArray* line, bool* tooLong)
{
    line->clear();
    *tooLong = false;
    bool readSomething = false;
    char c = 0;
    while (device->getChar(&c)) {
        readSomething = true;
        if (c == '\n')
            break;
        // Bytes past the cap are dropped but still read, so the next call starts at the following
        // line and not in the middle of this one.
        if (line->size() < MonitoringParameterList::kMaxListLineBytes)
            line->append(c);
        else
            *tooLong = true;
    }
    // Accepts files with CR LF line ends as well as plain LF.
    if (line->endsWith('\r'))
        line->chop(1);
    // A last line without a line end still counts, because at least one byte was read. A blank
    // line also returns true, with an empty result.
    return readSomething;
}

} // namespace

MonitoringParameterList::MonitoringParameterList(QWidget* parent, ParameterSlider* slider)
    : QTreeWidget(parent)
    , m_slider(slider)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    setHeaderLabels(headerLabels());
    // The view does not take ownership of a delegate, so the list is made its parent to have it
    // deleted along with the list.
    auto* delegate = new ItemDelegate(this);
    setItemDelegate(delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(delegate, &ItemDelegate::editingFinished, this, &MonitoringParameterList::currentDataEdited);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &MonitoringParameterList::doubleClicked);
    connect(this, &QTreeWidget::itemPressed, this, &MonitoringParameterList::pressed);
    connect(this, &QTreeWidget::currentItemChanged, this, &MonitoringParameterList::modelitemChanged);
}

MonitoringParameterListItem* MonitoringParameterList::row(int index) const
{
    // Null for an index out of range or for an item of another class, so callers test the result.
    return dynamic_cast<MonitoringParameterListItem*>(topLevelItem(index));
}

int32_t MonitoringParameterList::addCollection(IExplorerModelDataCollection* collection)
{
    // A null collection is ignored and still reported as 0. A second collection with the same name
    // takes the place of the first, but rows already made keep the model data they were built
    // with.
    if (collection != nullptr)
        m_roots[QString::fromUtf8(collection->getName())] = collection;
    return 0;
}

// ---- adding rows -------------------------------------------------------------------------------

int32_t MonitoringParameterList::addItem(const QString& rootName, const QString& address)
{
    // The address here is without its root name, which is passed separately and picks the
    // collection.
    const auto root = m_roots.find(rootName);
    if (root == m_roots.end())
        return kExplorerFailed;
    IExplorerModelData* modelData = nullptr;
    if (root->second->getModelData(address.toStdString(), &modelData) < 0 || modelData == nullptr)
        return kExplorerFailed;
    int32_t result = 0;
    auto* made = new MonitoringParameterListItem(modelData, this, &result);
    // A row that failed to build is deleted before it can become current, so neither the selection
    // nor the slider ever refers to it.
    if (result < 0) {
        delete made;
        return result;
    }
    // Making the row current also emits currentItemChanged, which lets modelitemChanged bind the
    // slider to it.
    setCurrentItem(made);
    made->setSelected(true);
    return result;
}

// Turns a node path into full addresses by asking the user for the indexes. The path must have
// exactly as many parts as there are levels, and current needs at least one start index per level.
// Mismatches, lookup failures and a cancelled dialog all give an empty list.
QStringList MonitoringParameterList::chooseAddresses(
    const QString& rootName, const QString& path, const std::vector<uint32_t>& current, uint32_t levels)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.isEmpty() || static_cast<uint32_t>(parts.size()) != levels || current.size() < levels)
        return QStringList();
    const auto root = m_roots.find(rootName);
    if (root == m_roots.end())
        return QStringList();
    std::vector<uint32_t> highest(levels, 0);
    QString prefix;
    // Finds the highest index of each level with the levels above it held at index 0. For the path
    // "a/b" it asks for "a:0" at level 1 and "a:0/b:0" at level 2; counts of 4 and 8 give the
    // highest indexes 3 and 7.
    for (uint32_t level = 1; level <= levels; ++level) {
        prefix += parts.at(static_cast<int>(level - 1)) + QStringLiteral(":0");
        int32_t result = 0;
        const uint32_t count = root->second->getIndexCount(prefix.toStdString(), level, &result);
        // A count of 0 has to stop here, because the unsigned count - 1 below would wrap to a huge
        // upper limit.
        if (result < 0 || count == 0)
            return QStringList();
        highest[level - 1] = count - 1;
        prefix += QLatin1Char('/');
    }
    int32_t built = 0;
    DecideAddressDialog dialog(DecideAddressDialog::kRangeMode, path, highest.data(), current.data(), levels,
        parentWidget(), &built);
    // The dialog reports through built whether it was set up properly, and it is not run if that
    // failed.
    if (built != 0 || explorerPrompts().runDialog(&dialog) != QDialog::Accepted)
        return QStringList();
    return dialog.getAddresses();
}

// Stops at the first address that fails and returns its error; rows added before it stay. An empty
// list returns 0, so cancelling the dialog does not count as a failure.
int32_t MonitoringParameterList::addRows(const QString& rootName, const QStringList& addresses)
{
    int32_t result = 0;
    for (const QString& address : addresses) {
        result = addItem(rootName, address);
        if (result < 0)
            break;
    }
    return result;
}

int32_t MonitoringParameterList::addParameter(const QString& rootName, const QString& path, uint32_t levels)
{
    // A dropped node carries no indexes, so the dialog starts from 0 at each level.
    const std::vector<uint32_t> current(levels, 0);
    return addRows(rootName, chooseAddresses(rootName, path, current, levels));
}

// Takes the row's address apart, offers its indexes as the start values of the dialog and adds the
// chosen addresses as new rows; the row itself stays. For "R/a:1/b:2" the root is "R", the path
// "a/b", the indexes 1 and 2 and the level count 2.
int32_t MonitoringParameterList::readdress(MonitoringParameterListItem* row)
{
    QStringList parts = addressParts(row->text(MonitoringParameterListItem::Address));
    if (parts.isEmpty())
        return kExplorerFailed;
    const QString rootName = parts.takeFirst();
    if (m_roots.find(rootName) == m_roots.end() || parts.isEmpty())
        return kExplorerFailed;
    QStringList names;
    std::vector<uint32_t> indexes;
    for (const QString& part : parts) {
        const QStringList nameAndIndex = part.split(QLatin1Char(':'));
        bool ok = false;
        // A part must be a name, one colon and a decimal number. Otherwise ok stays or turns false
        // and nothing is added.
        const uint32_t index = nameAndIndex.size() == 2 ? nameAndIndex.at(1).toUInt(&ok, 10) : 0;
        if (!ok)
            return kExplorerFailed;
        names.append(nameAndIndex.at(0));
        indexes.push_back(index);
    }
    const uint32_t levels = static_cast<uint32_t>(names.size());
    return addRows(rootName, chooseAddresses(rootName, names.join(QLatin1Char('/')), indexes, levels));
}

int32_t MonitoringParameterList::paste()
{
    // Before anything has been copied the address is empty and has no parts, so the paste ends
    // here.
    const QStringList parts = addressParts(m_copiedAddress);
    if (parts.isEmpty())
        return kExplorerFailed;
    const auto root = m_roots.find(parts.first());
    if (root == m_roots.end())
        return kExplorerFailed;
    IExplorerModelData* modelData = nullptr;
    if (root->second->getModelData(m_copiedAddress.toStdString(), &modelData) < 0 || modelData == nullptr)
        return 0;
    int32_t result = 0;
    auto* made = new MonitoringParameterListItem(modelData, this, &result);
    setCurrentItem(made);
    if (result < 0) {
        delete made;
        return kExplorerFailed;
    }
    return 0;
}

void MonitoringParameterList::refresh()
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (MonitoringParameterListItem* item = row(i))
            item->update();
    }
}

// ---- drag and drop -----------------------------------------------------------------------------

void MonitoringParameterList::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts without asking the base class, so that tree nodes with their own MIME type can enter
    // along with rows of this list.
    event->accept();
}

void MonitoringParameterList::dragMoveEvent(QDragMoveEvent* event)
{
    event->accept();
}

void MonitoringParameterList::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data != nullptr && data->hasFormat(QString::fromLatin1(kNodeMimeType))) {
        QByteArray payload = data->data(QString::fromLatin1(kNodeMimeType));
        QDataStream stream(&payload, QIODevice::ReadOnly);
        QString rootName;
        QString path;
        QString levels;
        // The read order must match the order in which the payload was written: root name, path,
        // level count. The level count travels as text and is converted below; text that is not a
        // number becomes 0, which chooseAddresses rejects.
        stream >> rootName >> path >> levels;
        event->accept();
        addParameter(rootName, path, levels.toUInt());
        return;
    }
    // Rows are reordered, never nested.
    if (QTreeWidgetItem* target = itemAt(event->pos()))
        target->setFlags(target->flags() & ~Qt::ItemIsDropEnabled);
    QTreeWidget::dropEvent(event);
}

// ---- editing and keys --------------------------------------------------------------------------

void MonitoringParameterList::editValue(MonitoringParameterListItem* row)
{
    // The row is editable just long enough for editItem to open the editor, which it refuses to do
    // without the flag. Clearing it afterwards keeps the view's own edit triggers from opening an
    // editor on other columns, and the open editor is not affected.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    // currentDataEdited gets no row from the delegate's signal, so the row has to be remembered
    // before the editor opens.
    m_editingItem = row;
    editItem(row, MonitoringParameterListItem::Current);
    row->setFlags(row->flags() & ~Qt::ItemIsEditable);
}

void MonitoringParameterList::currentDataEdited()
{
    if (m_editingItem == nullptr)
        return;
    // By now the editor's text is in the Current column; commitText hands it to the row.
    m_editingItem->commitText(m_editingItem->text(MonitoringParameterListItem::Current));
}

void MonitoringParameterList::doubleClicked(QTreeWidgetItem* p_item, int column)
{
    auto* item = dynamic_cast<MonitoringParameterListItem*>(p_item);
    if (item == nullptr)
        return;
    if (column == MonitoringParameterListItem::Address)
        readdress(item);
    else if (column == MonitoringParameterListItem::Current)
        editValue(item);
}

void MonitoringParameterList::deleteSelectedRows()
{
    // The list is a copy, so deleting rows does not disturb the loop.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (QTreeWidgetItem* item : selected) {
        // Without this reset, a later end of editing would reach a deleted row through
        // currentDataEdited.
        if (item == m_editingItem)
            m_editingItem = nullptr;
        delete item;
    }
}

void MonitoringParameterList::keyPressEvent(QKeyEvent* event)
{
    // An exact match: Ctrl together with Shift or Alt does not count as control here.
    const bool control = event->modifiers() == Qt::ControlModifier;
    if (event->key() == Qt::Key_Delete)
        deleteSelectedRows();
    if (event->key() == Qt::Key_V && control)
        paste();
    // The current item is read after the delete and paste above, so this never works on a row that
    // was just deleted.
    if (auto* current = dynamic_cast<MonitoringParameterListItem*>(currentItem())) {
        switch (event->key()) {
        // Plus, minus and Return end here and do not reach the base class, where plus and minus
        // would expand or collapse the item. The other keys go on to the base class after their
        // own action.
        case Qt::Key_Plus: current->increment(); return;
        case Qt::Key_Minus: current->decrement(); return;
        case Qt::Key_Return: return;
        case Qt::Key_C:
            if (control)
                m_copiedAddress = current->text(MonitoringParameterListItem::Address);
            break;
        case Qt::Key_F1: readdress(current); break;
        case Qt::Key_F2: editValue(current); break;
        default: break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

// ---- slider ------------------------------------------------------------------------------------

void MonitoringParameterList::bindSlider(MonitoringParameterListItem* row, bool bind)
{
    if (m_slider == nullptr)
        return;
    // A null row counts as not an integer, so the test guards the use of row on the next line as
    // well.
    const bool integer = row != nullptr && ExplorerType::isInteger(row->modelData()->getType(nullptr));
    // Passing null detaches the slider, which happens for types other than integer and when bind
    // is false.
    m_slider->setModelData(bind && integer ? row->modelData() : nullptr);
}

void MonitoringParameterList::pressed(QTreeWidgetItem* p_item, int /*column*/)
{
    auto* item = dynamic_cast<MonitoringParameterListItem*>(p_item);
    if (item == nullptr || item->modelData() == nullptr)
        return;
    // With several rows selected the slider has no single target, so it is detached.
    bindSlider(item, selectedItems().size() == 1);
}

void MonitoringParameterList::modelitemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem* /*p_previos*/)
{
    auto* item = dynamic_cast<MonitoringParameterListItem*>(p_current);
    // A row without model data leaves the slider as it was. No current row at all, as after the
    // last one is deleted, goes on and detaches it.
    if (item != nullptr && item->modelData() == nullptr)
        return;
    bindSlider(item, item != nullptr);
}

// ---- display -----------------------------------------------------------------------------------

void MonitoringParameterList::toHex(bool isChecked)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (MonitoringParameterListItem* item = row(i))
            item->setHexDisplay(isChecked);
    }
}

void MonitoringParameterList::resetColor()
{
    // An empty variant removes the stored foreground, so the cell is drawn in the view's default
    // text colour again.
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setData(MonitoringParameterListItem::Current, Qt::ForegroundRole, QVariant());
}

void MonitoringParameterList::sortAscend()
{
    sortItems(MonitoringParameterListItem::Address, Qt::AscendingOrder);
}

void MonitoringParameterList::sortDescend()
{
    sortItems(MonitoringParameterListItem::Address, Qt::DescendingOrder);
}

// ---- list files --------------------------------------------------------------------------------

QString MonitoringParameterList::askListFile(bool opening)
{
    IExplorerPrompts& prompts = explorerPrompts();
    return opening ? prompts.openFileName(this, tr("Open File"), QStringLiteral("./"), tr("list file (*.alf)"))
                   : prompts.saveFileName(this, tr("Save File"), QStringLiteral("./"), tr("list file (*.alf)"));
}

// Appends one row per line to those already listed. "R/a:0/b:1" is split into the root "R" and the
// address "a:0/b:1". Overlong lines are skipped, and so are lines that addItem can't resolve, as
// its result is not used. A line without any parts ends the reading with false, while the rows
// added up to then stay.
bool MonitoringParameterList::readList(QIODevice* device)
{
    QByteArray line;
    bool tooLong = false;
    while (readListLine(device, &line, &tooLong)) {
        if (tooLong)
            continue;
        QStringList parts = addressParts(QString::fromUtf8(line));
        if (parts.isEmpty())
            return false;
        const QString rootName = parts.takeFirst();
        addItem(rootName, parts.join(QLatin1Char('/')));
    }
    return true;
}

void MonitoringParameterList::open()
{
    const QString fileName = askListFile(true);
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The name is kept only after a complete read; save() then writes back to it without asking.
    if (readList(&file))
        m_listFileName = fileName;
}

int32_t MonitoringParameterList::writeList(QIODevice* device) const
{
    QTextStream stream(device);
    // Must match readList, which decodes each line as UTF-8.
    stream.setCodec("UTF-8");
    for (int i = 0; i < topLevelItemCount(); ++i)
        stream << topLevelItem(i)->text(MonitoringParameterListItem::Address) << '\n';
    // The stream buffers its output, so it has to be flushed before the status can show a failed
    // write.
    stream.flush();
    return stream.status() == QTextStream::Ok ? 0 : kExplorerFailed;
}

bool MonitoringParameterList::writeListTo(const QString& fileName) const
{
    // An empty name means a cancelled dialog or, when called from save(), that no list has been
    // opened yet.
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    writeList(&file);
    return true;
}

void MonitoringParameterList::save()
{
    // The dialog comes up when there is no remembered name or when that file can't be opened for
    // writing.
    if (!writeListTo(m_listFileName))
        writeListTo(askListFile(false));
}

void MonitoringParameterList::saveAs()
{
    writeListTo(askListFile(false));
}

} // namespace UI
