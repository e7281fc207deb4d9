// Drives a scene list and a library list over a scratch bank folder with names, FileName
// entries and folder events taken from untrusted bytes (a console or a loaded project brings
// them). Whatever the input, nothing outside the two bank folders may appear, change or vanish.
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_LibraryList.h"
#include "MMSFunc/mmsf_SceneList.h"
#include "support/ListStandIns.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

constexpr uint32_t kSlots = 100;
constexpr uint32_t kPresets = 4;
constexpr size_t kMaxName = 72;
const char* const kVictimContent = "scene\nvictim\n\n1\n";
// createFile picks with content % 5, so that number has to follow the count of entries.
const char* const kContents[] = { "scene\nt\nc\n1\n", "other\nold\n", "preset\nCH\np\n", "garbage", "" };

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The scratch root holds root/outer/inner/{Scene,Library} and a victim file on every level
// above the banks, so that a name climbing one, two or three levels would show.
struct Layout {
    // Each path is built from one above it, so the members must keep this order.
    std::string root = FuzzSupport::scratchFolder("mmsfunc-lists-fuzz");
    std::string outer = root + "/outer";
    std::string inner = outer + "/inner";
    std::string scenes = inner + "/Scene";
    std::string presets = inner + "/Library";

    Layout()
    {
        std::filesystem::create_directories(scenes);
        std::filesystem::create_directories(presets);
        for (const std::string& level : { root, outer, inner })
            check(ListTest::writeFile(level + "/victim", kVictimContent));
    }

    void emptyBanks() const
    {
        // The whole folder is removed and made again, so no file of an earlier input is left for
        // the lists to find.
        for (const std::string& bank : { scenes, presets }) {
            FuzzSupport::removeTree(bank);
            std::filesystem::create_directories(bank);
        }
    }

    static std::set<std::string> entries(const std::string& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    void checkUntouched() const
    {
        // Comparing whole sets finds an added, renamed or missing entry; the victims' text is
        // compared below to find overwriting. What is inside the two banks is not looked at.
        check(entries(root) == std::set<std::string>({ "outer", "victim" }));
        check(entries(outer) == std::set<std::string>({ "inner", "victim" }));
        check(entries(inner) == std::set<std::string>({ "Library", "Scene", "victim" }));
        for (const std::string& level : { root, outer, inner })
            check(ListTest::readFile(level + "/victim") == kVictimContent);
    }
};

class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool more() const { return m_position < m_size; }
    // Past the end this yields 0, so a step begun on the last bytes still runs to its end with
    // zeros.
    uint8_t byte() { return more() ? m_data[m_position++] : 0; }
    std::string name()
    {
        // The first byte gives the length, 0 to 71: 75 means 3 characters. The characters are
        // taken unfiltered, separators and NUL included, and the name is shorter if the input
        // ends.
        const size_t length = byte() % kMaxName;
        std::string text;
        while (text.size() < length && more())
            text += static_cast<char>(byte());
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

std::string sceneKey(uint8_t number)
{
    // Gives A00 to A99: 105 becomes 5 and A05, 42 becomes A42.
    const uint32_t n = number % kSlots;
    return std::string("A") + (n < 10 ? "0" : "") + std::to_string(n);
}

void createFile(const std::string& bank, const std::string& name, uint8_t content)
{
    // The fuzzer's own files stay inside the bank too.
    if (MMSFUNC::isPlainFileName(name.c_str()))
        ListTest::writeFile(bank + "/" + name, kContents[content % 5]);
}

void runScene(MMSFUNC::SceneList& scenes, ListTest::BankFields& fields, const Layout& layout, Input& input)
{
    const uint8_t op = input.byte();
    switch (op % 11) {
    case 0: {
        // Read into a variable first, as C++ leaves the order of argument evaluation open and the
        // same input must be read the same way each time.
        const uint8_t number = input.byte();
        fields.setFileNameEntry(0, number % kSlots, input.name());
        break;
    }
    case 1: {
        const uint8_t content = input.byte();
        createFile(layout.scenes, input.name(), content);
        break;
    }
    case 2:
        scenes.reload();
        break;
    case 3: {
        // The signed cast brings in negative events too: 0xFF is -1. An empty name is passed on as
        // null, an event without a name.
        const int32_t event = static_cast<int8_t>(input.byte());
        const std::string name = input.name();
        scenes.onDirTreeChanged(event, name.empty() ? nullptr : name.c_str());
        break;
    }
    case 4:
        // Not reduced to the slot count, so numbers 100 to 255 are tried as well.
        scenes.applyFileNameEntry(input.byte());
        break;
    case 5:
        scenes.publishFileNames();
        break;
    case 6:
        scenes.removeOrphanFiles();
        break;
    case 7: {
        const std::string key = sceneKey(input.byte());
        scenes.store(key.c_str(), (input.byte() & 1) ? ListTest::kFailingTitle : "t", "", "", 0, 0);
        break;
    }
    case 8:
        // The modulus of 110 lets numbers 100 to 109 ask for handles past the last slot.
        scenes.removeItem(scenes.getHandle(input.byte() % (kSlots + 10)));
        break;
    case 9: {
        const uint8_t which = input.byte();
        // Bit 2 is the query flag and bits 0 and 1 pick the call: 6 is pasteUndo with query true.
        const bool query = (which & 4) != 0;
        switch (which % 4) {
        case 0:
            scenes.storeUndo(query, 0);
            break;
        case 1:
            scenes.removeUndo(query, 0);
            break;
        case 2:
            scenes.pasteUndo(query, 0);
            break;
        default:
            scenes.recallUndo(query, 0);
            break;
        }
        break;
    }
    default: {
        const std::string from = sceneKey(input.byte());
        const std::string to = sceneKey(input.byte());
        scenes.copyItemFrom(&scenes, from.c_str(), to.c_str(), (input.byte() & 1) != 0);
        break;
    }
    }
}

void runLibrary(MMSFUNC::LibraryList& presets, ListTest::BankFields& fields, const Layout& layout, Input& input)
{
    const uint8_t op = input.byte();
    switch (op % 6) {
    case 0: {
        const uint8_t content = input.byte();
        std::string name = input.name();
        // Bit 3 adds the suffix while content % 5 picks the text: 13 asks for a .pzp file holding
        // "garbage".
        if (content & 8)
            name += ".pzp";
        createFile(layout.presets, name, content);
        break;
    }
    case 1:
        presets.reload();
        break;
    case 2: {
        const int32_t event = static_cast<int8_t>(input.byte());
        const std::string name = input.name();
        presets.onDirTreeChanged(event, name.empty() ? nullptr : name.c_str());
        break;
    }
    case 3: {
        // Numbers 4 and 5 ask for a handle past the last preset.
        const MMSFUNC::ListItemHandle replace = presets.getHandle(input.byte() % (kPresets + 2));
        MMSFUNC::ListItemHandle stored;
        presets.store(
            &stored, &replace, "CH", 0, (input.byte() & 1) ? ListTest::kFailingTitle : "p", "", nullptr, "", 0, 0);
        break;
    }
    case 4:
        presets.removeItem(presets.getHandle(input.byte() % (kPresets + 2)));
        break;
    default: {
        // A second list opened over the folder the first one is still using, and destroyed at the
        // end of this case.
        MMSFUNC::LibraryList importing;
        importing.initializeWithProgress("Library", &fields, layout.presets.c_str(), kPresets, nullptr, nullptr);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once per process and shared by all inputs, which is why the banks and the file name
    // entries are reset below.
    static ListTest::ScopedListBindings bindings;
    static ListTest::BankFields fields(TZ8_DESCRIPTOR_DIR, false);
    static const Layout layout;
    check(fields.isBuilt());
    layout.emptyBanks();
    for (uint32_t number = 0; number < kSlots; ++number)
        fields.setFileNameEntry(0, static_cast<int32_t>(number), "");
    {
        // The lists live in a block of their own so that the last checkUntouched also covers what
        // their destructors do.
        MMSFUNC::SceneList scenes;
        MMSFUNC::LibraryList presets;
        check(scenes.initialize("BankA", &fields, 0, nullptr, layout.scenes.c_str(), kSlots, nullptr) == 0);
        check(presets.initialize("Library", &fields, layout.presets.c_str(), kPresets, nullptr) == 0);
        Input input(data, size);
        while (input.more()) {
            const uint8_t target = input.byte();
            // A remainder of 7 checks both lists for changes, other odd values go to the library
            // and even ones to the scenes: 15, 3 and 4 are examples in turn.
            if (target % 8 == 7) {
                scenes.checkModification(0);
                presets.checkModification();
            } else if (target & 1) {
                runLibrary(presets, fields, layout, input);
            } else {
                runScene(scenes, fields, layout, input);
            }
            layout.checkUntouched();
        }
        // The same byte was also the first target: 255 % 8 is 7, so these inputs start with the
        // modification checks and end by clearing both lists.
        if (size > 0 && data[0] == 0xFF) {
            scenes.clear(false);
            presets.clear();
        }
    }
    layout.checkUntouched();
    return 0;
}
