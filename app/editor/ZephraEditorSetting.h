#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QString>

#include <cstdint>

namespace ZEPHRA {

// The editor's own settings ("TZ8Editor.ini" in the user-data folder): the last chosen model,
// the main window's geometry and zoom, the folders last used, the "Ch Names" window's geometry and
// the last typed console address. Read once on first use, written once when the last window has
// closed; in between the program works on the public fields. GUI thread only.
class ZephraEditorSetting : public QSettings {
public:
    static constexpr const char* kFileName = "TZ8Editor.ini";

    // Opened and read on the first call, from the product settings' user-data folder.
    static ZephraEditorSetting& getInstance();

    // Opens the file at `filePath` and reads it.
    explicit ZephraEditorSetting(const QString& filePath);
    ~ZephraEditorSetting() override;

    // The fields take their initial values, then the file's.
    void read();
    // Stores every field; the model stored is the product settings' current one.
    void write();
    // The address of a direct link that got synchronised, written to the file at once: the
    // program may end without the orderly close. 0, or 0x80000000 when the file refused it.
    int32_t storeLastDirectIPAddress(const QString& address);

    // Written to the file at once when it changes: after a crash the dialogs still start where
    // the show was last loaded or saved.
    void setProjectFolder(const QString& folder);
    void setLogFolder(const QString& folder) { logFolder = folder; }
    // The file a save is about to write, on disk at once: a crash during that save leaves
    // temporaries beside it that the next start removes.
    void recordSaving(const QString& filePath);
    // The file the show in memory was last loaded from or saved to, with the stamp it had then
    // (empty: none), on disk at once: the show comes back from the memory images at the next
    // start, crash or not.
    void recordCurrentFile(const QString& filePath, const QString& stamp);

    // Where the file dialogs and the manager's panes start before a folder was used: the user's
    // documents folder, else the home folder; never the program's folder.
    static QString userFolder();

    // "TZ8S" for 5, "TZ8" for 6, else empty; and back (case-sensitive, anything else 0).
    static QString mixerTypeName(int32_t type);
    static int32_t mixerTypeOfName(const QString& name);

    bool maximize = false;
    int scale = 0;
    QSize size { 0, 0 };
    QPoint position { 0, 0 };
    QString projectFolder;
    QString logFolder;
    int32_t mixerType = 0;
    QString libraryManagerFolder;
    QString sceneManagerFolder;
    QByteArray chNamesGeometry;
    int chNamesScreenCount = 0;
    int chNamesScreenNum = 0;
    QString lastDirectIPAddress;
    // The project file last saved, or being saved ("Path" / "LastSaved").
    QString lastSavedFile;
    // "Path" / "CurrentFile" and "CurrentFileStamp".
    QString currentFile;
    QString currentFileStamp;
    // Not stored: off at every start.
    bool directAddressMode = false;

private:
    void resetFields();
    QString existingFolder(const char* key, const QString& fallback);
};

} // namespace ZEPHRA
