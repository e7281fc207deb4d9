/*
 * Shows one checkable row per model root, with the node names of its definition below it, and ties
 * each root to a data file picked in a combo box in the second column. Collections arrive through
 * addCollection, which builds the rows and lists the matching files in the working directory.
 * Storing and loading share one loop that walks the checked roots and passes a path to the
 * collection registered for that row. The map from row to collection holds plain pointers that are
 * not deleted here, so a collection must outlive its use by the tree.
 */
#include "MMSExplorer/ModelParameterList.h"

#include "MMSExplorer/ExplorerPrompts.h"
#include "MMSExplorer/ExplorerTypes.h"
#include "MMSExplorer/IExplorerModelDataCollection.h"

#include <QComboBox>
#include <QDir>

#include <cstdio>

namespace UI {

namespace {

const QStringList& headerLabels()
{
    static const QStringList labels { QStringLiteral("Parameter"), QStringLiteral("Filename") };
    return labels;
}

// Path building, the file search and the reported texts share this prefix, so a change here must
// suit all three. Root "R" with the name "x" gives the file "R - x.kmp".
QString rootPrefix(const QString& rootName)
{
    return rootName + QStringLiteral(" - ");
}

const QString kDataFileSuffix = QStringLiteral(".kmp");

// A name chosen for a new data file must keep the file in the working directory.
bool isAcceptableFileName(const QString& name)
{
    // Two dots are refused anywhere in the name, so "a..b" is turned down as well as "..".
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QStringLiteral(".."));
}

} // namespace

ModelParameterList::ModelParameterList(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderLabels(headerLabels());
    setMaximumWidth(350);
    setColumnWidth(0, 200);
}

QString ModelParameterList::dataFilePath(const QString& rootName, const QString& name)
{
    return QDir::currentPath() + QLatin1Char('/') + rootPrefix(rootName) + name + kDataFileSuffix;
}

QComboBox* ModelParameterList::fileChoice(QTreeWidgetItem* rootItem) const
{
    // Gives null for a null item and for a row without a combo box, such as the node rows below a
    // root; callers have to check.
    return rootItem != nullptr ? qobject_cast<QComboBox*>(itemWidget(rootItem, 1)) : nullptr;
}

int32_t ModelParameterList::addCollection(IExplorerModelDataCollection* collection)
{
    if (collection == nullptr)
        return kExplorerFailed;
    const QString rootName = QString::fromUtf8(collection->getName());
    // The map is keyed by row, so finding a root by name takes a walk over the entries. Replacing
    // the pointer keeps the file choice and check state of the row.
    for (auto& entry : m_roots) {
        if (entry.first->text(0) == rootName) {
            entry.second = collection;
            return 0;
        }
    }
    auto* rootItem = new QTreeWidgetItem(this);
    rootItem->setText(0, rootName);
    rootItem->setIcon(0, QIcon(QStringLiteral(":/MMSExplorer/realIcon")));
    rootItem->setFlags(rootItem->flags() | Qt::ItemIsUserCheckable);
    rootItem->setCheckState(0, Qt::Checked);
    auto* choice = new QComboBox();
    // These two entries stand at kFileChoiceNone and kFileChoiceNew. They are added before the
    // connection below, so the combo's first move to index 0 does not reach fileAssignChanged.
    choice->addItems({ QString(), tr("new...") });
    setItemWidget(rootItem, 1, choice);
    connect(choice, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this, choice](int index) { fileAssignChanged(choice->itemText(index)); });
    buildSubtree(collection, rootItem, std::string());
    fillFileChoices(choice, rootName);
    m_roots[rootItem] = collection;
    return 0;
}

// Recurses depth first, passing the path down with a trailing slash: the root uses "", its child
// "a" uses "a/", and a child "b" of that uses "a/b/". A child whose name can't be read is skipped,
// and a branch whose child count fails just stays without children, since the nested result is not
// looked at.
int32_t ModelParameterList::buildSubtree(
    IExplorerModelDataCollection* collection, QTreeWidgetItem* parent, const std::string& path)
{
    int32_t result = 0;
    const uint32_t count = collection->getChildCount(path, &result);
    if (result < 0)
        return kExplorerFailed;
    for (uint32_t index = 0; index < count; ++index) {
        std::string name;
        if (collection->getChildName(path, index, &name) < 0)
            continue;
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, QString::fromUtf8(name.c_str()));
        buildSubtree(collection, item, path + name + "/");
    }
    return 0;
}

void ModelParameterList::fillFileChoices(QComboBox* choice, const QString& rootName)
{
    const QStringList files = QDir::current().entryList(
        { rootPrefix(rootName) + QStringLiteral("*") + kDataFileSuffix }, QDir::Files, QDir::Name);
    // Adding and removing entries can move the current index; blocking the signals keeps that from
    // being taken for a user's choice.
    const QSignalBlocker quiet(choice);
    while (choice->count() > kFileChoiceNew + 1)
        choice->removeItem(choice->count() - 1);
    // The separator takes index 2, so the file names start at kFirstFileChoice, which is 3.
    choice->insertSeparator(kFileChoiceNew + 1);
    for (QString file : files)
        choice->addItem(file.remove(rootPrefix(rootName)).remove(kDataFileSuffix));
}

void ModelParameterList::fileAssignChanged(const QString& text)
{
    // The signal does not say which row the combo belongs to. The current row stands in for it,
    // which works because paintEvent shows the combo of the current root and hides the others.
    QTreeWidgetItem* current = currentItem();
    if (current == nullptr)
        return;
    current->setText(1, text);
    QComboBox* choice = fileChoice(current);
    if (choice != nullptr && choice->currentIndex() == kFileChoiceNew)
        askNewFileName(current, choice);
}

void ModelParameterList::askNewFileName(QTreeWidgetItem* rootItem, QComboBox* choice)
{
    const QString rootName = rootItem->text(0);
    QString name;
    // On cancel or a refused name the combo stays on "new...", which runOnDataFiles treats as no
    // file.
    if (!explorerPrompts().textInput(
            this, tr("New file name"), QDir::currentPath() + QLatin1Char('/') + rootPrefix(rootName), &name)
        || !isAcceptableFileName(name))
        return;
    choice->addItem(name);
    // This emits the index change and so re-enters fileAssignChanged, which writes the name into
    // column 1. It does not prompt again, because the new entry lies past kFileChoiceNew: with two
    // files listed it gets index 5.
    choice->setCurrentIndex(choice->count() - 1);
    std::printf("%s\n", choice->currentText().toUtf8().constData());
    const auto collection = m_roots.find(rootItem);
    if (choice->currentIndex() > kFileChoiceNew && collection != m_roots.end())
        collection->second->saveToFile(dataFilePath(rootName, choice->currentText()).toUtf8().constData());
}

QStringList ModelParameterList::storeDataFiles()
{
    return runOnDataFiles(true);
}

QStringList ModelParameterList::loadDataFiles()
{
    return runOnDataFiles(false);
}

// Unchecked roots add no text, while a checked root adds one whether or not it succeeds. A caller
// can therefore count the checked roots by the list size and the failures by the empty texts.
QStringList ModelParameterList::runOnDataFiles(bool storing)
{
    QStringList texts;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* rootItem = topLevelItem(i);
        if (rootItem->checkState(0) != Qt::Checked)
            continue;
        const auto collection = m_roots.find(rootItem);
        QComboBox* choice = fileChoice(rootItem);
        if (collection == m_roots.end() || choice == nullptr) {
            texts.append(QString());
            continue;
        }
        if (storing)
            std::printf("%s\n", choice->currentText().toUtf8().constData());
        // Index 0 is the blank entry and 1 is "new...", neither of which names a file.
        if (choice->currentIndex() <= kFileChoiceNew) {
            texts.append(QString());
            continue;
        }
        const QString rootName = rootItem->text(0);
        const QByteArray path = dataFilePath(rootName, choice->currentText()).toUtf8();
        const int32_t result = storing ? collection->second->saveToFile(path.constData())
                                       : collection->second->loadFromFile(path.constData());
        texts.append(result == 0 ? rootPrefix(rootName) + choice->currentText() + kDataFileSuffix : QString());
    }
    return texts;
}

// Keeps the combos in step with the current row at each repaint. fileAssignChanged depends on
// this, as it takes the current row to be the one whose combo was used.
void ModelParameterList::paintEvent(QPaintEvent* event)
{
    QTreeWidget::paintEvent(event);
    QTreeWidgetItem* current = currentItem();
    for (const auto& entry : m_roots) {
        QComboBox* choice = fileChoice(entry.first);
        if (choice == nullptr)
            continue;
        const bool isCurrent = entry.first == current;
        choice->setVisible(isCurrent);
        choice->setEnabled(isCurrent);
    }
}

} // namespace UI
