#pragma once

#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MMSFUNC {
class FieldCollection;
class ISceneFilterImpl;
}

namespace RecallTest {

// Values of a field by path and indexes (levels not given are 0); failures fail the test.
int32_t readInteger(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes);
void writeValue(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes, const KVariant& value);
void writeInteger(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes, int32_t value);
void writeText(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes, const char* text);

std::string readText(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes);

// One parameter a test changes after the scene was stored, and whether the recall must leave
// the change (kept) or bring the stored value back.
struct Probe {
    int32_t fieldIndex;
    const char* path;
    std::vector<int32_t> indexes;
    int32_t changed;
    bool kept;
    int32_t original = 0;

    void change(MMSFUNC::FieldCollection& fields);
    void expectOutcome(MMSFUNC::FieldCollection& fields) const;
};
void changeAll(MMSFUNC::FieldCollection& fields, std::vector<Probe>& probes);
void expectOutcomes(MMSFUNC::FieldCollection& fields, const std::vector<Probe>& probes);

// The in-scene fields (Mixing, Processing, FX) as a scene stores them, recalled through a scene
// filter as a scene item does: apply(kind) first, then the kind's filter spares what it marks.
class StoredScene {
public:
    explicit StoredScene(MMSFUNC::FieldCollection& fields);
    void recallThrough(MMSFUNC::ISceneFilterImpl& filter);

private:
    static constexpr int32_t kInSceneFields = 3;
    MMSFUNC::FieldCollection& m_fields;
    MMSFUNC::DataSnapshot m_snapshots[kInSceneFields];
};

} // namespace RecallTest
