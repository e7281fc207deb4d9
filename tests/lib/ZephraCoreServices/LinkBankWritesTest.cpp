// The console link's writes and deletions of bank files as bank changes: never inside another
// thread's change, whose undo would take away what the console sent; journalled on their own;
// part of the operation that holds the banks' turn.
#include "MMSFunc/mmsf_LoadJournal.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCoreServices/ZephraBankChange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ZEPHRA::ZephraBankChange;

class LinkBankWrites : public ::testing::Test {
protected:
    static constexpr const char* kPartial = "TMP001d000";

    void SetUp() override
    {
        m_Scratch = fs::temp_directory_path()
            / ("LinkBankWrites-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Scratch);
        m_Bank = m_Scratch / "BankA";
        m_Held = m_Scratch / "HeldByChange";
        m_Image = m_Scratch / "List.bup";
        fs::create_directories(m_Bank);
        fs::create_directories(m_Held);
        std::ofstream(m_Image) << "image";
        ZephraBankChange::Setup setup;
        setup.heldFolder = m_Held.string();
        setup.banks.push_back(MMSFUNC::LoadJournal::Bank { "Scene-BankA", m_Bank.string() });
        setup.images.push_back(m_Image.string());
        setup.writeImages = [this] {
            ++m_ImagesWritten;
            return m_ImagesFail.load() ? MMSFUNC::kResultNoAccess : 0;
        };
        ZephraBankChange::install(std::move(setup));
    }
    void TearDown() override
    {
        ZephraBankChange::uninstall();
        fs::remove_all(m_Scratch);
    }

    bool journalled() const { return MMSFUNC::LoadJournal::isOpen(m_Held.string()); }
    bool inBank(const char* name) const { return fs::exists(m_Bank / name); }

    // As the link receives: the file comes under a partial name, written chunk by chunk, and
    // takes its own name at the end.
    void beginReceiving() const { std::ofstream(m_Bank / kPartial) << "from the console"; }
    int32_t finishReceiving(const char* name)
    {
        const fs::path partial = m_Bank / kPartial;
        return ZephraBankChange::runForLink([&] {
            m_JournalledInside = journalled();
            std::error_code error;
            fs::rename(partial, m_Bank / name, error);
            return error ? MMSFUNC::kResultFailed : 0;
        });
    }

    fs::path m_Scratch;
    fs::path m_Bank;
    fs::path m_Held;
    fs::path m_Image;
    std::atomic<int> m_ImagesWritten { 0 };
    std::atomic<bool> m_ImagesFail { false };
    std::atomic<bool> m_JournalledInside { false };
};

// A store that cannot be made durable is undone while the console's file arrives: the file
// takes its name after the undo and stays.
TEST_F(LinkBankWrites, AChangeUndoneMeanwhileLeavesTheConsolesFile)
{
    m_ImagesFail = true;
    beginReceiving();
    std::atomic<bool> linkAsked { false };
    std::thread link;
    const int32_t stored = ZephraBankChange::run(ZephraBankChange::Banks::kScenes, [&] {
        std::ofstream(m_Bank / "Stored.tz8s") << "stored";
        link = std::thread([&] {
            linkAsked = true;
            EXPECT_EQ(finishReceiving("Console.tz8s"), 0);
        });
        // Long enough for a link that did not wait to have written into the change.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (!(linkAsked && inBank("Console.tz8s")) && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return 0;
    });
    m_ImagesFail = false;
    link.join();
    EXPECT_LT(stored, 0);
    EXPECT_FALSE(inBank("Stored.tz8s"));
    EXPECT_TRUE(inBank("Console.tz8s"));
    EXPECT_FALSE(journalled());
}

// Each row: whether another thread holds the banks' turn, whether the images can be written;
// what the link's write answers, whether it was journalled and whether its file stays.
struct Row {
    const char* name;
    bool turnElsewhere;
    bool imagesFail;
    bool succeeds;
    bool journalled;
    bool stays;
};

class LinkBankWritesByRow : public LinkBankWrites, public ::testing::WithParamInterface<Row> { };

TEST_P(LinkBankWritesByRow, TheWriteIsAChangeOrTheTurnHoldersOwn)
{
    const Row row = GetParam();
    m_ImagesFail = row.imagesFail;
    std::atomic<bool> turnTaken { false };
    std::atomic<bool> release { false };
    std::thread holder;
    if (row.turnElsewhere) {
        holder = std::thread([&] {
            const ZephraBankChange::Turn turn;
            turnTaken = true;
            while (!release)
                std::this_thread::yield();
        });
        while (!turnTaken)
            std::this_thread::yield();
    }
    const int written = m_ImagesWritten;
    beginReceiving();
    const int32_t received = finishReceiving("Console.tz8s");
    release = true;
    if (holder.joinable())
        holder.join();
    EXPECT_EQ(received >= 0, row.succeeds) << received;
    if (!row.succeeds)
        EXPECT_NE(received, MMSFUNC::kResultNoAccess) << "a locked file, which the link would try every tick";
    EXPECT_EQ(m_JournalledInside.load(), row.journalled);
    EXPECT_EQ(m_ImagesWritten - written, row.journalled ? 1 : 0);
    EXPECT_EQ(inBank("Console.tz8s"), row.stays);
    EXPECT_FALSE(journalled());
}

INSTANTIATE_TEST_SUITE_P(Rows, LinkBankWritesByRow,
    ::testing::Values(Row { "OnItsOwn", false, false, true, true, true },
        Row { "OnItsOwnNotDurable", false, true, false, true, false },
        Row { "WhileAnotherThreadHoldsTheTurn", true, false, true, false, true }),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
