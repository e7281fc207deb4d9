/*
 * Builds, splits and prints a version packed into 32 bits, one byte per part. makeVersionWord and
 * parseVersionWord hold to the same ranges from opposite sides, and formatVersionWord goes through
 * parseVersionWord before it prints. Release 1 of 1.23c packs to 0x56011702: mark 0x56, major 1, 2
 * x 10 + 3 = 23 (0x17) and letter index 2.
 */
#include "klib/VersionWord.h"

#include "klib/CharClass.h"
#include "klib/Format.h"
#include "klib/Report.h"

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
constexpr uint32_t kReleaseMark = 0x56;  // "V"
constexpr uint32_t kOtherMark = 0x52;    // "R"
constexpr uint32_t kLetterCount = 26;

// The location under which a missing output is reported.
constexpr const char* kReportSource = "lib/klib/klib_makeVersion";
constexpr int32_t kReportLine = 30;

} // namespace

int32_t makeVersionWord(uint32_t* word, uint32_t release, uint32_t major, uint32_t minor, uint32_t patch,
                        char letter)
{
    if (word == nullptr) {
        debugBreakReport(kReportSource, kReportLine);
        return kFailure;
    }
    *word = 0;
    const uint32_t lowered = toLower(static_cast<unsigned char>(letter));
    // The word is already 0 here, so a refused part leaves no half-built value behind. The limits
    // keep each part inside its own byte; minor and patch together reach at most 99.
    if (release > 1 || major > 255 || minor > 9 || patch > 9 || lowered < 'a' || lowered > 'z')
        return kFailure;
    const uint32_t mark = release == 1 ? kReleaseMark : kOtherMark;
    *word = (mark << 24) | (major << 16) | ((minor * 10 + patch) << 8) | (lowered - 'a');
    return 0;
}

int32_t parseVersionWord(uint32_t* release, uint32_t* major, uint32_t* minor, uint32_t* patch, char* letter,
                         uint32_t word)
{
    const uint32_t mark = word >> 24;
    const uint32_t minorPatch = (word >> 8) & 0xFF;
    const uint32_t letterIndex = word & 0xFF;
    // Checked before the first output is written, so a refused word leaves the caller's variables
    // untouched. A minor and patch byte of 100 would otherwise split into a minor of 10.
    if ((mark != kReleaseMark && mark != kOtherMark) || minorPatch >= 100 || letterIndex >= kLetterCount)
        return kFailure;
    if (release != nullptr)
        *release = mark == kReleaseMark ? 1 : 0;
    if (major != nullptr)
        *major = (word >> 16) & 0xFF;
    if (minor != nullptr)
        *minor = minorPatch / 10;
    if (patch != nullptr)
        *patch = minorPatch % 10;
    if (letter != nullptr)
        *letter = static_cast<char>('a' + letterIndex);
    return 0;
}

int32_t formatVersionWord(char* buffer, uint32_t size, uint32_t word)
{
    uint32_t release = 0;
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t patch = 0;
    char letter = 'a';
    if (parseVersionWord(&release, &major, &minor, &patch, &letter, word) != 0) {
        formatText(buffer, size, nullptr, "V?.???");
        return kFailure;
    }
    const char mark = release == 1 ? 'V' : 'R';
    // Index 0 means both 'a' and no letter, so a word made with 'a' prints without one.
    if ((word & 0xFF) == 0)
        return formatText(buffer, size, nullptr, "%c%u.%u%u", mark, major, minor, patch);
    return formatText(buffer, size, nullptr, "%c%u.%u%u%c", mark, major, minor, patch, letter);
}
