#pragma once

#include <cstdint>
#include <memory>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class FieldCollection;
class ISceneFilterImpl;

// Recall-filter kinds of the front ends that choose their implementation.
constexpr int32_t kSceneFilterOwnKind = 0; // the front end's own filter
constexpr int32_t kSceneFilterLibraryKind = 1; // the library recall scope

// A new implementation of that kind through the product bindings: ownCreator for kind 0, the
// library filter's creator for kind 1. Null, reported with reportSource, for another kind or
// when no implementation can be made.
std::unique_ptr<ISceneFilterImpl> createSceneFilterImpl(int32_t kind,
    std::unique_ptr<ISceneFilterImpl> (*ownCreator)(), const char* reportSource, int32_t reportLine);

// Initialises a new implementation and builds its filters (update 0); 0 when both succeed,
// else 0x80000000.
int32_t setUpSceneFilterImpl(
    ISceneFilterImpl& implementation, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField);

} // namespace MMSFUNC
