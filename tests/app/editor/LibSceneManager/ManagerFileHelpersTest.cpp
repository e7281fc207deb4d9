/*
 * Runs the manager's file helpers against real scratch folders and reads the result back from
 * disk: free names for new entries, file names made from titles, and copying and removing whole
 * trees. Each test builds its own temporary folder, so the tests share no state and can run in any
 * order. Besides the return value they check what must stay untouched, such as old targets, link
 * targets and permissions. The removal that has to fail reports through number codes, because
 * under root it runs in a forked child, whose gtest failures would not reach the parent.
 */
#include "editor/LibSceneManager/ManagerFileHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZEPHRA {
namespace {

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker text keeps a file that cannot be opened apart from an empty one.
    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Names in a folder, hidden ones included, sorted.
    QStringList namesIn(const QString& folder)
    {
        // Hidden entries are listed so that a temporary file left by a copy would show up. The
        // System filter is what makes QDir list pipes and dangling links.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    bool runsAsRoot() { return ::geteuid() == 0; }

    // One row is a folder's content, a wanted name and the name that must come out. The kind
    // matters because a file name is split at a dot and a folder name is not.
    struct UniqueNameCase {
        const char* label;
        QStringList files;   // existing files ("name/" makes a folder, "name@" a dangling link)
        QString name;
        ManagerEntryKind kind;
        QString expected;
    };

    TEST(ManagerFileHelpers, UniqueFileNamesCountFromTwoAndKeepTheSuffix)
    {
        // The number goes between base and suffix. "Opening Act.final.tz8s" has the base "Opening
        // Act" and the suffix "tz8s", so the middle part is dropped and the result is "Opening Act
        // (2).tz8s". As a folder, "Live.2026" is kept whole and becomes "Live.2026 (2)".
        const std::vector<UniqueNameCase> cases = {
            { "free name stays", { "Other.tz8p" }, "Vocal.tz8p", ManagerEntryKind::File, "Vocal.tz8p" },
            { "first clash", { "Vocal.tz8p" }, "Vocal.tz8p", ManagerEntryKind::File, "Vocal (2).tz8p" },
            { "second clash", { "Vocal.tz8p", "Vocal (2).tz8p" }, "Vocal.tz8p", ManagerEntryKind::File, "Vocal (3).tz8p" },
            { "base ends at the first dot", { "Opening Act.final.tz8s" }, "Opening Act.final.tz8s", ManagerEntryKind::File,
                "Opening Act (2).tz8s" },
            { "folder", { "Live/" }, "Live", ManagerEntryKind::Folder, "Live (2)" },
            { "dotted folder keeps its dots", { "Live.2026/" }, "Live.2026", ManagerEntryKind::Folder, "Live.2026 (2)" },
            { "a dangling link takes its name", { "Gone.tz8p@" }, "Gone.tz8p", ManagerEntryKind::File, "Gone (2).tz8p" },
            { "a file without suffix", { "Notes" }, "Notes", ManagerEntryKind::File, "Notes (2)" },
        };
        for (const UniqueNameCase& row : cases) {
            QTemporaryDir folder;
            for (const QString& entry : row.files) {
                // The bracket is true, and so counts as 1, when the entry ends in a marker:
                // "Live/" has five characters and gives "Live". An entry without a marker keeps
                // its full length.
                const QString path = folder.filePath(entry.left(entry.size() - (entry.endsWith('/') || entry.endsWith('@'))));
                // The link points to a file that is never made. A plain existence test follows the
                // link and calls its name free, although the name is taken in the folder.
                if (entry.endsWith('/'))
                    ASSERT_TRUE(QDir().mkpath(path));
                else if (entry.endsWith('@'))
                    ASSERT_TRUE(QFile::link(folder.filePath("missing"), path));
                else
                    writeFile(path, "x");
            }
            // The helper changes the name in place, so it gets a copy of the table's value.
            QString name = row.name;
            EXPECT_TRUE(makeUniqueFileName(folder.path(), name, row.kind)) << row.label;
            EXPECT_EQ(name, row.expected) << row.label;
        }
    }

    TEST(ManagerFileHelpers, UniqueFolderNameSkipsEveryTakenName)
    {
        QTemporaryDir folder;
        // A folder takes the plain name and a file takes number 2, so the first free name is
        // number 3. The kind of entry in the way does not matter.
        ASSERT_TRUE(QDir(folder.path()).mkdir("New Folder"));
        writeFile(folder.filePath("New Folder (2)"), "a file blocks the name as well");
        QString name = "New Folder";
        // This helper reports success as 0, whereas makeUniqueFileName() returns true.
        EXPECT_EQ(makeUniqueFolderName(folder.path(), name), 0);
        EXPECT_EQ(name, "New Folder (3)");
        name = "Fresh";
        EXPECT_EQ(makeUniqueFolderName(folder.path(), name), 0);
        EXPECT_EQ(name, "Fresh");
    }

    TEST(ManagerFileHelpers, TitleFileNamesHoldOnePlainPart)
    {
        // Every forbidden or control character becomes one underscore, so the nine in the second
        // row give nine. An empty title and ".." would name no file and become a single "_". The
        // 300 letters are cut to 250, which with ".tz8p" makes 255, the usual limit for a file
        // name.
        const struct {
            QString title;
            QString suffix;
            QString expected;
        } cases[] = {
            { "A/B:C", "tz8p", "A_B_C.tz8p" },
            { "\\/:*?\"<>|", "tz8s", "_________.tz8s" },
            { QString("Tab\there") + QChar(0x01) + QChar(0x7F), "tz8p", "Tab_here__.tz8p" },
            { "Vocal 1", "tz8p", "Vocal 1.tz8p" },
            { "", "tz8p", "_.tz8p" },
            { "..", "tz8s", "_.tz8s" },
            { QString(300, 'x'), "tz8p", QString(250, 'x') + ".tz8p" },
        };
        for (const auto& row : cases)
            EXPECT_EQ(titleFileName(row.title, row.suffix), row.expected) << row.title.toStdString();
    }

    TEST(ManagerFileHelpers, FolderCopyMergesAndReplacesReadOnlyFiles)
    {
        QTemporaryDir root;
        const QString source = root.filePath("Live");
        const QString target = root.filePath("Copy");
        ASSERT_TRUE(QDir().mkpath(source + "/Sub"));
        writeFile(source + "/a.tz8p", "new a");
        writeFile(source + "/.hidden", "hidden");
        writeFile(source + "/Sub/b.tz8s", "new b");
        // The target already has a folder Sub and files of its own, so the copy has to merge: the
        // same name is replaced, and a file that exists only in the target stays.
        ASSERT_TRUE(QDir().mkpath(target + "/Sub"));
        writeFile(target + "/a.tz8p", "old a");
        // Takes the write permission off the old file, which must still be replaced.
        ASSERT_TRUE(QFile::setPermissions(target + "/a.tz8p", QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        writeFile(target + "/keep.tz8p", "kept");

        ASSERT_TRUE(copyRecursively(source, target));
        EXPECT_EQ(readFile(target + "/a.tz8p"), "new a");
        EXPECT_EQ(readFile(target + "/.hidden"), "hidden");
        EXPECT_EQ(readFile(target + "/Sub/b.tz8s"), "new b");
        EXPECT_EQ(readFile(target + "/keep.tz8p"), "kept");
        EXPECT_EQ(namesIn(target), QStringList({ ".hidden", "Sub", "a.tz8p", "keep.tz8p" })) << "no temporary sibling left";
        EXPECT_EQ(readFile(source + "/a.tz8p"), "new a") << "the source is untouched";
    }

    TEST(ManagerFileHelpers, FailedFileCopyKeepsTheOldTarget)
    {
        QTemporaryDir root;
        const QString target = root.filePath("a.tz8p");
        writeFile(target, "old");
        // A pipe is no file to copy (reading it would block); a missing source fails as well.
        const QString pipe = root.filePath("pipe.tz8p");
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        // The target is checked after each failed source. It must not be emptied or removed before
        // the copy is known to work.
        for (const QString& source : { pipe, root.filePath("missing.tz8p") }) {
            EXPECT_FALSE(copyRecursively(source, target)) << source.toStdString();
            EXPECT_EQ(readFile(target), "old");
        }
        // A folder is never replaced by a file.
        ASSERT_TRUE(QDir(root.path()).mkdir("Folder.tz8p"));
        writeFile(root.filePath("Folder.tz8p/inner"), "inner");
        writeFile(root.filePath("b.tz8p"), "b");
        EXPECT_FALSE(copyRecursively(root.filePath("b.tz8p"), root.filePath("Folder.tz8p")));
        EXPECT_EQ(readFile(root.filePath("Folder.tz8p/inner")), "inner");
        // The full list shows that neither failure left a partial or temporary file behind.
        EXPECT_EQ(namesIn(root.path()), QStringList({ "Folder.tz8p", "a.tz8p", "b.tz8p", "pipe.tz8p" }));
    }

    TEST(ManagerFileHelpers, LinksAreCopiedAsLinksAndAFolderNotIntoItself)
    {
        QTemporaryDir root;
        const QString source = root.filePath("Live");
        ASSERT_TRUE(QDir().mkpath(source + "/Sub"));
        writeFile(source + "/a.tz8p", "a");
        // A link to the tree's own top: followed, the copy would never end.
        ASSERT_EQ(::symlink("..", QFile::encodeName(source + "/Sub/up").constData()), 0);

        ASSERT_TRUE(copyRecursively(source, root.filePath("Copy")));
        const QFileInfo copiedLink(root.filePath("Copy/Sub/up"));
        EXPECT_TRUE(copiedLink.isSymLink());
        // The link's text is the relative "..", and it is copied as it stands. In the copy it
        // therefore leads to the top of the copy, not back to the source.
        EXPECT_EQ(QFile::symLinkTarget(copiedLink.filePath()), root.filePath("Copy"));
        EXPECT_EQ(namesIn(root.filePath("Copy")), QStringList({ "Sub", "a.tz8p" }));

        // Both targets lie inside the source, one two levels down and one directly below. They
        // must be refused before anything is created, as the check of Sub shows for the first.
        EXPECT_FALSE(copyRecursively(source, source + "/Sub/Live"));
        EXPECT_FALSE(copyRecursively(source, source + "/Live"));
        EXPECT_EQ(namesIn(source + "/Sub"), QStringList({ "up" }));
    }

    TEST(ManagerFileHelpers, RemovePathClearsReadOnlyAndNeverFollowsLinks)
    {
        QTemporaryDir root;
        const QString readOnly = root.filePath("locked.tz8p");
        writeFile(readOnly, "x");
        // With no write permission left for anyone, the helper has to deal with the file's mode
        // itself.
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        EXPECT_TRUE(removeManagerPath(readOnly));
        EXPECT_FALSE(QFileInfo::exists(readOnly));

        const QString target = root.filePath("Target");
        ASSERT_TRUE(QDir().mkpath(target));
        writeFile(target + "/keep.tz8p", "kept");
        const QString link = root.filePath("Link");
        ASSERT_TRUE(QFile::link(target, link));
        // Removing a link takes away the link alone; the folder behind it keeps its file.
        EXPECT_TRUE(removeManagerPath(link));
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readFile(target + "/keep.tz8p"), "kept");

        // The read-only file now lies two levels down, so the rule must hold throughout the tree
        // and not just for the path given.
        ASSERT_TRUE(QDir().mkpath(target + "/Sub"));
        writeFile(target + "/Sub/locked", "x");
        ASSERT_TRUE(QFile::setPermissions(target + "/Sub/locked", QFileDevice::ReadOwner));
        EXPECT_TRUE(removeManagerPath(target));
        EXPECT_FALSE(QFileInfo::exists(target));
        // A path that does not exist counts as a failure, not as already done.
        EXPECT_FALSE(removeManagerPath(root.filePath("missing")));
    }

    // 0 when removing a file of a read-only folder fails and leaves the file's permissions as they were.
    int failedRemovalOutcome(const QString& folder)
    {
        // Codes replace gtest assertions because this may run in a forked child. 1 to 3 mean that
        // the setup failed, 4 that the file was removed after all, and 5 that its permissions were
        // changed and not put back.
        if (!QDir().mkpath(folder))
            return 1;
        const QString file = folder + "/locked.tz8p";
        QFile written(file);
        if (!written.open(QIODevice::WriteOnly) || written.write("x") != 1)
            return 2;
        written.close();
        // ReadUser belongs to the set because QFile::permissions() also reports the rights of the
        // current user, and the comparison below is exact.
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
        // The file comes first, while the folder still has full rights. Without write permission
        // on the folder its entries cannot be deleted; the execute permission stays, so the file
        // can still be reached.
        if (!QFile::setPermissions(file, readOnly)
            || !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner))
            return 3;
        const bool removed = removeManagerPath(file);
        const bool restored = QFile::permissions(file) == readOnly;
        // Gives the folder its write permission back, or the temporary folder could not be cleaned
        // up by an ordinary user.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return removed ? 4 : restored ? 0 : 5;
    }

    // Root ignores a folder's permissions, so under root the case runs in a child process as the
    // unprivileged user "nobody" (65534).
    int failedRemovalOutcomeUnprivileged(const QString& root)
    {
        const QString folder = root + "/ReadOnly";
        if (!runsAsRoot())
            return failedRemovalOutcome(folder);
        // QTemporaryDir makes a folder for its owner alone. It is opened here so that the child
        // can create its own folder inside after giving up root.
        if (::chmod(QFile::encodeName(root).constData(), 0777) != 0)
            return 10;
        const pid_t child = ::fork();
        if (child < 0)
            return 11;
        if (child == 0) {
            constexpr id_t kNobody = 65534;
            // The group has to change first: once the user is no longer root, the process may not
            // change its group any more.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(12);
            ::_exit(failedRemovalOutcome(folder));
        }
        int status = 0;
        // A child ended by a signal has no exit code and is reported as 13. The codes from 10 up
        // belong to this function, so they cannot be confused with 1 to 5 from the case itself.
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return 13;
        return WEXITSTATUS(status);
    }

    TEST(ManagerFileHelpers, FailedRemovalRestoresThePermissions)
    {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        EXPECT_EQ(failedRemovalOutcomeUnprivileged(root.path()), 0);
    }

} // namespace
} // namespace ZEPHRA
