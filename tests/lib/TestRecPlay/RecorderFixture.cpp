/*
 * Sets up the recorder models for each test and takes them down again. SetUp() enters a temporary
 * folder and starts the timer that drains the root; the test then calls makeModels(), which writes
 * the settings, then makes, links and initializes the models. Selection runs in a circle: a model
 * emits selectRow, the view selects, and the view's selection model reports back to the model.
 */
#include "RecorderFixture.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QStandardPaths>

namespace RecPlayTest {

namespace {

// Selects a row as the window's lists do; -1 clears the selection.
void selectInView(QTableView* view, int row)
{
    if (row < 0)
        view->clearSelection();
    else
        view->selectRow(row);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // The destructor closes the file on return, so the bytes are written out before the caller
    // goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

void RecorderFixture::SetUpTestSuite()
{
    // Qt needs an application object before any widget is made, and makeModels() creates table
    // views.
    ExplorerTest::ensureApplication();
    // Sends QStandardPaths to separate test locations, so a relative output folder does not land
    // in the user's own data.
    QStandardPaths::setTestModeEnabled(true);
}

void RecorderFixture::SetUp()
{
    ASSERT_TRUE(m_work.isValid());
    // The working folder belongs to the whole process, so TearDown() has to put it back for later
    // tests.
    m_previousFolder = QDir::currentPath();
    QDir::setCurrent(m_work.path());
    m_mixing = std::make_unique<ExplorerTest::TestRoot>(ExplorerTest::kMixingDefinition, "Mixing");
    m_drain = std::make_unique<QTimer>();
    QObject::connect(m_drain.get(), &QTimer::timeout, [this] { m_mixing->core()->processChanges(); });
    m_drain->start(30);
}

void RecorderFixture::TearDown()
{
    // The order matters: the models observe the root, and the timer's lambda dereferences
    // m_mixing, so both go before it. The working folder is restored while m_work still exists,
    // because some platforms cannot delete a folder that is in use as the current one.
    destroyModels();
    m_drain.reset();
    m_mixing.reset();
    QDir::setCurrent(m_previousFolder);
}

void RecorderFixture::makeModels(const std::string& settings)
{
    writeBytes(workPath(UI::TestRecPlayModel::kSettingsFileName), QByteArray::fromStdString(settings));
    m_model = std::make_unique<UI::TestRecPlayModel>(nullptr);
    m_contents = std::make_unique<UI::ContentsTableModel>(nullptr, m_model.get());
    m_events = std::make_unique<UI::MMSEventTableModel>(nullptr, m_model.get());
    m_model->setContentsTableModel(m_contents.get());
    m_model->setMMSEventTableModel(m_events.get());

    m_contentsView = std::make_unique<QTableView>();
    m_contentsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_contentsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_contentsView->setModel(m_contents.get());
    m_eventsView = std::make_unique<QTableView>();
    m_eventsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_eventsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_eventsView->setModel(m_events.get());

    QTableView* contentsView = m_contentsView.get();
    QTableView* eventsView = m_eventsView.get();
    QObject::connect(m_contents.get(), &UI::ContentsTableModel::selectRow, contentsView,
        [contentsView](int row) { selectInView(contentsView, row); });
    // setModel() gives the view a new selection model, so this connection can be made only after
    // it.
    QObject::connect(contentsView->selectionModel(), &QItemSelectionModel::selectionChanged, m_contents.get(),
        &UI::ContentsTableModel::selectionChanged);
    QObject::connect(m_contents.get(), &UI::ContentsTableModel::loadContentsFile, m_events.get(),
        &UI::MMSEventTableModel::loadContentsFile);
    QObject::connect(m_contents.get(), &UI::ContentsTableModel::fileError, [this](const QString& path) {
        m_fileErrors.append(path);
    });
    QObject::connect(m_events.get(), &UI::MMSEventTableModel::selectRow, eventsView,
        [eventsView](int row) { selectInView(eventsView, row); });
    QObject::connect(m_model.get(), &UI::TestRecPlayModel::selectMMSEventListRow, eventsView,
        [eventsView](int row) { selectInView(eventsView, row); });
    QObject::connect(eventsView->selectionModel(), &QItemSelectionModel::selectionChanged, m_events.get(),
        &UI::MMSEventTableModel::selectionChanged);
    // A model reset drops the view's selection without telling the model: keep them in step.
    QObject::connect(m_events.get(), &QAbstractItemModel::modelReset, eventsView, [this, eventsView] {
        selectInView(eventsView, m_events->currentRow());
    });

    // Initialized only after all connections stand, so that signals emitted on the way reach the
    // views and tables.
    m_model->initialize();
    m_events->initialize();
    ASSERT_EQ(m_model->addModel(m_mixing->core()), 0);
}

void RecorderFixture::destroyModels()
{
    // Views go before the models they show, and the two tables before m_model, whose pointer they
    // were given. A second call finds null pointers and does nothing, so a test may call this
    // itself before TearDown().
    m_contentsView.reset();
    m_eventsView.reset();
    m_events.reset();
    m_contents.reset();
    m_model.reset();
}

QStringList RecorderFixture::recordings(const char* suffix) const
{
    return QDir(recordingsFolder()).entryList({ QStringLiteral("*") + QString::fromUtf8(suffix) }, QDir::Files);
}

QString RecorderFixture::writeRecording(const char* baseName, const QByteArray& eventLines) const
{
    const QString base = QString::fromUtf8(baseName);
    QDir().mkpath(recordingsFolder());
    const QString contents = QDir(recordingsFolder()).filePath(base + QStringLiteral(".cnt"));
    // For the base name "a", a.cnt holds the lines a.tz8s and a.csv. Only the csv file is written
    // beside it.
    writeBytes(contents, (base + QStringLiteral(".tz8s\r\n") + base + QStringLiteral(".csv\r\n")).toUtf8());
    writeBytes(QDir(recordingsFolder()).filePath(base + QStringLiteral(".csv")), eventLines);
    return contents;
}

void RecorderFixture::selectEventRow(int row)
{
    // Goes through the view, so the event table learns of the row by the same signal as from a
    // click.
    selectInView(m_eventsView.get(), row);
}

int32_t RecorderFixture::writeDelay(int32_t value)
{
    return m_mixing->writeElsewhere("Setting/Delay", { 0, 0 }, KVariant(value));
}

} // namespace RecPlayTest
