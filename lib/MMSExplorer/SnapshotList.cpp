/*
 * Lists the slots of a snapshot store and lets the user store, recall and rename them. Each table
 * row stands for the store index of the same number, and a click sets the current row that both
 * buttons work on. Store calls that concern an entry need its key, which readKey fetches into one
 * shared buffer just before use. Edits of a name reach the store through the model's dataChanged
 * signal, which is muted while a new row is filled in.
 */
#include "MMSExplorer/SnapshotList.h"

#include "MMSExplorer/ISnapshotStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>

namespace UI {

namespace {

// The order must match the header labels and the item list built in fillRows.
enum Column { NumberColumn = 0, NameColumn, IdColumn };

QStandardItem* fixedItem(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    return item;
}

// Pads to three digits, so 7 gives "007"; longer numbers are not cut.
QString numberText(int index)
{
    return QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

} // namespace

SnapshotList::SnapshotList(ISnapshotStore* store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    buildForm();
    const uint32_t keySize = m_store != nullptr ? m_store->getKeySize(nullptr) : 0;
    // Without a store or a key size, only the close button is connected, so neither of the other
    // buttons leads to a use of m_store.
    if (keySize == 0)
        return;
    // Sized once here; fillRows already reads keys into this buffer, so it has to come first.
    m_key.assign(keySize, '\0');
    fillRows();
    m_model.setHorizontalHeaderLabels({ tr("Number"), tr("Name"), tr("ID") });
    m_view->setModel(&m_model);
    m_storeButton->setEnabled(false);
    m_recallButton->setEnabled(false);
    connect(m_view, &QTreeView::clicked, this, &SnapshotList::currentChanged);
    // Connected after the rows are filled, so the initial titles are not written back to the
    // store.
    connect(&m_model, &QStandardItemModel::dataChanged, this, &SnapshotList::dataChanged);
    connect(m_storeButton, &QPushButton::pressed, this, &SnapshotList::storeButtonPressed);
    connect(m_recallButton, &QPushButton::pressed, this, &SnapshotList::recallButtonPressed);
}

void SnapshotList::buildForm()
{
    setObjectName(QStringLiteral("SnapshotListDesign"));
    setWindowTitle(QStringLiteral("Select Snapshot"));
    resize(500, 485);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("mp_snapshotList"));
    m_view->setRootIsDecorated(false);
    grid->addWidget(m_view, 0, 0);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_storeButton = new QPushButton(QStringLiteral("store"), this);
    // currentChanged looks both buttons up by these object names, so a renamed button would no
    // longer be enabled.
    m_storeButton->setObjectName(QStringLiteral("mp_storebutton"));
    m_recallButton = new QPushButton(QStringLiteral("recall"), this);
    m_recallButton->setObjectName(QStringLiteral("mp_recallbutton"));
    auto* closeButton = new QPushButton(QStringLiteral("close"), this);
    closeButton->setObjectName(QStringLiteral("m_closebutton"));
    buttons->addWidget(m_storeButton);
    buttons->addWidget(m_recallButton);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(closeButton);
    grid->addLayout(buttons, 1, 0);
    connect(closeButton, &QPushButton::pressed, this, &QDialog::reject);
}

bool SnapshotList::readKey(int row)
{
    // Clearing first keeps the tail of a longer, earlier key from remaining behind a shorter one.
    std::fill(m_key.begin(), m_key.end(), '\0');
    return m_store->getKey(static_cast<uint32_t>(row), m_key.data(), static_cast<uint32_t>(m_key.size())) >= 0;
}

bool SnapshotList::isRowUsed(int row)
{
    // A negative row means that nothing is chosen, and it must not reach the cast to an unsigned
    // index.
    return row >= 0 && m_store->isUsed(static_cast<uint32_t>(row), nullptr);
}

void SnapshotList::fillRows()
{
    const uint32_t count = m_store->getCount(nullptr);
    for (uint32_t index = 0; index < count; ++index) {
        const int row = static_cast<int>(index);
        // Unused slots get a row too, which keeps row numbers equal to store indexes; their cells
        // stay empty and read-only.
        QList<QStandardItem*> items { fixedItem(numberText(row)), fixedItem(QString()), fixedItem(QString()) };
        if (m_store->isUsed(index, nullptr) && readKey(row)) {
            items[NameColumn]->setEditable(true);
            items[IdColumn]->setText(QString::fromUtf8(m_key.data()));
            // One extra byte leaves room for the terminating zero: a title of 4 bytes gets a
            // buffer of 5.
            std::vector<char> title(m_store->getTitleLength(m_key.data(), nullptr) + 1, '\0');
            if (m_store->getTitle(m_key.data(), title.data(), static_cast<uint32_t>(title.size())) >= 0)
                items[NameColumn]->setText(QString::fromUtf8(title.data()));
        }
        m_model.insertRow(row, items);
    }
}

void SnapshotList::currentChanged(const QModelIndex& current)
{
    m_currentRow = current.row();
    if (auto* store = findChild<QPushButton*>(QStringLiteral("mp_storebutton")))
        store->setEnabled(true);
    // Any row can be stored to, but only a used one can be recalled.
    if (auto* recall = findChild<QPushButton*>(QStringLiteral("mp_recallbutton")))
        recall->setEnabled(isRowUsed(m_currentRow));
}

void SnapshotList::dataChanged(const QModelIndex& topleft, const QModelIndex& /*bottomright*/)
{
    // The key comes from the ID cell of the edited row, not from the shared buffer, which may hold
    // the key of another row.
    const QStandardItem* id = m_model.item(topleft.row(), IdColumn);
    if (m_filling || id == nullptr)
        return;
    m_store->setTitle(id->text().toUtf8().constData(), topleft.data().toString().toUtf8().constData());
}

void SnapshotList::recallButtonPressed()
{
    // The slot is checked again at the press, and its key is fetched anew because the buffer may
    // have been overwritten since the click.
    if (isRowUsed(m_currentRow) && readKey(m_currentRow))
        m_store->recall(m_key.data());
}

void SnapshotList::storeButtonPressed()
{
    if (m_currentRow < 0)
        return;
    // A used slot is stored again under its present key, and its title stays as it is.
    if (isRowUsed(m_currentRow)) {
        if (readKey(m_currentRow))
            m_store->store(m_key.data());
        return;
    }
    // The entry has to be created before its key can be read; if either fails, the row is left
    // unchanged.
    if (m_store->create(static_cast<uint32_t>(m_currentRow)) < 0 || !readKey(m_currentRow))
        return;
    auto* name = new QStandardItem(QString());
    name->setEditable(true);
    const QString key = QString::fromUtf8(m_key.data());
    // Filling the row must not rename the entry before it is stored.
    m_filling = true;
    // setItem hands each new item to the model, which deletes the one it replaces, and also emits
    // dataChanged.
    for (int column = NumberColumn; column <= IdColumn; ++column)
        m_model.setItem(m_currentRow, column,
            column == NumberColumn ? fixedItem(numberText(m_currentRow)) : column == NameColumn ? name : fixedItem(key));
    m_filling = false;
    m_store->store(m_key.data());
    // The empty title matches the empty Name cell, which the user can edit from now on.
    m_store->setTitle(m_key.data(), "");
}

} // namespace UI
