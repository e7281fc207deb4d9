/*
 * Checks that the editor's settings survive a trip through their ini file and that absent or
 * outdated entries end in defaults. A ZephraEditorSetting reads its file when it is built; the
 * round-trip tests then change it, call write() and look at the result through a second object on
 * the same path. The model type takes another way: write() stores the one in force in the
 * ZephraProductInfo singleton, not the one that was read. Other tests put raw text into the file
 * first, or steer the folder defaults through the environment and the folders on disk.
 */
#include "EditorTestSupport.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "editor/ZephraEditorSetting.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using ZEPHRA::ZephraEditorSetting;
using ZEPHRA::ZephraProductInfo;

namespace EditorTest {
namespace {

class SettingTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The name carries a non-ASCII letter, so the tests on this path also exercise the
        // encoding of file names.
        m_path = QDir(scratchFolder()).filePath(QStringLiteral("Einstellungen-ß.ini"));
        QFile::remove(m_path);
    }
    void TearDown() override { QFile::remove(m_path); }

    void writeFile(const QByteArray& text)
    {
        // The QFile closes and flushes when it leaves scope, so a settings object built after this
        // call sees the whole text.
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray fileText() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString folderDefault() { return ZephraEditorSetting::userFolder(); }

    QString m_path;
};

TEST_F(SettingTest, WithoutFileEveryFieldHasItsDefault)
{
    ZephraEditorSetting settings(m_path);
    EXPECT_FALSE(settings.maximize);
    EXPECT_EQ(settings.scale, 0);
    EXPECT_EQ(settings.size, QSize(0, 0));
    EXPECT_EQ(settings.position, QPoint(0, 0));
    EXPECT_EQ(settings.mixerType, 0);
    EXPECT_EQ(settings.projectFolder, folderDefault());
    EXPECT_EQ(settings.logFolder, folderDefault());
    EXPECT_EQ(settings.libraryManagerFolder, folderDefault());
    EXPECT_NE(settings.projectFolder, QDir::currentPath());
    EXPECT_TRUE(settings.chNamesGeometry.isEmpty());
    EXPECT_EQ(settings.chNamesScreenCount, 0);
    EXPECT_EQ(settings.chNamesScreenNum, 0);
    EXPECT_EQ(settings.lastDirectIPAddress, QStringLiteral("0.0.0.0"));
    EXPECT_FALSE(settings.directAddressMode);
    // Building the object and reading its defaults must leave no file behind.
    EXPECT_FALSE(QFile::exists(m_path));
}

TEST_F(SettingTest, StoredModelNamesAreComparedCaseSensitively)
{
    const struct {
        const char* stored;
        int32_t type;
    } rows[] = { { "TZ8S", 5 }, { "TZ8", 6 }, { "tz8", 0 }, { "tz8s", 0 }, { "", 0 }, { "PZ6", 0 } };
    const QString folder = scratchFolder();
    for (const auto& row : rows) {
        // A file of its own per row: Qt keeps what it read of a settings file and may not see a
        // rewrite of the same size within the same second.
        m_path = QDir(folder).filePath(QStringLiteral("Einstellungen-ß-%1.ini").arg(QString::fromLatin1(row.stored)));
        writeFile(QByteArray("[MixerType]\ntype=") + row.stored + "\n");
        ZephraEditorSetting settings(m_path);
        EXPECT_EQ(settings.mixerType, row.type) << row.stored;
        // TearDown removes just the file that m_path names last, so each row cleans up its own.
        QFile::remove(m_path);
    }
}

TEST_F(SettingTest, WriteStoresTheModelInForceNotTheOneRead)
{
    writeFile("[MixerType]\ntype=TZ8S\n");
    ZephraEditorSetting settings(m_path);
    ASSERT_EQ(settings.mixerType, 5);
    // The file gave 5 and the model in force becomes 6 after that; write() must store the 6.
    ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(6), 0);
    settings.write();
    // The newline in the pattern matters: without it "type=TZ8S" would match too.
    EXPECT_TRUE(fileText().contains("type=TZ8\n")) << fileText().toStdString();
    EXPECT_EQ(ZephraEditorSetting(m_path).mixerType, 6);

    // Going to 0 must also replace the stored TZ8, which would read back as 6. It leaves the
    // process-wide singleton at 0 as well.
    ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(0), 0);
    settings.write();
    EXPECT_EQ(ZephraEditorSetting(m_path).mixerType, 0);
}

TEST_F(SettingTest, FieldsRoundTripThroughTheFile)
{
    const QString project = QDir(scratchFolder()).filePath(QStringLiteral("Projekte-日本語"));
    ASSERT_TRUE(QDir().mkpath(project));
    {
        ZephraEditorSetting settings(m_path);
        settings.maximize = true;
        settings.scale = 2;
        settings.size = QSize(1300, 800);
        settings.position = QPoint(-20, 35);
        settings.setProjectFolder(project);
        settings.setLogFolder(project);
        settings.libraryManagerFolder = project;
        settings.sceneManagerFolder = project;
        // The length is explicit and the byte 0xff is not valid UTF-8, so the value comes back
        // intact only if it is stored as bytes and not as plain text.
        settings.chNamesGeometry = QByteArray("\x01\x02\xff", 3);
        settings.chNamesScreenCount = 2;
        settings.chNamesScreenNum = 1;
        settings.lastDirectIPAddress = QStringLiteral("192.168.0.128");
        settings.directAddressMode = true;
        settings.write();
    }
    // Folder names are UTF-8 in the file.
    EXPECT_TRUE(fileText().contains(project.toUtf8())) << fileText().toStdString();
    ZephraEditorSetting read(m_path);
    EXPECT_TRUE(read.maximize);
    EXPECT_EQ(read.scale, 2);
    EXPECT_EQ(read.size, QSize(1300, 800));
    EXPECT_EQ(read.position, QPoint(-20, 35));
    EXPECT_EQ(read.projectFolder, project);
    EXPECT_EQ(read.logFolder, project);
    EXPECT_EQ(read.libraryManagerFolder, project);
    EXPECT_EQ(read.sceneManagerFolder, project);
    EXPECT_EQ(read.chNamesGeometry, QByteArray("\x01\x02\xff", 3));
    EXPECT_EQ(read.chNamesScreenCount, 2);
    EXPECT_EQ(read.chNamesScreenNum, 1);
    EXPECT_EQ(read.lastDirectIPAddress, QStringLiteral("192.168.0.128"));
    // It was true when write() ran, yet a new object starts with false: the mode is not carried
    // over, unlike the address beside it.
    EXPECT_FALSE(read.directAddressMode);
}

TEST_F(SettingTest, VanishedFoldersFallBackToTheirDefaults)
{
    const QString gone = QDir(scratchFolder()).filePath(QStringLiteral("Verschwunden-ü"));
    ASSERT_TRUE(QDir().mkpath(gone));
    {
        ZephraEditorSetting settings(m_path);
        settings.setProjectFolder(gone);
        settings.setLogFolder(gone);
        settings.libraryManagerFolder = gone;
        settings.sceneManagerFolder = gone;
        settings.write();
    }
    // The folder goes after the write, so the file holds a path that no longer exists when the
    // second object reads it.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    ZephraEditorSetting read(m_path);
    EXPECT_EQ(read.projectFolder, folderDefault());
    EXPECT_EQ(read.logFolder, folderDefault());
    EXPECT_EQ(read.libraryManagerFolder, folderDefault());
    EXPECT_EQ(read.sceneManagerFolder, folderDefault());
}

// A new user's dialogs and panes start in the documents folder, or in the home folder where
// there is none: never in the program's folder, never nowhere.
TEST_F(SettingTest, FoldersStartInTheDocumentsFolderElseTheHomeFolder)
{
    QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // On Unix, Qt derives the documents folder from HOME and from the user-dirs file in the
    // configuration folder. Without XDG_CONFIG_HOME that folder lies under the temporary home too,
    // so the real user's entries stay out.
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const QString documents = QDir(home.path()).filePath(QStringLiteral("Documents"));
    QStringList seen;
    // The order matters: the first round needs a home without a documents folder, the second
    // creates it. Each round has its own file, settings-0.ini and settings-1.ini.
    for (bool withDocuments : { false, true }) {
        if (withDocuments)
            ASSERT_TRUE(QDir().mkpath(documents));
        m_path = QDir(home.path()).filePath(QStringLiteral("settings-%1.ini").arg(withDocuments));
        ZephraEditorSetting settings(m_path);
        seen << settings.projectFolder + "|" + settings.logFolder + "|" + settings.libraryManagerFolder + "|"
                + settings.sceneManagerFolder;
    }
    // The environment belongs to the whole process, so it is put back before the results are
    // compared. An empty earlier XDG_CONFIG_HOME stays unset.
    qputenv("HOME", previousHome);
    if (!previousConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", previousConfig);
    const QString homeFolder = QDir(home.path()).absolutePath();
    const QString documentsFolder = QDir(documents).absolutePath();
    const auto four = [](const QString& folder) { return QStringList { folder, folder, folder, folder }.join('|'); };
    EXPECT_EQ(seen, QStringList({ four(homeFolder), four(documentsFolder) }));
}

TEST_F(SettingTest, TheSharedSettingsLiveInTheUserDataFolder)
{
    ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    EXPECT_EQ(settings.fileName(), QDir(userDataFolder()).filePath(QStringLiteral("TZ8Editor.ini")));
    EXPECT_EQ(&settings, &ZephraEditorSetting::getInstance());
}

} // namespace
} // namespace EditorTest
