/*
 * Builds a form with one column per level of a node path and turns the chosen index ranges into a
 * list of addresses. The constructor lays out empty rows first; buildLevels then adds one widget
 * per level to the name, range, FROM and TO rows, so a position in one row names the same level in
 * the others. The two slots and expand find partner widgets through this shared position. The
 * slots keep FROM at or below TO while the user edits, and getAddresses walks the levels
 * recursively.
 */
#include "MMSExplorer/DecideAddressDialog.h"

#include "MMSExplorer/ExplorerTypes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>

namespace UI {

namespace {

constexpr int kRangePage = 1;
constexpr Qt::Alignment kLevelAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Gives null for a position outside the layout as well as for a widget of another class, so
// callers need just one check.
template <typename Widget> Widget* widgetAt(QBoxLayout* layout, int position)
{
    QLayoutItem* item = layout->itemAt(position);
    return item != nullptr ? qobject_cast<Widget*>(item->widget()) : nullptr;
}

QHBoxLayout* makeRow(const char* name)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QString::fromLatin1(name));
    return row;
}

} // namespace

DecideAddressDialog::DecideAddressDialog(int32_t /*mode*/, const QString& path, const uint32_t* highest,
    const uint32_t* current, uint32_t levels, QWidget* parent, int32_t* result)
    : QDialog(parent)
{
    buildForm();
    // The rows made by buildForm must exist before buildLevels can fill them.
    const int32_t built = buildLevels(path, highest, current, levels);
    if (result != nullptr && built != 1)
        *result = built;
}

void DecideAddressDialog::buildForm()
{
    setObjectName(QStringLiteral("DecideAddressDialogDesign"));
    setWindowTitle(QStringLiteral("DecideAddressDialog"));
    resize(491, 137);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_nodeLayout = makeRow("m_nodelayout");
    m_numberRangeLayout = makeRow("m_numberrangelayout");
    grid->addLayout(m_nodeLayout, 0, 0);
    grid->addLayout(m_numberRangeLayout, 1, 0);

    auto* stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    auto* page = new QWidget(stack);
    page->setObjectName(QStringLiteral("page"));
    auto* pageGrid = new QGridLayout(page);
    pageGrid->setObjectName(QStringLiteral("gridLayout_2"));
    m_numberLayout = makeRow("m_numberlayout");
    pageGrid->addLayout(m_numberLayout, 0, 0);
    auto* rangePage = new QWidget(stack);
    rangePage->setObjectName(QStringLiteral("page_2"));
    auto* rangeGrid = new QGridLayout(rangePage);
    rangeGrid->setObjectName(QStringLiteral("gridLayout_3"));
    auto* fromLabel = new QLabel(QStringLiteral("FROM"), rangePage);
    fromLabel->setObjectName(QStringLiteral("label"));
    fromLabel->setMaximumWidth(32);
    auto* toLabel = new QLabel(QStringLiteral("TO"), rangePage);
    toLabel->setObjectName(QStringLiteral("label_2"));
    toLabel->setMaximumWidth(32);
    m_fromNumberLayout = makeRow("m_fromNumberlayout");
    m_toNumberLayout = makeRow("m_toNumberlayout");
    rangeGrid->addWidget(fromLabel, 0, 0);
    rangeGrid->addWidget(toLabel, 1, 0);
    rangeGrid->addLayout(m_fromNumberLayout, 0, 2);
    rangeGrid->addLayout(m_toNumberLayout, 1, 2);
    stack->addWidget(page);
    stack->addWidget(rangePage);
    // Shows the page with the FROM and TO rows; the row on the first page gets no widgets.
    stack->setCurrentIndex(kRangePage);
    grid->addWidget(stack, 2, 0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// 1 when the path does not have `levels` parts: the caller's result stays as it was.
int32_t DecideAddressDialog::buildLevels(
    const QString& path, const uint32_t* highest, const uint32_t* current, uint32_t levels)
{
    if (highest == nullptr || current == nullptr)
        return kExplorerFailed;
    // An empty path still splits into one empty part, so with one level it passes the check below
    // and builds no column.
    const QStringList names = path.split(QLatin1Char('/'));
    if (static_cast<uint32_t>(names.size()) != levels)
        return 1;
    for (uint32_t level = 0; level < levels; ++level) {
        const QString& name = names.at(static_cast<int>(level));
        // An empty part counts as a level but gets no widgets. All four rows skip it together, so
        // their positions still agree.
        if (name.isEmpty())
            continue;
        const uint32_t high = highest[level];
        // A spin box holds an int, so a larger index is capped at INT32_MAX instead of turning
        // negative in the cast.
        const int maximum = static_cast<int>(qMin<uint32_t>(high, INT32_MAX));
        auto* nameLabel = new QLabel(name, this);
        nameLabel->setAlignment(kLevelAlignment);
        m_nodeLayout->addWidget(nameLabel);
        // A highest index of 0 leaves nothing to choose: the range text stays empty and both boxes
        // are disabled at 0.
        auto* rangeLabel = new QLabel(high != 0 ? QStringLiteral("( 0 - %1 )").arg(high) : QString(), this);
        rangeLabel->setAlignment(kLevelAlignment);
        m_numberRangeLayout->addWidget(rangeLabel);
        auto* from = new QSpinBox(this);
        auto* to = new QSpinBox(this);
        for (QSpinBox* box : { from, to }) {
            box->setAlignment(Qt::AlignRight);
            // The maximum has to come before the value: a new QSpinBox ends at 99, so a current
            // index of 120 would be cut to 99.
            box->setMaximum(maximum);
            box->setValue(static_cast<int>(qMin<uint32_t>(current[level], INT32_MAX)));
            box->setEnabled(high != 0);
        }
        m_fromNumberLayout->addWidget(from);
        m_toNumberLayout->addWidget(to);
        // Connected after the start values are set, so filling the boxes calls neither slot.
        connect(from, qOverload<int>(&QSpinBox::valueChanged), this, &DecideAddressDialog::changedFromSpinBox);
        connect(to, qOverload<int>(&QSpinBox::valueChanged), this, &DecideAddressDialog::changedToSpinBox);
    }
    return 0;
}

// Raises TO when FROM passes it: with FROM 2 and TO 5, entering 7 in FROM moves TO to 7. The level
// comes from the focused box. That also ends the chain, because the setValue on TO calls
// changedToSpinBox, which does not find the focused box in its own row.
void DecideAddressDialog::changedFromSpinBox(int i)
{
    const int position = m_fromNumberLayout->indexOf(QApplication::focusWidget());
    if (position < 0)
        return;
    if (auto* to = widgetAt<QSpinBox>(m_toNumberLayout, position); to != nullptr && to->value() < i)
        to->setValue(i);
}

// The mirror case lowers FROM: with FROM 4 and TO 6, entering 3 in TO moves FROM to 3.
void DecideAddressDialog::changedToSpinBox(int i)
{
    const int position = m_toNumberLayout->indexOf(QApplication::focusWidget());
    if (position < 0)
        return;
    if (auto* from = widgetAt<QSpinBox>(m_fromNumberLayout, position); from != nullptr && from->value() > i)
        from->setValue(i);
}

QStringList DecideAddressDialog::getAddresses() const
{
    QStringList addresses;
    if (m_nodeLayout->count() > 0)
        expand(0, QString(), &addresses);
    return addresses;
}

// Works depth first: each index of this level extends the prefix, and the last level writes the
// finished address. Names A and B with ranges 1 to 2 and 0 to 1 give A:1/B:0, A:1/B:1, A:2/B:0 and
// A:2/B:1.
bool DecideAddressDialog::expand(int level, const QString& prefix, QStringList* addresses) const
{
    auto* name = widgetAt<QLabel>(m_nodeLayout, level);
    auto* from = widgetAt<QSpinBox>(m_fromNumberLayout, level);
    auto* to = widgetAt<QSpinBox>(m_toNumberLayout, level);
    if (name == nullptr || from == nullptr || to == nullptr)
        return false;
    const bool last = level + 1 >= m_nodeLayout->count();
    for (int v = from->value(); v <= to->value(); ++v) {
        const QString text = prefix + QLatin1Char('/') + name->text() + QLatin1Char(':') + QString::number(v);
        if (!last) {
            if (!expand(level + 1, text, addresses))
                return false;
        } else {
            // Every level puts a slash in front of its part, so the leading one is dropped here.
            addresses->append(text.mid(1));
        }
    }
    return true;
}

} // namespace UI
