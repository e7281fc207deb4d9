/*
 * Checks how the fsw functions answer malformed paths, null pointers and system errors, mostly
 * through tables whose rows GoogleTest turns into separate tests. The first table is crossed with
 * a list of bad UTF-8 sequences; each pair runs in a fresh temporary directory, and the entry
 * names are compared before and after the call. The null table needs no directory, and the errno
 * table feeds numbers straight to fsw_errorFromSystem. The table calls are plain function pointers
 * made from lambdas without captures, so whatever a call needs must arrive as a parameter or be
 * created inside it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "TempDirFixture.h"
#include "fsw/fsw_api.h"

namespace {

// ---- Invalid UTF-8 in every path function ---------------------------------

// Existing entries that make every call valid apart from the bad path.
struct ValidPaths {
    // Absolute path of an existing file with content, used as the good source when the target is
    // the bad argument.
    std::string file;
    // Absolute path of an existing empty folder. The rows with a bad source also build their
    // target names below it, and those names do not exist yet.
    std::string folder;
};

using PathCall = int32_t (*)(const char* badPath, const ValidPaths& valid);

// One row places the bad path in a single argument. Functions with two paths therefore have a
// Source and a Target row, so that a missing check on either side shows up under its own name.
struct PathOperation {
    const char* name;
    PathCall call;

    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
    // failure message would show the raw bytes of the struct.
    friend void PrintTo(const PathOperation& row, std::ostream* out) { *out << row.name; }
};

// A new function that takes a path belongs in this table; the suite below then runs it against
// each bad sequence without further code.
const PathOperation kPathOperations[] = {
    { "toWidePath",
        [](const char* bad, const ValidPaths&) {
            // The start value is not null, so the check after the call passes only if the failing
            // function has set the pointer to null itself.
            wchar_t* wide = reinterpret_cast<wchar_t*>(1);
            const int32_t result = fsw_toWidePath(&wide, bad);
            EXPECT_EQ(wide, nullptr);
            return result;
        } },
    { "open",
        [](const char* bad, const ValidPaths&) {
            FswFile file { 0 };
            // These flags ask for a file to be created. If the bytes were handed on to the system,
            // a new entry would appear and the directory comparison in the test would fail.
            const int32_t result = fsw_open(&file, bad, FSW_OPEN_WRITE | FSW_CREATE_ALWAYS);
            EXPECT_EQ(file.handle, FSW_INVALID_HANDLE);
            return result;
        } },
    { "getFileSize",
        [](const char* bad, const ValidPaths&) {
            uint32_t size = 0;
            return fsw_getFileSize(&size, bad);
        } },
    { "getAttributes",
        [](const char* bad, const ValidPaths&) {
            uint32_t attributes = 0;
            return fsw_getAttributes(&attributes, bad);
        } },
    { "setAttributes", [](const char* bad, const ValidPaths&) { return fsw_setAttributes(FSW_ATTR_NORMAL, bad); } },
    { "getFileTimes",
        [](const char* bad, const ValidPaths&) {
            // One output is enough to get past the pointer check. With all three null the answer
            // would be FSW_E_BAD_ARGUMENT, as the null table expects, and the path would not be
            // put to the test.
            FswDateTime lastWrite {};
            return fsw_getFileTimes(nullptr, nullptr, &lastWrite, bad);
        } },
    { "copyFileSource",
        [](const char* bad, const ValidPaths& valid) { return fsw_copyFile(bad, (valid.folder + "/copy").c_str()); } },
    { "copyFileTarget",
        [](const char* bad, const ValidPaths& valid) { return fsw_copyFile(valid.file.c_str(), bad); } },
    { "renameSource",
        [](const char* bad, const ValidPaths& valid) { return fsw_rename(bad, (valid.folder + "/moved").c_str()); } },
    { "renameTarget", [](const char* bad, const ValidPaths& valid) { return fsw_rename(valid.file.c_str(), bad); } },
    { "renameToNewNameSource",
        [](const char* bad, const ValidPaths& valid) {
            return fsw_renameToNewName(bad, (valid.folder + "/moved").c_str());
        } },
    { "renameToNewNameTarget",
        [](const char* bad, const ValidPaths& valid) { return fsw_renameToNewName(valid.file.c_str(), bad); } },
    { "deleteFile", [](const char* bad, const ValidPaths&) { return fsw_deleteFile(bad); } },
    { "makeDir", [](const char* bad, const ValidPaths&) { return fsw_makeDir(bad); } },
    { "deleteDir", [](const char* bad, const ValidPaths&) { return fsw_deleteDir(bad); } },
    { "makePath", [](const char* bad, const ValidPaths&) { return fsw_makePath(bad); } },
    { "copyDirSource",
        [](const char* bad, const ValidPaths& valid) { return fsw_copyDir(bad, (valid.folder + "/copy").c_str()); } },
    { "copyDirTarget",
        [](const char* bad, const ValidPaths& valid) { return fsw_copyDir(valid.folder.c_str(), bad); } },
    { "removeDir", [](const char* bad, const ValidPaths&) { return fsw_removeDir(bad, 0); } },
    { "removeDirRecursive", [](const char* bad, const ValidPaths&) { return fsw_removeDir(bad, 1); } },
    { "openDir",
        [](const char* bad, const ValidPaths&) {
            FswDirListing* listing = nullptr;
            const int32_t result = fsw_openDir(&listing, bad);
            // A refused path must not yield a listing, because this row would have no chance to
            // close it.
            EXPECT_EQ(listing, nullptr);
            return result;
        } },
};

// The bytes are a C string, so a sequence must not contain a zero byte; the path would end there
// and the rest would not reach the layer.
struct BadSequence {
    const char* name;
    const char* bytes;

    friend void PrintTo(const BadSequence& row, std::ostream* out) { *out << row.name; }
};

// Each row breaks UTF-8 in a way a lenient decoder might let through. The overlong rows spell a
// character in more bytes than it needs, which could smuggle in a separator or an end of string.
// CutSequence lacks its last byte, and the "n" of "name" follows where a continuation byte should
// stand.
const BadSequence kBadSequences[] = {
    { "OverlongNul", "\xC0\x80" },
    { "OverlongSlash", "\xE0\x80\xAF" },
    { "Surrogate", "\xED\xA0\x80" },
    { "AboveUnicode", "\xF4\x90\x80\x80" },
    { "LoneContinuation", "\x80" },
    { "CutSequence", "\xE2\x82" },
    { "ByteFF", "\xFF" },
};

// The parameter comes in through WithParamInterface because TempDirFixture already derives from
// testing::Test. TestWithParam would bring in that base a second time.
class InvalidUtf8Test : public TempDirFixture,
                        public testing::WithParamInterface<std::tuple<PathOperation, BadSequence>> { };

// Collects the names of all entries below root, relative to it. The set makes the comparison
// independent of the order in which the directory is read. Only names are held, so a changed file
// content does not show here.
std::set<std::string> entriesBelow(const std::string& root)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        names.insert(std::filesystem::relative(entry.path(), root).string());
    return names;
}

TEST_P(InvalidUtf8Test, IsRefusedAndTouchesNothing)
{
    // The structured binding refers to the tuple inside GoogleTest's parameter, so nothing is
    // copied.
    const auto& [operation, sequence] = GetParam();
    writeFile("file.txt", "content");
    std::filesystem::create_directory(path("folder"));
    // The snapshot has to come after the valid entries are made and before the call, or the
    // comparison would report the test's own work.
    const std::set<std::string> before = entriesBelow(m_root);
    // Linux would take these bytes as a name; the layer must not.
    const std::string bad = path(std::string("bad") + sequence.bytes + "name");

    // The two strings in the braces are temporaries that live until the whole expression ends, so
    // the row may use their c_str() during the call.
    EXPECT_EQ(operation.call(bad.c_str(), { path("file.txt"), path("folder") }), FSW_E_INVALID_NAME);
    EXPECT_EQ(entriesBelow(m_root), before);
    // The name comparison cannot see a file that was emptied or overwritten in place, so the
    // content is checked as well.
    EXPECT_EQ(readFile("file.txt"), "content");
}

// Combine builds the full cross product: 21 operations and 7 sequences give 147 tests, with names
// such as open_Surrogate. GoogleTest accepts only letters, digits and underscores here and needs
// each name to be unique, which also binds the name fields of both tables.
INSTANTIATE_TEST_SUITE_P(EveryPathFunction, InvalidUtf8Test,
    testing::Combine(testing::ValuesIn(kPathOperations), testing::ValuesIn(kBadSequences)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

// ---- Wide paths -----------------------------------------------------------

TEST(WidePathTest, ConvertsEveryCharacter)
{
    wchar_t* wide = nullptr;
    // The input mixes one-byte, three-byte and four-byte characters. The last one is U+10FFFF, the
    // highest code point there is, so this is the accepted side of the limit that the AboveUnicode
    // row crosses.
    ASSERT_EQ(fsw_toWidePath(&wide, "a/\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"), FSW_OK);
    EXPECT_EQ(std::wstring(wide), std::wstring(L"a/\u20AC\U0001F600\U0010FFFF"));
    // The caller owns the converted path and gives it back through fsw_free. Unlike the standard
    // free, that function answers null with an error.
    EXPECT_EQ(fsw_free(wide), FSW_OK);
    EXPECT_EQ(fsw_free(nullptr), FSW_E_BAD_ARGUMENT);
}

// ---- Pointers are checked first -------------------------------------------

struct NullCase {
    const char* name;
    // Takes no parameters, since each lambda passes the null itself and declares the valid
    // variables the other arguments need.
    int32_t (*call)();
    int32_t expected;

    friend void PrintTo(const NullCase& row, std::ostream* out) { *out << row.name; }
};

// The expected code is not the same throughout. A null listing counts as an invalid handle in
// getDirEntrySize, readDir and closeDir, while openDir, whose null is the output pointer, answers
// FSW_E_BAD_ARGUMENT. A null for toLocalTime gives FSW_E_FAILED.
const NullCase kNullCases[] = {
    { "toWidePathOut", [] { return fsw_toWidePath(nullptr, "a"); }, FSW_E_BAD_ARGUMENT },
    { "toWidePathPath",
        [] {
            wchar_t* wide = nullptr;
            return fsw_toWidePath(&wide, nullptr);
        },
        FSW_E_BAD_ARGUMENT },
    { "openFile", [] { return fsw_open(nullptr, "a", FSW_OPEN_READ); }, FSW_E_BAD_ARGUMENT },
    { "openPath",
        [] {
            FswFile file { 0 };
            return fsw_open(&file, nullptr, FSW_OPEN_READ);
        },
        FSW_E_BAD_ARGUMENT },
    { "close", [] { return fsw_close(nullptr); }, FSW_E_BAD_ARGUMENT },
    { "read",
        [] {
            // One variable serves both pointer arguments, and the length 4 is its size, so the
            // null file is the only fault in the call.
            uint32_t count = 0;
            return fsw_read(&count, &count, 4, nullptr);
        },
        FSW_E_BAD_ARGUMENT },
    { "write",
        [] {
            uint32_t count = 0;
            return fsw_write(&count, &count, 4, nullptr);
        },
        FSW_E_BAD_ARGUMENT },
    { "seek", [] { return fsw_seek(0, FSW_SEEK_BEGIN, nullptr); }, FSW_E_BAD_ARGUMENT },
    { "tell", [] { return fsw_tell(nullptr, nullptr); }, FSW_E_BAD_ARGUMENT },
    { "flush", [] { return fsw_flush(nullptr); }, FSW_E_BAD_ARGUMENT },
    { "getFileSize", [] { return fsw_getFileSize(nullptr, "a"); }, FSW_E_BAD_ARGUMENT },
    { "getAttributes", [] { return fsw_getAttributes(nullptr, "a"); }, FSW_E_BAD_ARGUMENT },
    { "setAttributes", [] { return fsw_setAttributes(FSW_ATTR_NORMAL, nullptr); }, FSW_E_BAD_ARGUMENT },
    { "getFileTimesAllOutputsNull", [] { return fsw_getFileTimes(nullptr, nullptr, nullptr, "."); },
        FSW_E_BAD_ARGUMENT },
    { "toLocalTime", [] { return fsw_toLocalTime(nullptr, nullptr); }, FSW_E_FAILED },
    { "copyFile", [] { return fsw_copyFile(nullptr, "a"); }, FSW_E_BAD_ARGUMENT },
    { "rename", [] { return fsw_rename("a", nullptr); }, FSW_E_BAD_ARGUMENT },
    { "renameToNewName", [] { return fsw_renameToNewName(nullptr, "a"); }, FSW_E_BAD_ARGUMENT },
    { "deleteFile", [] { return fsw_deleteFile(nullptr); }, FSW_E_BAD_ARGUMENT },
    { "makeDir", [] { return fsw_makeDir(nullptr); }, FSW_E_BAD_ARGUMENT },
    { "deleteDir", [] { return fsw_deleteDir(nullptr); }, FSW_E_BAD_ARGUMENT },
    { "makePath", [] { return fsw_makePath(nullptr); }, FSW_E_BAD_ARGUMENT },
    { "copyDir", [] { return fsw_copyDir("a", nullptr); }, FSW_E_BAD_ARGUMENT },
    { "removeDir", [] { return fsw_removeDir(nullptr, 1); }, FSW_E_BAD_ARGUMENT },
    { "openDir", [] { return fsw_openDir(nullptr, "."); }, FSW_E_BAD_ARGUMENT },
    { "getDirEntrySize",
        [] {
            uint32_t size = 0;
            return fsw_getDirEntrySize(nullptr, &size);
        },
        FSW_E_INVALID_HANDLE },
    { "readDir",
        [] {
            char name[8];
            return fsw_readDir(nullptr, name, sizeof(name));
        },
        FSW_E_INVALID_HANDLE },
    { "closeDir", [] { return fsw_closeDir(nullptr); }, FSW_E_INVALID_HANDLE },
    { "createUuidBytes", [] { return createUuidBytes(nullptr, 16); }, FSW_E_BAD_ARGUMENT },
};

class NullArgumentTest : public testing::TestWithParam<NullCase> { };

TEST_P(NullArgumentTest, AnswersItsCode)
{
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

// The row name becomes the test name, so it must be unique in the table and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryFunction, NullArgumentTest, testing::ValuesIn(kNullCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- System errors --------------------------------------------------------

struct ErrnoCase {
    int systemError;
    int32_t expected;

    // The row has no name of its own, so a failure message identifies it by the errno number.
    friend void PrintTo(const ErrnoCase& row, std::ostream* out) { *out << "errno " << row.systemError; }
};

class ErrnoMappingTest : public testing::TestWithParam<ErrnoCase> { };

TEST_P(ErrnoMappingTest, MapsToTheLayersCode)
{
    EXPECT_EQ(fsw_errorFromSystem(GetParam().systemError), GetParam().expected);
}

// Several errors may share a code: EACCES, EPERM, EROFS and EISDIR all become FSW_E_ACCESS_DENIED.
// EIO and EXDEV both expect FSW_E_UNEXPECTED. Without a name generator the tests are numbered by
// position, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ErrnoMappingTest,
    testing::Values(ErrnoCase { 0, FSW_OK }, ErrnoCase { ENOENT, FSW_E_NOT_FOUND },
        ErrnoCase { ENOTDIR, FSW_E_NOT_FOUND }, ErrnoCase { EEXIST, FSW_E_ALREADY_EXISTS },
        ErrnoCase { EBADF, FSW_E_INVALID_HANDLE }, ErrnoCase { EACCES, FSW_E_ACCESS_DENIED },
        ErrnoCase { EPERM, FSW_E_ACCESS_DENIED }, ErrnoCase { EROFS, FSW_E_ACCESS_DENIED },
        ErrnoCase { EISDIR, FSW_E_ACCESS_DENIED }, ErrnoCase { EBUSY, FSW_E_BUSY },
        ErrnoCase { ENAMETOOLONG, FSW_E_NAME_TOO_LONG }, ErrnoCase { EMFILE, FSW_E_TOO_MANY_OPEN_FILES },
        ErrnoCase { EFBIG, FSW_E_TOO_LARGE }, ErrnoCase { ENOSPC, FSW_E_DISK_FULL },
        ErrnoCase { EDQUOT, FSW_E_DISK_FULL }, ErrnoCase { ENOMEM, FSW_E_OUT_OF_MEMORY },
        ErrnoCase { EINVAL, FSW_E_BAD_ARGUMENT }, ErrnoCase { EIO, FSW_E_UNEXPECTED },
        ErrnoCase { EXDEV, FSW_E_UNEXPECTED }));

} // namespace
