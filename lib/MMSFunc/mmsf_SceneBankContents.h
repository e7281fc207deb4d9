#pragma once

#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MMSFUNC {

class FieldCollection;
class ISceneListImpl;

// A scene bank's table of contents in the model: the FileName column and the ten columns of
// what each scene is (level 0 = bank, level 1 = scene number). FileName entries may come from
// a console or a loaded project, so they read as plain file names or as empty.
class SceneBankContents {
public:
    // What the table shows of one scene number.
    struct Row {
        bool used = false;
        bool isProtected = false;
        KVariant title { "", 0 };
        KVariant comment { "", 0 };
        FILECACHE::FileTimeStamp stamp;
    };

    // Points the columns at the bank through the product's setters.
    void bind(ISceneListImpl& impl, int32_t bank, FieldCollection* collection, uint32_t slotCount);

    // One name per scene number; 0x80000000 when the column cannot be read.
    int32_t readFileNames(std::vector<std::string>& names) const;
    std::string readFileNameEntry(uint32_t number) const;
    int32_t writeFileNameEntry(uint32_t number, const std::string& name);
    // The whole FileName column, one name per scene number.
    int32_t writeFileNames(const std::vector<std::string>& names);
    // The ten columns from one row per scene number.
    int32_t writeRows(const std::vector<Row>& rows);

private:
    enum Column : int32_t {
        kFileName = 0,
        kDataType,
        kProtect,
        kTitle,
        kComment,
        kYear,
        kMonth,
        kDay,
        kHour,
        kMinute,
        kSecond,
        kColumnCount
    };

    MMSAddress m_columns[kColumnCount];
    uint32_t m_slotCount = 0;
};

} // namespace MMSFUNC
