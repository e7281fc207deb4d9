/*
 * Gives bank tests a fixture whose presets and scenes are stored by the library and scene lists
 * themselves, so tests start from what the banks really write. The static helpers fetch a bank's
 * list through its facade on each call and reach items by handle or key. Those that make files for
 * the PC side store an item in bank 1, copy its file into a temporary folder and remove the item
 * again.
 */
#pragma once

// Scratch library and scene banks with presets and scenes stored by the banks' own operations,
// for the tests of the bank models and of the console panes' proxies.
#include "UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace BankTest {

using MMSFUNC::ListItemHandle;

// Only the sign bit is set, so the cast yields the lowest int32_t, a negative result distinct from
// the 0 of success.
inline constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
inline constexpr int kFilePathRole = Qt::UserRole + 2;
inline constexpr int kChTypeRole = Qt::UserRole + 3;
inline constexpr int kSortRole = Qt::UserRole + 4;
// The \A and \z anchors make the whole name count: 32 upper-case hex digits and the suffix, with
// no trailing newline let through.
inline const QRegularExpression kNewPresetName(QStringLiteral("\\A[0-9A-F]{32}\\.tz8p\\z"));
inline const QRegularExpression kNewSceneName(QStringLiteral("\\A[0-9A-F]{32}\\.tz8s\\z"));
inline const QRegularExpression kDate(QStringLiteral("\\A\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}\\z"));

// An unreadable file yields a marker text, so it is not mistaken for an empty one.
inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

class BankTestBase : public ListCachesTest::ScratchBanksTest {
protected:
    // This hides the base class's static function, so the base version has to be called by hand.
    static void SetUpTestSuite()
    {
        ScratchBanksTest::SetUpTestSuite();
        ensureApplication();
    }
    static MMSFUNC::ILibraryList& library(int32_t bank)
    {
        return *ZEPHRA::ZephraLibraryListFacade().getLibraryList(bank);
    }
    static MMSFUNC::ISceneList& scenes(int32_t bank) { return *ZEPHRA::ZephraSceneListFacade().getSceneList(bank); }

    static ListItemHandle createPreset(const char* chType, const char* title, const char* category, int32_t bank = 0)
    {
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value.
        ListItemHandle handle;
        EXPECT_EQ(
            ZEPHRA::createLibraryItem(bank, ZEPHRA::getLibraryChTypeCode(chType), 0, title, "Note", category, &handle),
            0)
            << title;
        return handle;
    }
    static void writeInfo(const ListItemHandle& handle, const char* path, const KVariant& value)
    {
        // The write sits between open and close. It is only an EXPECT, so the item is closed even
        // when the write fails.
        ASSERT_EQ(library(0).openItem(handle), 0);
        EXPECT_EQ(library(0).setInfo(handle, path, nullptr, 0, value, 0), 0) << path;
        ASSERT_EQ(library(0).closeItem(handle), 0);
    }
    static KVariant readInfo(const ListItemHandle& handle, const char* path)
    {
        KVariant value;
        EXPECT_EQ(library(0).getInfo(handle, path, nullptr, 0, value, 0), 0) << path;
        return value;
    }
    static QString presetPath(const ListItemHandle& handle)
    {
        return QDir(QString::fromStdString(library(0).getFolder()))
            .filePath(QString::fromStdString(library(0).getFileName(handle)));
    }

    static void storeScene(const char* key, const char* title, int32_t bank = 0)
    {
        ASSERT_EQ(scenes(bank).store(key, title, "Comment", "Owner", 0, 0), 0) << key;
    }
    static QString scenePath(const char* key, int32_t bank = 0)
    {
        // A key without a scene gives an invalid handle and so an empty path, which lets a test
        // check that a scene is absent.
        const ListItemHandle handle = scenes(bank).getHandleByKey(key);
        return handle.isValid() ? QDir(QString::fromStdString(scenes(bank).getFolder()))
                                      .filePath(QString::fromStdString(scenes(bank).getFileName(handle)))
                                : QString();
    }
    // The model's FileName entry of the scene number.
    static QString fileNameEntry(int32_t bank, int32_t number)
    {
        MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress entry(&fields, MMSFUNC::FieldCollectionForPZ::kSceneListRow, nullptr, "Bank/Info/FileName");
        EXPECT_EQ(entry.setIndices(bank, number, 0, 0, 0), 0);
        const KVariant value = entry.value();
        return value.getString() != nullptr ? QString::fromUtf8(value.getString()) : QString();
    }
    // A scene file on the PC, copied from a scene bank B stored (and gave up again).
    QString pcScene(const char* title, const QString& name)
    {
        // Slot B99 of scene bank 1 is emptied at the end, so a test should keep no scene of its
        // own there.
        storeScene("B99", title, 1);
        const QString copy = m_pc.filePath(name);
        // The copy comes before the removal, while the key still leads to the file. QFile::copy
        // never overwrites, so each name can be used once per test.
        EXPECT_TRUE(QFile::copy(scenePath("B99", 1), copy));
        EXPECT_EQ(scenes(1).removeItem(scenes(1).getHandleByKey("B99")), 0);
        return copy;
    }

    static QString bankFolder(int32_t bank) { return QString::fromStdString(library(bank).getFolder()); }
    static QString sceneFolder(int32_t bank) { return QString::fromStdString(scenes(bank).getFolder()); }
    // n PC preset files "<prefix><i>.tz8p", copies of one stored and removed again.
    QStringList pcPresets(const QString& prefix, int n)
    {
        const ListItemHandle preset = createPreset("CH", "Pc", "Vocal", 1);
        // The path is taken while the preset is still stored. With prefix "P" and n = 2 the copies
        // are P0.tz8p and P1.tz8p, equal in content.
        const QString stored = QDir(bankFolder(1)).filePath(QString::fromStdString(library(1).getFileName(preset)));
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            paths.append(m_pc.filePath(QString("%1%2.tz8p").arg(prefix).arg(i)));
            EXPECT_TRUE(QFile::copy(stored, paths.last()));
        }
        EXPECT_EQ(library(1).removeItem(preset), 0);
        return paths;
    }

    // Deleted with the fixture, so returned paths hold only for the running test.
    QTemporaryDir m_pc;
};

} // namespace BankTest
