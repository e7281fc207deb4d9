#pragma once

#include <QPointer>
#include <Qt>
#include <QString>
#include <QStringList>

#include <cstdint>

class QDragLeaveEvent;
class QDropEvent;
class QMimeData;
class QObject;

namespace UIWidgets {
class IGUISystem;
}

namespace ZEPHRA {

// Library preset files (".tz8p") between the desktop and the editor: files dropped on the main
// window are stored in the library bank the console's library screen shows, under new names,
// and a library item dragged out leaves as a temporary copy named after its title. One per
// process, GUI thread only; the copies run inside the handlers.
class LibraryDragHelper {
public:
    enum StoreMode : int32_t { kCopy = 1, kMove = 2 };
    // Presets a bank holds at most.
    static constexpr uint32_t kMaxItems = 1000;

    static LibraryDragHelper& getInstance();

    // Accepts the proposed action when the first URL names a ".tz8p" file (suffix in any case).
    // 0; 0x80000000 for a null event.
    int32_t dragEnterEvent(QDropEvent* event);
    // 0; 0x80000000 for a null event.
    int32_t dragLeaveEvent(QDragLeaveEvent* event);
    // Stores every dropped ".tz8p" file (moved when exactly Ctrl is held, else copied) and tells
    // the result as a warning; the editor's own outgoing drag is ignored. 0; 0x80000000 for a
    // null event or without the editor's GUI system.
    int32_t dropEvent(QDropEvent* event);
    // The drop itself, from what the event tells: its drag's source (null from another program),
    // its data and the keys held. 0; 0x80000000 without the editor's GUI system.
    int32_t storeDroppedFiles(const QObject* source, const QMimeData* mimeData, Qt::KeyboardModifiers modifiers);
    // Copies (or moves) one file into the bank's folder as "<32 upper hex digits>.tz8p".
    // "WMID_OVERED_MAX" when the bank is full. 0 with the stored path set (also when a move
    // cannot remove its source: both stay); 0x80000000 otherwise, with the bank and the source
    // as they were.
    static int32_t storeLibraryFile(int32_t bank, const QString& sourcePath, int32_t mode, QString& storedPath);
    // Runs a drag of a temporary copy of the file, named after the title, with the source as the
    // drag's source. 0 once the drag has ended; 0x80000000 when there is no source or the copy
    // cannot be made.
    int32_t startDrag(QObject* source, const QString& filePath, const QString& title);

    // "<title>.tz8p" with \ / : * ? " < > | and control characters replaced by "_" (the manager's
    // title file name).
    static QString dragFileName(const QString& title);
    // The local files of the URLs whose suffix is "tz8p" in any case, in order.
    static QStringList libraryFilesOf(const QMimeData* mimeData);
    // The bank the library screen shows ("_Bank" of its view), bank A without one.
    static int32_t shownLibraryBank(const UIWidgets::IGUISystem& guiSystem);
    // "A" for bank A, "B" for any other.
    static const char* bankLetter(int32_t bank);

    // The source of the last outgoing drag while it exists.
    QObject* dragSource() const { return m_dragSource; }

private:
    LibraryDragHelper() = default;
    bool isOwnDrag(const QObject* source) const;

    QPointer<QObject> m_dragSource;
};

} // namespace ZEPHRA
