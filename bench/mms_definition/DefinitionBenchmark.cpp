// Building one large field from its definition file, beside the floor: expat alone reading the
// same file in the same 256-byte pieces with empty handlers.
#include <benchmark/benchmark.h>

#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "mms/MmsFile.h"

namespace {

// Writes a generated XML definition to a temporary directory and times two ways of consuming it:
// bare expat parsing and a complete field build. The text is put together once, on the first call
// of definitionFile(), and both benchmarks then read the same file, which is removed when the
// program ends. Each pass starts from nothing, with a new parser or a new field. A failure in any
// step marks the benchmark as skipped with an error and ends it.
constexpr uint32_t kPieceSize = 256;
constexpr int kBlocks = 160;
constexpr int kChannels = 64;
constexpr int kBands = 4;
// Has to match what largeDefinition() writes per block: name 1 + switch 1 + bands 4 + sends 10 =
// 16. Both the header's parameter count and the check in BM_BuildField depend on it.
constexpr uint32_t kParametersPerBlock = 16;

// 160 blocks of 16 parameters (a name, a switch, four EQ bands, ten sends): 2560 parameter
// and 320 collection definitions, about 290 000 parameter elements in the root.
std::string largeDefinition()
{
    // A template for one block, still named "Ch". Each of its 64 channels holds 2 + 4 * 4 + 10 =
    // 28 parameter elements, so 160 blocks come to 286 720.
    std::string channel = "  <collection name=\"Ch\" arraysize=\"" + std::to_string(kChannels) + "\">\n"
                          "   <parameter name=\"Name\" type=\"string\"><maximum>16</maximum><default>Ch</default></parameter>\n"
                          "   <parameter name=\"On\" type=\"bit\"><default>1</default></parameter>\n"
                          "   <collection name=\"Eq\" arraysize=\"" + std::to_string(kBands) + "\">\n";
    for (const char* band : {"Gain", "Freq", "Q", "Type"})
        channel += std::string("    <parameter name=\"") + band +
                   "\" type=\"int16_t\"><minimum>-180</minimum><maximum>180</maximum><default>0</default>"
                   "<step>5</step><unit>dB</unit><scaling>10</scaling></parameter>\n";
    channel += "   </collection>\n";
    for (int send = 0; send < 10; ++send)
        channel += "   <parameter name=\"Send" + std::to_string(send) +
                   "\" type=\"uint16_t\"><maximum>1000</maximum><default>0</default><nominal>823</nominal></parameter>\n";
    channel += "  </collection>\n";

    // The header states its totals up front: 1 + 2 * 160 = 321 collections, two per block for the
    // block and its Eq, and 16 * 160 = 2560 parameters.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<function name=\"Large\" collections=\"" +
                       std::to_string(1 + 2 * kBlocks) + "\" parameters=\"" +
                       std::to_string(kParametersPerBlock * kBlocks) +
                       "\" stringsize=\"65536\" version=\"01.00.00\">\n <collections>\n";
    for (int block = 0; block < kBlocks; ++block) {
        std::string name = "Block" + std::to_string(block);
        std::string copy = channel;
        // The search includes the quotes, so it finds the collection's name attribute and not the
        // default text Ch of the Name parameter. The 4 is the length of the quoted name.
        copy.replace(copy.find("\"Ch\""), 4, "\"" + name + "\"");
        text += copy;
    }
    text += " </collections>\n</function>\n";
    return text;
}

class DefinitionFile
{
public:
    DefinitionFile() : m_directory(std::filesystem::temp_directory_path() / "tz8_bench_mms_definition")
    {
        std::filesystem::create_directories(m_directory);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone can ask for its path.
        std::ofstream(m_directory / "mms_Large.xml", std::ios::binary) << largeDefinition();
    }
    ~DefinitionFile()
    {
        // With an error code remove_all() reports a failed removal instead of throwing, which
        // would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }

    std::string directory() const { return m_directory.string(); }
    std::string path() const { return (m_directory / "mms_Large.xml").string(); }

private:
    std::filesystem::path m_directory;
};

const DefinitionFile& definitionFile()
{
    // Created on the first call. Both benchmarks make that call ahead of their loops, so writing
    // the file is not timed.
    static const DefinitionFile file;
    return file;
}

void onStart(void*, const XML_Char*, const XML_Char**) {}
void onEnd(void*, const XML_Char*) {}
void onText(void*, const XML_Char*, int) {}

void BM_ExpatFloor(benchmark::State& state)
{
    const std::string path = definitionFile().path();
    for (auto _ : state) {
        // An expat parser accepts no more input after its final piece, so each pass needs its own.
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, onStart, onEnd);
        XML_SetCharacterDataHandler(parser, onText);
        MmsFileHandle* file = nullptr;
        if (mmsFileOpen(&file, path.c_str(), kMmsFileRead | kMmsFileExisting) != 0) {
            state.SkipWithError("cannot open the definition");
            XML_ParserFree(parser);
            return;
        }
        char piece[kPieceSize];
        // Starts at the full piece size only so that the loop is entered; after that it holds the
        // number of bytes from the last read.
        uint32_t count = kPieceSize;
        bool parsed = true;
        while (parsed && count == kPieceSize) {
            if (mmsFileRead(piece, &count, kPieceSize, file) != 0) {
                parsed = false;
                break;
            }
            // A short piece is the final one: 600 bytes arrive as 256, 256 and 88, and the 88 ends
            // the document. When the size is a multiple of 256, a last piece of 0 bytes does so,
            // which expat accepts.
            parsed = XML_Parse(parser, piece, static_cast<int>(count), count < kPieceSize) == XML_STATUS_OK;
        }
        // File and parser are released before the result is looked at, so a failed pass gives them
        // back too.
        static_cast<void>(mmsFileClose(file));  // read only
        XML_ParserFree(parser);
        if (!parsed) {
            state.SkipWithError("the definition could not be read or parsed");
            return;
        }
    }
}
BENCHMARK(BM_ExpatFloor)->Unit(benchmark::kMillisecond);

void BM_BuildField(benchmark::State& state)
{
    const std::string directory = definitionFile().directory();
    for (auto _ : state) {
        // Declared inside the loop, so each pass also pays for destroying the field it built.
        MMS::Field field(nullptr, nullptr);
        const int32_t result =
            mmsBuildFieldFromXmlFile(&field, "Large", 6, "Large", 6, directory.c_str(),
                                     static_cast<uint32_t>(directory.size()), "mms_Large.xml", 14,
                                     kMmsDefinitionModeActivate);
        if (result != 0) {
            state.SkipWithError("the definition did not build");
            return;
        }
        uint32_t parameters = 0;
        // A successful result alone is not enough: the field must also report all 2560 parameters,
        // so a partial build cannot pass as a fast one.
        if (field.getParameterCount(&parameters, "Large") != 0 || parameters != kParametersPerBlock * kBlocks) {
            state.SkipWithError("the field misses parameters");
            return;
        }
    }
}
BENCHMARK(BM_BuildField)->Unit(benchmark::kMillisecond);

} // namespace
