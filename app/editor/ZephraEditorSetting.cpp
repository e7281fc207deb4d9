/*
 * Keeps the editor's settings in fields backed by an ini file. The constructor opens the file and
 * calls read, which resets the fields and then loads them; write stores them under the same groups
 * and keys. In between, some setters also store their value and sync at once, so it doesn't depend
 * on a later write. Groups must be opened and closed in pairs, because an open group prefixes the
 * keys used after it. The model is a special case: write takes it from the product settings, not
 * from the mixerType field.
 */
#include "editor/ZephraEditorSetting.h"

#include "ZephraCore/ZephraProductInfo.h"

#include <QDir>
#include <QStandardPaths>

namespace ZEPHRA {

namespace {

    // A folder that exists, made absolute; else empty.
    QString absoluteIfExisting(const QString& folder)
    {
        // QDir takes an empty path as the current directory, which would pass the test below, so
        // empty is caught first.
        if (folder.isEmpty())
            return QString();
        const QDir dir(folder);
        return dir.exists() ? dir.absolutePath() : QString();
    }

    QString settingsPath()
    {
        const QString root = QString::fromStdString(ZephraProductInfo::getInstance().getUserDataPath());
        return QDir(root).filePath(QString::fromLatin1(ZephraEditorSetting::kFileName));
    }

} // namespace

ZephraEditorSetting& ZephraEditorSetting::getInstance()
{
    // The path is worked out once, when this static is initialised, so the user-data path must be
    // settled before the first call.
    static ZephraEditorSetting instance(settingsPath());
    return instance;
}

ZephraEditorSetting::ZephraEditorSetting(const QString& filePath)
    : QSettings(filePath, QSettings::IniFormat)
{
    // Folder names are kept as UTF-8 whatever the locale.
    setIniCodec("UTF-8");
    read();
}

ZephraEditorSetting::~ZephraEditorSetting() = default;

QString ZephraEditorSetting::mixerTypeName(int32_t type)
{
    if (type == 5)
        return QStringLiteral("TZ8S");
    if (type == 6)
        return QStringLiteral("TZ8");
    return QString();
}

int32_t ZephraEditorSetting::mixerTypeOfName(const QString& name)
{
    if (name == QLatin1String("TZ8S"))
        return 5;
    if (name == QLatin1String("TZ8"))
        return 6;
    return 0;
}

// Clears what an earlier read or the running program left in the fields. directAddressMode has no
// key in the file, so a repeated read also turns it off.
void ZephraEditorSetting::resetFields()
{
    maximize = false;
    scale = 0;
    size = QSize(0, 0);
    position = QPoint(0, 0);
    projectFolder.clear();
    logFolder.clear();
    mixerType = 0;
    libraryManagerFolder.clear();
    sceneManagerFolder.clear();
    chNamesGeometry.clear();
    chNamesScreenCount = 0;
    chNamesScreenNum = 0;
    lastDirectIPAddress.clear();
    lastSavedFile.clear();
    currentFile.clear();
    currentFileStamp.clear();
    directAddressMode = false;
}

QString ZephraEditorSetting::userFolder()
{
    const QString documents = absoluteIfExisting(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return !documents.isEmpty() ? documents : QDir::homePath();
}

void ZephraEditorSetting::setProjectFolder(const QString& folder)
{
    // An unchanged folder costs no write to disk.
    if (folder == projectFolder)
        return;
    projectFolder = folder;
    beginGroup(QStringLiteral("Path"));
    setValue(QStringLiteral("project"), projectFolder);
    endGroup();
    sync();
}

void ZephraEditorSetting::recordSaving(const QString& filePath)
{
    // The field is set along with the file's value; otherwise the closing write would put the
    // older path back.
    lastSavedFile = filePath;
    beginGroup(QStringLiteral("Path"));
    setValue(QStringLiteral("LastSaved"), lastSavedFile);
    endGroup();
    sync();
}

void ZephraEditorSetting::recordCurrentFile(const QString& filePath, const QString& stamp)
{
    currentFile = filePath;
    currentFileStamp = stamp;
    beginGroup(QStringLiteral("Path"));
    setValue(QStringLiteral("CurrentFile"), currentFile);
    // Both values are set before the single sync, so that the path and its stamp go to disk
    // together.
    setValue(QStringLiteral("CurrentFileStamp"), currentFileStamp);
    endGroup();
    sync();
}

QString ZephraEditorSetting::existingFolder(const char* key, const QString& fallback)
{
    // The key is looked up in the group that is open, so read calls this inside "Path". A stored
    // folder that no longer exists yields the fallback, and the next write then stores the
    // fallback in its place.
    const QString folder = value(QString::fromLatin1(key), fallback).toString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : fallback;
}

void ZephraEditorSetting::read()
{
    resetFields();

    beginGroup(QStringLiteral("MixerType"));
    // The file holds the name, not the number: "TZ8S" becomes 5, while a missing or unknown name
    // becomes 0, for which the mixer type dialog preselects 5.
    mixerType = mixerTypeOfName(value(QStringLiteral("type"), QString()).toString());
    endGroup();

    beginGroup(QStringLiteral("MainWindow"));
    maximize = value(QStringLiteral("maximize"), false).toBool();
    // A missing or non-numeric entry reads as 0.
    scale = static_cast<int>(value(QStringLiteral("scale"), 0u).toUInt());
    size = value(QStringLiteral("size"), QSize(0, 0)).toSize();
    position = value(QStringLiteral("pos"), QPoint(0, 0)).toPoint();
    endGroup();

    beginGroup(QStringLiteral("Path"));
    // The storage folder lies in the program's folder: no place for a user's shows.
    const QString user = userFolder();
    projectFolder = existingFolder("project", user);
    logFolder = existingFolder("log", user);
    libraryManagerFolder = existingFolder("ManagerLibrary", user);
    sceneManagerFolder = existingFolder("ManagerScene", user);
    // Unlike the folders above, these paths are taken as stored, without a check that the file
    // still exists.
    lastSavedFile = value(QStringLiteral("LastSaved"), QString()).toString();
    currentFile = value(QStringLiteral("CurrentFile"), QString()).toString();
    currentFileStamp = value(QStringLiteral("CurrentFileStamp"), QString()).toString();
    endGroup();

    beginGroup(QStringLiteral("ChNames"));
    chNamesGeometry = value(QStringLiteral("geometry")).toByteArray();
    chNamesScreenNum = value(QStringLiteral("screenNum"), 0).toInt();
    chNamesScreenCount = value(QStringLiteral("screenCount"), 0).toInt();
    endGroup();

    beginGroup(QStringLiteral("Network"));
    lastDirectIPAddress = value(QStringLiteral("LastDirectIPAddress"), QStringLiteral("0.0.0.0")).toString();
    endGroup();
}

void ZephraEditorSetting::write()
{
    beginGroup(QStringLiteral("MixerType"));
    // A current type other than 5 or 6 is stored as an empty name, which the next read turns into
    // 0.
    setValue(QStringLiteral("type"),
        mixerTypeName(ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType)));
    endGroup();

    beginGroup(QStringLiteral("MainWindow"));
    setValue(QStringLiteral("maximize"), maximize);
    setValue(QStringLiteral("scale"), scale);
    setValue(QStringLiteral("size"), size);
    setValue(QStringLiteral("pos"), position);
    endGroup();

    beginGroup(QStringLiteral("Path"));
    setValue(QStringLiteral("project"), projectFolder);
    setValue(QStringLiteral("log"), logFolder);
    setValue(QStringLiteral("ManagerLibrary"), libraryManagerFolder);
    setValue(QStringLiteral("ManagerScene"), sceneManagerFolder);
    setValue(QStringLiteral("LastSaved"), lastSavedFile);
    setValue(QStringLiteral("CurrentFile"), currentFile);
    setValue(QStringLiteral("CurrentFileStamp"), currentFileStamp);
    endGroup();

    beginGroup(QStringLiteral("ChNames"));
    setValue(QStringLiteral("geometry"), chNamesGeometry);
    setValue(QStringLiteral("screenCount"), chNamesScreenCount);
    setValue(QStringLiteral("screenNum"), chNamesScreenNum);
    endGroup();

    beginGroup(QStringLiteral("Network"));
    setValue(QStringLiteral("LastDirectIPAddress"), lastDirectIPAddress);
    endGroup();
    // On disk now: the program may be ended before the object is destroyed.
    sync();
}

int32_t ZephraEditorSetting::storeLastDirectIPAddress(const QString& address)
{
    lastDirectIPAddress = address;
    beginGroup(QStringLiteral("Network"));
    setValue(QStringLiteral("LastDirectIPAddress"), lastDirectIPAddress);
    endGroup();
    sync();
    // setValue changes only the copy in memory; a failure to write the file shows in status after
    // sync, so the check has to come last.
    return status() == QSettings::NoError ? 0 : static_cast<int32_t>(0x80000000u);
}

} // namespace ZEPHRA
