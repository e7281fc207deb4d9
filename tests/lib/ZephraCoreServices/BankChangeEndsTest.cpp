// A bank change whose operation failed while a copy it set aside (on the way to an undo copy)
// still stands is undone: the copy may be the only one of a scene, and the change must not be
// made durable without it. A failure that set nothing aside ends as the operation left it.
#include "MMSFunc/mmsf_LoadJournal.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCoreServices/ZephraBankChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ZEPHRA::ZephraBankChange;

// What the operation does to the bank "Old.tz8s" and "Kept.tz8s" before it answers.
struct EndCase {
    const char* name;
    std::function<void(const fs::path& bank, const fs::path& aside)> act;
    int32_t result;
    // The bank's files and contents after the change, and whether the memories were read again.
    std::map<std::string, std::string> bankAfter;
    bool reread;
};

void PrintTo(const EndCase& row, std::ostream* out)
{
    *out << row.name;
}

class BankChangeEnds : public ::testing::TestWithParam<EndCase> {
protected:
    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        m_Scratch = fs::temp_directory_path() / ("BankChangeEnds-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(m_Scratch);
        m_Bank = m_Scratch / "BankA";
        m_Aside = m_Scratch / "temp";
        fs::create_directories(m_Bank);
        fs::create_directories(m_Scratch / "HeldByChange");
        std::ofstream(m_Bank / "Old.tz8s") << "old scene";
        std::ofstream(m_Bank / "Kept.tz8s") << "kept scene";
        std::ofstream(m_Scratch / "List.bup") << "image";
        ZephraBankChange::Setup setup;
        setup.heldFolder = (m_Scratch / "HeldByChange").string();
        setup.banks.push_back(MMSFUNC::LoadJournal::Bank { "Scene-BankA", m_Bank.string() });
        setup.images.push_back((m_Scratch / "List.bup").string());
        setup.leftovers.push_back(m_Aside.string());
        setup.leftovers.push_back((m_Bank / "1").string());
        setup.rereadImages = [this] { m_Reread = true; };
        ZephraBankChange::install(std::move(setup));
    }
    void TearDown() override
    {
        ZephraBankChange::uninstall();
        fs::remove_all(m_Scratch);
    }

    std::map<std::string, std::string> bank() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_Bank)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    fs::path m_Scratch;
    fs::path m_Bank;
    fs::path m_Aside;
    bool m_Reread = false;
};

TEST_P(BankChangeEnds, AFailureNeverLeavesASceneOnlyInACopySetAside)
{
    const EndCase& row = GetParam();
    const int32_t result = ZephraBankChange::run(ZephraBankChange::Banks::kScenes, [&] {
        row.act(m_Bank, m_Aside);
        return row.result;
    });
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(bank(), row.bankAfter);
    EXPECT_FALSE(fs::exists(m_Aside)) << "no copy set aside stays";
    EXPECT_EQ(m_Reread, row.reread);
    EXPECT_FALSE(MMSFUNC::LoadJournal::isOpen((m_Scratch / "HeldByChange").string()));
}

const EndCase kEnds[] = {
    // The store's move to the undo copy broke off after its first rename.
    { "MoveToTheUndoCopyBrokeOff",
        [](const fs::path& bank, const fs::path& aside) { fs::rename(bank / "Old.tz8s", aside); },
        MMSFUNC::kResultFailed, { { "Kept.tz8s", "kept scene" }, { "Old.tz8s", "old scene" } }, true },
    // A paste that failed after it moved the target to its undo copy.
    { "PasteFailedAfterTheUndoCopy",
        [](const fs::path& bank, const fs::path&) {
            fs::rename(bank / "Old.tz8s", bank / "1");
            std::ofstream(bank / "New.tz8s") << "half a scene";
        },
        MMSFUNC::kResultFailed, { { "Kept.tz8s", "kept scene" }, { "Old.tz8s", "old scene" } }, true },
    // The move went through and the store ended: the undo copy goes with the change.
    { "StoreDone",
        [](const fs::path& bank, const fs::path&) {
            fs::rename(bank / "Old.tz8s", bank / "1");
            std::ofstream(bank / "New.tz8s") << "new scene";
        },
        0, { { "Kept.tz8s", "kept scene" }, { "New.tz8s", "new scene" } }, false },
    // Refused before anything moved: the change ends as the operation left it.
    { "RefusedBeforeAnyMove", [](const fs::path&, const fs::path&) {}, MMSFUNC::kResultBadArgument,
        { { "Kept.tz8s", "kept scene" }, { "Old.tz8s", "old scene" } }, false },
};

INSTANTIATE_TEST_SUITE_P(Ends, BankChangeEnds, ::testing::ValuesIn(kEnds),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

} // namespace
