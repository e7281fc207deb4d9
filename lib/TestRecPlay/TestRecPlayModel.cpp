#include "TestRecPlay/TestRecPlayModel.h"

#include "MMSExplorer/ExplorerModelDataCollection.h"
#include "TestRecPlay/ContentsTableModel.h"
#include "TestRecPlay/ExplorerModelDataObserver.h"
#include "TestRecPlay/MMSEventTableModel.h"
#include "TestRecPlay/RecordingFiles.h"
#include "klib/Report.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace UI {

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kSnapshotStorageKind = 1;
const char* const kPlay = "Play";
const char* const kRecord = "Record";
const char* const kTimeFormatNames[] = { "DateTime", "Beginning", "PreEvent" };
const char* const kPlayModeNames[] = { "Step", "Sequence", "Time" };
const char* const kDefaultOutputFolder = ".\\TestRecPlay";

// The index of the upper-cased text among names, or fallback.
int32_t indexOfName(const std::string& text, const char* const* names, int32_t count, int32_t fallback)
{
    const QString upper = QString::fromStdString(text).toUpper();
    for (int32_t i = 0; i < count; ++i) {
        if (upper == QString::fromLatin1(names[i]).toUpper())
            return i;
    }
    return fallback;
}

// A relative folder lies under the application's local data folder; backslashes of older
// settings are folder separators here.
QString absoluteOutputFolder(const std::string& setting)
{
    const QString folder = QString::fromStdString(setting).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir::cleanPath(QDir(base).absoluteFilePath(folder));
}

} // namespace

TestRecPlayModel::TestRecPlayModel(QObject* parent)
    : QObject(parent)
{
}

TestRecPlayModel::~TestRecPlayModel()
{
    releaseModels();
    if (m_settings.save(false) != 0)
        reportError("[E] TestRecPlay::~TestRecPlay() - Cannot save \"%s\".\n", kSettingsFileName);
}

int32_t TestRecPlayModel::initialize()
{
    m_snapshotFile.setup(kSnapshotStorageKind, &m_fields, nullptr);
    if (m_settings.setup("", FILECACHE::VDirTreeItem::kFile, kSettingsFileName) != 0 || m_settings.load() != 0) {
        reportError("[E] Couldn't load \"%s\"\n", kSettingsFileName);
        return kFailed;
    }
    readSettings();
    prepareOutputFolder(absoluteOutputFolder(m_settings.getValue(kRecord, "OutputFolder", kDefaultOutputFolder)));
    emit updateUI();
    return 0;
}

void TestRecPlayModel::readSettings()
{
    m_timeFormat = indexOfName(m_settings.getValue(kPlay, "TimeFormat", ""), kTimeFormatNames, 3, DateTime);
    m_playMode = indexOfName(m_settings.getValue(kPlay, "Mode", ""), kPlayModeNames, 2, Time);
    m_stopAtMark = QString::fromStdString(m_settings.getValue(kPlay, "ErrorStop", "")).toUpper() == QLatin1String("ON");
}

void TestRecPlayModel::prepareOutputFolder(const QString& folder)
{
    m_outputFolder = folder;
    if (QDir(folder).exists())
        return;
    if (QDir().mkpath(folder))
        reportError("[i] Create output directory \"%s\"\n", qUtf8Printable(folder));
    else
        reportError("[E] Couldn't create output directory \"%s\"\n", qUtf8Printable(folder));
}

void TestRecPlayModel::releaseModels()
{
    m_roots.clear();
    m_observers.clear();
}

int32_t TestRecPlayModel::addModel(ModelFramework::ModelCore* root)
{
    if (root == nullptr)
        return kFailed;
    auto collection = std::make_unique<ExplorerModelDataCollection>(root);
    const QString name = QString::fromUtf8(collection->getName());
    ExplorerModelDataCollection* registered = collection.get();
    m_roots[name] = std::move(collection);

    std::vector<std::string> paths;
    collectNodePaths(registered, std::string(), &paths);
    int made = 0;
    for (const std::string& path : paths) {
        if (!expandAddresses(registered, path, &made))
            return kFailed;
    }
    reportError("[i] Number of MMS model observers %s - %d\n", qUtf8Printable(name), made);
    return 0;
}

void TestRecPlayModel::collectNodePaths(IExplorerModelDataCollection* root, const std::string& path,
    std::vector<std::string>* paths)
{
    int32_t result = 0;
    const uint32_t count = root->getChildCount(path, &result);
    if (result < 0)
        return;
    if (count == 0) {
        paths->push_back(path);
        return;
    }
    for (uint32_t child = 0; child < count; ++child) {
        std::string name;
        if (root->getChildName(path, child, &name) < 0)
            return;
        collectNodePaths(root, path.empty() ? name : path + "/" + name, paths);
    }
}

std::vector<std::vector<std::string>> TestRecPlayModel::collectIndexNames(IExplorerModelDataCollection* root,
    const std::string& path)
{
    std::vector<std::vector<std::string>> levels;
    std::string prefix;
    const QStringList names = QString::fromStdString(path).split(QLatin1Char('/'));
    for (int level = 0; level < names.size(); ++level) {
        const std::string name = names[level].toStdString();
        prefix += (level == 0 ? "" : "/") + name + ":0";
        int32_t result = 0;
        const uint32_t count = root->getIndexCount(prefix, static_cast<uint32_t>(level + 1), &result);
        if (result < 0)
            break;
        std::vector<std::string> indexNames;
        indexNames.reserve(count);
        for (uint32_t index = 0; index < count; ++index)
            indexNames.push_back(name + ":" + std::to_string(index));
        levels.push_back(std::move(indexNames));
    }
    return levels;
}

bool TestRecPlayModel::expandAddresses(IExplorerModelDataCollection* root, const std::string& path, int* made)
{
    const std::vector<std::vector<std::string>> levels = collectIndexNames(root, path);
    if (levels.empty())
        return true;
    for (const auto& names : levels) {
        if (names.empty())
            return true;
    }
    // An odometer over the levels: the last level turns fastest.
    std::vector<size_t> at(levels.size(), 0);
    const std::string rootPrefix = std::string("/") + root->getName();
    for (;;) {
        std::string address = rootPrefix;
        for (size_t level = 0; level < levels.size(); ++level)
            address += "/" + levels[level][at[level]];
        IExplorerModelData* modelData = nullptr;
        if (root->getModelData(address, &modelData) < 0 || modelData == nullptr)
            return false;
        int32_t result = 0;
        auto observer = std::make_unique<ExplorerModelDataObserver>(modelData, m_events, &result);
        m_observers.push_back(std::move(observer));
        ++*made;
        size_t level = levels.size();
        while (level > 0 && ++at[level - 1] == levels[level - 1].size())
            at[--level] = 0;
        if (level == 0)
            return true;
    }
}

int32_t TestRecPlayModel::findModelData(const QString& address, IExplorerModelData** modelData)
{
    const QStringList parts = address.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return kFailed;
    const auto root = m_roots.find(parts[1]);
    if (root == m_roots.end())
        return kFailed;
    return root->second->getModelData(address.toStdString(), modelData);
}

int32_t TestRecPlayModel::record()
{
    if (m_state != Idle)
        return 0;
    const QString name = RecordingFiles::newRecordingFileName(QDateTime::currentDateTime());
    const int32_t result = m_contents->addContents(QFileInfo(QDir(m_outputFolder).filePath(name)));
    if (result != 0)
        return result;
    setState(Recording);
    m_events->startRecording();
    emit updateUI();
    return 0;
}

int32_t TestRecPlayModel::stop()
{
    switch (m_state) {
    case Idle:
        emit updateUI();
        emit selectMMSEventListRow(0);
        break;
    case Recording:
        setState(Idle);
        m_events->stopRecording();
        emit updateUI();
        break;
    case Playing:
        // Between two runs the player has nothing to stop: the next run must not start.
        m_isStopRequested = true;
        m_events->stopPlaying();
        emit updateUI();
        break;
    }
    return 0;
}

int32_t TestRecPlayModel::play()
{
    if (m_state != Idle || m_events->count() == 0)
        return 0;
    setState(Playing);
    m_isStopRequested = false;
    m_events->play();
    emit updateUI();
    return 0;
}

int32_t TestRecPlayModel::stopPlaying(bool finished)
{
    if (m_state != Playing)
        return 0;
    if (finished) {
        setState(Idle);
    } else {
        m_isStopRequested = true;
        m_events->stopPlaying();
    }
    emit updateUI();
    return 0;
}

int32_t TestRecPlayModel::playFinished()
{
    if (m_isStopRequested) {
        stopPlaying(true);
        return 0;
    }
    if (m_contents->canMoveSelectNext()) {
        m_contents->moveSelectNext(true);
    } else if (!m_repeat) {
        if (m_state == Playing)
            setState(Idle);
        emit updateUI();
        return 0;
    } else if (m_contents->count() < 2) {
        emit selectMMSEventListRow(0);
    } else {
        m_contents->moveSelectFirst(true);
    }
    continueRun();
    return 0;
}

void TestRecPlayModel::continueRun()
{
    if (m_playMode == Sequence || m_playMode == Time) {
        m_events->play();
        return;
    }
    if (m_state == Playing)
        setState(Idle);
    emit updateUI();
}

int32_t TestRecPlayModel::storeSnapshot(const QString& path)
{
    return m_snapshotFile.write(path.toUtf8().constData());
}

int32_t TestRecPlayModel::recallSnapshot(const QString& path)
{
    const int32_t result = m_snapshotFile.read(path.toUtf8().constData());
    emit loadSnapshot();
    return result;
}

void TestRecPlayModel::setSetting(const char* section, const char* key, const QString& value)
{
    m_settings.setValue(section, key, value.toUtf8().constData());
}

int32_t TestRecPlayModel::setPlayMode(int32_t mode)
{
    m_playMode = (mode == Step || mode == Sequence) ? mode : Time;
    setSetting(kPlay, "Mode", QString::fromLatin1(kPlayModeNames[m_playMode]));
    return 0;
}

int32_t TestRecPlayModel::setTimeFormat(int32_t format)
{
    m_timeFormat = (format == Beginning || format == PreEvent) ? format : DateTime;
    setSetting(kPlay, "TimeFormat", QString::fromLatin1(kTimeFormatNames[m_timeFormat]));
    return 0;
}

int32_t TestRecPlayModel::setStopAtMark(bool on)
{
    m_stopAtMark = on;
    setSetting(kPlay, "ErrorStop", on ? QStringLiteral("on") : QStringLiteral("off"));
    return 0;
}

int32_t TestRecPlayModel::setOutputFolder(const QDir& folder)
{
    m_outputFolder = folder.path();
    setSetting(kRecord, "OutputFolder", m_outputFolder);
    return 0;
}

int32_t TestRecPlayModel::setRepeat(bool on)
{
    m_repeat = on;
    return 0;
}

QDir TestRecPlayModel::outputFolder() const
{
    return QDir(m_outputFolder);
}

} // namespace UI
