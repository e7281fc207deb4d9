#pragma once

// A show as a user finds it, the disk as a crash leaves it, and the device-control thread driven
// as the editor drives it: what the crash tests of loads, initialisations and bank changes share.
#include "DeviceControlFixture.h"

#include "../fsw/CountedSyncs.h"
#include "FileCache/fcache_BackgroundRemoval.h"
#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/mmsf_LoadJournal.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace ShowNeverLostTesting {

using namespace DeviceControlTesting;

// What a user finds after a start: the first fader, the scenes the list names and the files of
// both scene banks and of the library bank A.
struct Show {
    int64_t fader = 0;
    std::vector<std::string> listed;
    std::set<std::string> files;

    bool operator==(const Show& other) const
    {
        return fader == other.fader && listed == other.listed && files == other.files;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Show& show)
{
    out << "fader " << show.fader << ", " << show.listed.size() << " listed, files:";
    for (const std::string& file : show.files)
        out << " " << file;
    return out;
}

enum class Road { Selection, Whole };

// The disk as a crash leaves it: the user data and the loader's temporary folder.
class DiskImage {
public:
    DiskImage(fs::path root, std::vector<fs::path> folders)
        : m_root(std::move(root))
        , m_folders(std::move(folders))
    {
    }
    void take()
    {
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
        fs::create_directories(m_root, ignored);
        for (size_t index = 0; index < m_folders.size(); ++index)
            if (fs::exists(m_folders[index]))
                fs::copy(m_folders[index], m_root / std::to_string(index), fs::copy_options::recursive, ignored);
        m_taken = true;
    }
    // Folders there now stay (recovery tells folders apart by their identity on the disk, which
    // a crash keeps); files are written anew, never through a link another file shares.
    void bringBack() const
    {
        FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
        for (size_t index = 0; index < m_folders.size(); ++index)
            bringBackInPlace(m_root / std::to_string(index), m_folders[index]);
    }
    bool taken() const { return m_taken; }

private:
    static void bringBackInPlace(const fs::path& image, const fs::path& folder)
    {
        const bool folderThere = fs::is_directory(fs::symlink_status(folder));
        if (!fs::exists(image) || !fs::is_directory(fs::symlink_status(image)) || !folderThere) {
            fs::remove_all(folder);
            if (fs::exists(image))
                fs::copy(image, folder, fs::copy_options::recursive);
            return;
        }
        for (const auto& entry : fs::directory_iterator(folder))
            if (!fs::exists(image / entry.path().filename()))
                fs::remove_all(entry.path());
        for (const auto& entry : fs::directory_iterator(image)) {
            const fs::path target = folder / entry.path().filename();
            if (entry.is_directory() && fs::is_directory(fs::symlink_status(target))) {
                bringBackInPlace(entry.path(), target);
                continue;
            }
            fs::remove_all(target);
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        }
    }

    fs::path m_root;
    std::vector<fs::path> m_folders;
    bool m_taken = false;
};

class ShowNeverLostTest : public DeviceControlTest {
protected:
    DiskImage diskImage(const char* name) const { return DiskImage(m_Scratch / name, { m_User, m_Scratch / "temp" }); }

    void run(const TMS::AbstractMessage& message)
    {
        ASSERT_TRUE(m_Sync->runOnThread([&] { message.sendWithWaitingTo("DeviceControl"); }));
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {})) << "handled";
    }

    void storeScene(uint32_t number, const char* title = "Scene")
    {
        char key[8];
        std::snprintf(key, sizeof(key), "A%02u", number);
        TMS::AbstractMessage message = command("Scene",
            { { "Operation", "Store" }, { "Status", "Do" }, { "Number", key }, { "Title", title }, { "Comment", "" },
                { "Owner", "" } });
        message.setIntParameter("Category", 0);
        message.setIntParameter("Factor", 0);
        run(message);
    }

    void setFader(int32_t level)
    {
        ASSERT_TRUE(m_DeviceControl->runOnThread([level] {
            MMSFUNC::MMSAddress(fields(), FC::kMixingRow, nullptr, "InputChannel/Fader/Level")
                .setValue(KVariant(level), 0);
        }));
    }

    void save(const char* name)
    {
        run(command("SaveProject", { { "FileNameWithoutExtension", name }, { "Comment", "" } }));
        ASSERT_TRUE(fs::exists(m_Scratch / "projects" / (std::string(name) + ".tz8f"))) << m_Console.text();
    }

    // As the editor loads: everything, replacing what is there; or the whole project.
    void load(const char* name, Road road)
    {
        TMS::AbstractMessage message
            = command("LoadProject", { { "FileName", name }, { "Path", (m_Scratch / "projects").c_str() } });
        if (road == Road::Selection) {
            MMSFUNC::LoadItemSelectorForPZ selection;
            selection.setOverrides(true);
            selection.setSelected(MMSFUNC::LoadItemSelectorForPZ::kEverything, 1);
            ASSERT_EQ(selection.writeToMessage(message), 0);
        }
        run(message);
    }

    void initialize(const char* target)
    {
        send(command("Initialize", { { "Target", target } }));
        ASSERT_TRUE(m_DeviceControl->runOnThread([] {}));
    }

    Show show()
    {
        Show found;
        EXPECT_TRUE(m_DeviceControl->runOnThread([&] {
            found.fader = valueOf(FC::kMixingRow, "InputChannel/Fader/Level").getInteger();
            MMSFUNC::MMSAddress name(fields(), FC::kSceneListRow, nullptr, "Bank/Info/FileName");
            for (int32_t number = 0; number < 100; ++number) {
                name.setIndices(0, number, 0, 0, 0);
                const KVariant value = name.value();
                if (value.getString() && *value.getString())
                    found.listed.push_back(value.getString());
            }
        }));
        for (const char* bank : { "SceneList/BankA", "SceneList/BankB", "Library/BankA" }) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(m_User / bank, ignored))
                found.files.insert(std::string(bank) + "/" + entry.path().filename().string());
        }
        return found;
    }

    void restart()
    {
        stop();
        start();
    }

    // The show "Show.tz8f" (fader -100, three scenes) saved, then the console's own (fader -200,
    // two more scenes and a changed one): the old state. The new state is the show loaded.
    void prepareShows(Show& old, Show& loaded, Road road)
    {
        setFader(-100);
        for (uint32_t number : { 0u, 1u, 2u })
            storeScene(number);
        save("Show");
        setFader(-200);
        for (uint32_t number : { 1u, 5u, 6u })
            storeScene(number, "Mine");
        save("Mine");
        load("Mine.tz8f", road);
        old = show();
        load("Show.tz8f", road);
        loaded = show();
        ASSERT_EQ(loaded.fader, -100) << m_Console.text();
        ASSERT_EQ(loaded.listed.size(), 3u);
        ASSERT_FALSE(loaded == old);
        load("Mine.tz8f", road);
        ASSERT_EQ(show(), old);
    }

    // A load's journal, or a folder set aside under a load's marker: what a start puts back.
    bool cutOnDisk() const
    {
        return MMSFUNC::LoadJournal::isOpen((m_Scratch / "temp" / "HeldByLoad").string())
            || setAsideOnDisk(".aside.loading");
    }

    // Folders set aside under the marker: what a start puts back.
    bool setAsideOnDisk(const char* marker) const
    {
        // "DeviceControl" may drop folders while they are walked: such a walk starts again.
        bool marked = false;
        bool kept = false;
        std::error_code error;
        for (int walk = 0; walk == 0 || (error && walk < 100); ++walk) {
            marked = false;
            kept = false;
            fs::recursive_directory_iterator entry(m_User, error);
            for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
                const std::string name = entry->path().filename().string();
                marked = marked || name.find(marker) != std::string::npos;
                kept = kept || name.find(".aside.kept") != std::string::npos;
            }
        }
        return marked && kept;
    }

    // The load, a crash at the sync numbered crashAt (none: after the load), and a start on
    // what the disk held then; true when the crash cut the load after it changed something.
    bool crashDuringLoad(Road road, int crashAt, int& syncs)
    {
        DiskImage crash = diskImage("crash");
        {
            CountedSyncs counted;
            counted.onSync = [&] {
                if (counted.count() == crashAt)
                    crash.take();
            };
            load("Show.tz8f", road);
            syncs = counted.count();
        }
        if (!crash.taken())
            crash.take();
        stop();
        crash.bringBack();
        const bool cut = cutOnDisk();
        start();
        return cut;
    }

    WmsgTest::WarningRecorder m_Warnings;
};

} // namespace ShowNeverLostTesting
