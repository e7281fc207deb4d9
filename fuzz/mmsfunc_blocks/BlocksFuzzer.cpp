// Reads untrusted bytes as a storage archive of model blocks: as a backup image restored into
// small test fields (every backup group), and block by block, where the images of "#MMS FIELD"
// blocks are read value by value and the maps of "#MMS FILTER" blocks guard a restore.
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_BackupFile.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MBDFMMSFilterBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "support/ScratchFolder.h"
#include "support/TestFieldCollection.h"

#include "FileCache/fcache_MBDF.h"
#include "mms/IField.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using MMSFuncTest::TestFieldCollection;

const std::string& scratchFolder()
{
    return FuzzSupport::scratchFolder("mmsfunc-blocks-fuzz");
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void restoreAsBackup(const TestFieldCollection& fields, const std::string& folder)
{
    for (int32_t group = 1; group <= 2; ++group) {
        MMSFUNC::BackupFile backup;
        check(backup.setup(group, &fields, folder.c_str()) == 0);
        backup.read("input.bin");
    }
}

// Values of a field image from the file, read where the Mixing field keeps them.
void readImageValues(const TestFieldCollection& fields, const FILECACHE::MBDFAbstractBlock& block)
{
    MMS::IField* field = fields.facade(MMSFuncTest::kMixingField);
    MMSFUNC::DataSnapshot snapshot;
    check(snapshot.setData(field, nullptr, block.dataB(), static_cast<uint32_t>(block.sizeB())) == 0);
    for (const char* path : { "Master", "Gain", "Channel/Name", "Channel/Send/Level" }) {
        MMSFUNC::MMSAddress address(field, nullptr, path);
        check(address.depth() > 0);
        snapshot.value(address);
    }
    snapshot.restore(field, nullptr, nullptr, 0, 0, false, 1);
}

// A filter map from the file guarding a restore of the Mixing field's own image.
void restoreThroughMap(const TestFieldCollection& fields, const FILECACHE::MBDFAbstractBlock& block)
{
    MMS::IField* field = fields.facade(MMSFuncTest::kMixingField);
    MMSFUNC::DataSnapshot snapshot;
    check(snapshot.capture(field, nullptr) == 0);
    field->mergeRootImage(snapshot.data(), snapshot.size(), block.dataB(), static_cast<uint32_t>(block.sizeB()),
        nullptr, nullptr, nullptr, 0, 0, 1, 0x02, 0, 0);
}

void readBlockByBlock(const TestFieldCollection& fields, const std::string& input)
{
    FILECACHE::MBDF archive;
    if (archive.load(input.c_str(), true, nullptr, nullptr) != 0)
        return;
    for (auto it = archive.begin(); it != archive.end(); ++it) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(it);
        if (!block.isValid() || !block.dataB())
            continue;
        if (dynamic_cast<const MMSFUNC::MBDFMMSFieldBlock*>(&block))
            readImageValues(fields, block);
        else if (dynamic_cast<const MMSFUNC::MBDFMMSFilterBlock*>(&block))
            restoreThroughMap(fields, block);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Block kinds known from the first input on, so that every input is read alike.
    MMSFUNC::registerFieldBlockFactory();
    MMSFUNC::registerFilterBlockFactory();
    const std::string& folder = scratchFolder();
    const std::string input = folder + "/input.bin";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Fresh fields per input, so that one input's restore cannot change how the next is read.
    const TestFieldCollection fields;
    check(fields.isBuilt());
    restoreAsBackup(fields, folder);
    readBlockByBlock(fields, input);
    return 0;
}
