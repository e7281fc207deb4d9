/*
 * Reads and writes single values of a preset or scene file by loading it into a fresh console
 * item. The public functions pass a job to withAnyItem, which chooses the access struct for the
 * kind, or straight to withItem for scenes. withItem checks the file, initializes the item with
 * the file's folder, opens it by name and runs the job. The item lives for that one call, so a
 * write loads the file, sets the value and saves.
 */
#include "editor/LibSceneManager/ManagerItemFile.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "editor/LibSceneManager/ManagerTimeStamp.h"

#include <QFile>

namespace ZEPHRA {

namespace ManagerItemFile {

    namespace {

        // The KVariant's longest text, terminator included.
        constexpr uint32_t kMaxTextBytes = 1024;

        // The two item classes differ in how a file is opened and saved; the rest is alike.
        struct LibraryAccess {
            MMSFUNC::LibraryItem item;
            int32_t open(const QByteArray& name, bool noNotify) { return item.load(name.constData(), noNotify); }
            int32_t get(const char* path, KVariant& value) { return item.getValue(path, nullptr, 0, value, 0); }
            int32_t set(const char* path, const KVariant& value) { return item.setValue(path, nullptr, 0, value, 0); }
            int32_t save() { return item.save(0); }
        };
        // Offers the same four calls as LibraryAccess, so withItem and the generic jobs compile
        // against either; open ignores its flag here.
        struct SceneAccess {
            MMSFUNC::SceneItem item;
            // Kept loaded: without, the scene item drops what it read at once.
            int32_t open(const QByteArray& name, bool) { return item.load(nullptr, name.constData(), true); }
            int32_t get(const char* path, KVariant& value) { return item.getValue(path, nullptr, 0, value, 0); }
            int32_t set(const char* path, const KVariant& value) { return item.setValue(path, nullptr, 0, value, 0); }
            int32_t save() { return item.save(); }
        };

        // Runs the job on the opened item; false when the file is not of the kind or cannot be
        // opened.
        template <typename Access, typename Job> bool withItem(const QFileInfo& file, Kind kind, bool noNotify, Job job)
        {
            if (!isItemFile(file, kind))
                return false;
            // Declared before the access so that it is destroyed after the item, which was given
            // its address.
            MMSFUNC::FieldCollectionForPZ fields;
            Access access;
            const QByteArray folder = file.absolutePath().toUtf8();
            if (access.item.initialize(&fields, folder.constData()) != 0)
                return false;
            if (access.open(file.fileName().toUtf8(), noNotify) != 0)
                return false;
            return job(access);
        }

        template <typename Job> bool withAnyItem(const QFileInfo& file, Kind kind, bool noNotify, Job job)
        {
            // Both branches are compiled for each job, so a job passed here must take auto& and
            // use what both item classes offer.
            return kind == Kind::LibraryPreset ? withItem<LibraryAccess>(file, kind, noNotify, job)
                                               : withItem<SceneAccess>(file, kind, noNotify, job);
        }

    } // namespace

    QString suffixOf(Kind kind) { return kind == Kind::LibraryPreset ? QStringLiteral("tz8p") : QStringLiteral("tz8s"); }

    bool isItemFile(const QFileInfo& file, Kind kind)
    {
        // suffix() is the text after the last dot, so "A.final.TZ8S" counts as a scene file.
        return file.isFile() && file.suffix().toLower() == suffixOf(kind);
    }

    KVariant readValue(const QFileInfo& file, Kind kind, const char* path)
    {
        KVariant value;
        const bool read = withAnyItem(file, kind, false, [&](auto& access) { return access.get(path, value) == 0; });
        // A failed get must not hand out what it may have left in value.
        return read ? value : KVariant();
    }

    QString readTimeStamp(const QFileInfo& file, Kind kind)
    {
        FILECACHE::FileTimeStamp stamp;
        const bool read
            = withAnyItem(file, kind, false, [&](auto& access) { return access.item.timeStamp(stamp, true) == 0; });
        if (!read)
            return QString();
        return managerTimeStampText(stamp);
    }

    KVariant readSceneProtect(const QFileInfo& file)
    {
        KVariant value;
        // The result of withItem is not needed: when the file cannot be opened the job does not
        // run and value stays empty.
        withItem<SceneAccess>(file, Kind::Scene, false, [&](SceneAccess& access) {
            value = KVariant(static_cast<int32_t>(access.item.isProtected() ? 2 : 1));
            return true;
        });
        return value;
    }

    bool writeValue(const QFileInfo& file, Kind kind, const char* path, const KVariant& value)
    {
        // save() runs only after set() has succeeded, so a refused value never reaches the file.
        return withAnyItem(
            file, kind, true, [&](auto& access) { return access.set(path, value) == 0 && access.save() == 0; });
    }

    KVariant textValue(const QString& text) { return KVariant(text.toUtf8().constData(), kMaxTextBytes); }

} // namespace ManagerItemFile

} // namespace ZEPHRA
