/*
 * Searches the first column of the model tree for a keyword and lists each hit as a tagged path
 * from the root down. A double click takes that text apart again and passes root name, remaining
 * path and level count to the monitoring list. The result text is the only link between the two
 * steps, so its format must match in both. Tree and list are set from outside and may be null.
 */
#include "MMSExplorer/SearchParameterWindow.h"

#include "MMSExplorer/ModelParameterList.h"
#include "MMSExplorer/MonitoringParameterList.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>

namespace UI {

// The slash ends the tag, so splitting a result line at slashes yields the tag with its trailing
// space as the first part.
const char* const SearchParameterWindow::kParameterPrefix = "[PRM] /";
const char* const SearchParameterWindow::kCollectionPrefix = "[COL] /";

namespace {

QFont sizedFont(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

} // namespace

SearchParameterWindow::SearchParameterWindow()
    : QDialog(nullptr)
{
    buildForm();
    connect(m_searchButton, &QPushButton::pressed, this, &SearchParameterWindow::searchButtonPressed);
    connect(m_resultView, &QListWidget::itemDoubleClicked, this, &SearchParameterWindow::itemDoubleClicked);
}

// Positions are fixed and no layout is used, so resizing the dialog does not move the widgets.
// Each widget has the dialog as parent and is deleted with it.
void SearchParameterWindow::buildForm()
{
    setObjectName(QStringLiteral("SearchParameterWindowDesign"));
    setWindowTitle(QStringLiteral("SearchParameterWindow"));
    resize(708, 326);
    setFocusPolicy(Qt::NoFocus);
    m_searchButton = new QPushButton(QStringLiteral("Search"), this);
    m_searchButton->setObjectName(QStringLiteral("SearchButton"));
    m_searchButton->setGeometry(530, 20, 81, 31);
    auto* label = new QLabel(QStringLiteral("Keyword"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(70, 20, 71, 31);
    label->setFont(sizedFont(label->font(), 12));
    label->setMargin(-1);
    label->setIndent(5);
    m_textBar = new QLineEdit(this);
    m_textBar->setObjectName(QStringLiteral("TextBar"));
    m_textBar->setGeometry(180, 20, 341, 31);
    m_textBar->setFont(sizedFont(m_textBar->font(), 11));
    m_resultView = new QListWidget(this);
    m_resultView->setObjectName(QStringLiteral("ResultView"));
    m_resultView->setGeometry(20, 90, 671, 221);
    m_caseSensitivity = new QCheckBox(QStringLiteral("大小文字の区別"), this);
    m_caseSensitivity->setObjectName(QStringLiteral("CaseSensitivity"));
    m_caseSensitivity->setGeometry(180, 60, 111, 16);
}

void SearchParameterWindow::searchButtonPressed()
{
    // Cleared before the tree is tested, so old hits vanish even when there is nothing to search.
    m_resultView->clear();
    const QString keyword = m_textBar->text();
    if (m_tree == nullptr)
        return;
    const Qt::MatchFlags flags = Qt::MatchContains | Qt::MatchRecursive
        | (m_caseSensitivity->checkState() != Qt::Unchecked ? Qt::MatchCaseSensitive : Qt::MatchFlags());
    for (QTreeWidgetItem* found : m_tree->findItems(keyword, flags, 0)) {
        QStringList names;
        // Climbing from the hit to its root and prepending gives the names in root-first order:
        // Gain below Eq below Main is listed as "[PRM] /Main/Eq/Gain".
        for (QTreeWidgetItem* item = found; item != nullptr; item = item->parent())
            names.prepend(item->text(0));
        // A node without children is listed as a parameter, any other as a collection.
        const char* prefix = found->childCount() == 0 ? kParameterPrefix : kCollectionPrefix;
        m_resultView->addItem(QString::fromLatin1(prefix) + names.join(QLatin1Char('/')));
    }
}

void SearchParameterWindow::itemDoubleClicked(QListWidgetItem* p_targetItem)
{
    if (p_targetItem == nullptr)
        return;
    QStringList parts = p_targetItem->text().split(QLatin1Char('/'));
    // Collection lines carry the other tag and are ignored; the trailing space belongs to the
    // comparison.
    if (parts.first() != QLatin1String("[PRM] "))
        return;
    parts.removeFirst();
    for (const QString& part : parts)
        std::printf("%s\n", part.toUtf8().constData());
    if (parts.isEmpty())
        return;
    // The root travels apart from the path, so Main, Eq, Gain becomes root Main, path "Eq/Gain"
    // and 2 levels.
    const QString rootName = parts.takeFirst();
    if (m_list != nullptr)
        m_list->addParameter(rootName, parts.join(QLatin1Char('/')), static_cast<uint32_t>(parts.size()));
}

} // namespace UI
