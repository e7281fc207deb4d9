#pragma once

#include "MMSFunc/mmsf_IGlobalPasteImpl.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_IUserLevelFilterImpl.h"
#include "MMSFunc/mmsf_IUserLevelImpl.h"
#include "MMSFunc/mmsf_ProductBindings.h"

#include <gmock/gmock.h>

#include <memory>

// Test implementations of the storage front ends, handed out through the product bindings.
namespace FrontEndTest {

// Each mock calls destroyed() from its destructor, so tests can see who deletes it.
class MockSceneFilterImpl : public MMSFUNC::ISceneFilterImpl {
public:
    ~MockSceneFilterImpl() override { destroyed(); }
    MOCK_METHOD(void, destroyed, ());
    MOCK_METHOD(int32_t, initialize, (MMSFUNC::FieldCollection*, int32_t, MMS::IField*), (override));
    MOCK_METHOD(int32_t, update, (int32_t), (override));
    MOCK_METHOD(int32_t, apply, (int32_t), (override));
    MOCK_METHOD(int32_t, setSelected, (int32_t, const uint8_t*, uint32_t), (override));
    MOCK_METHOD(bool, isActive, (), (const, override));
    MOCK_METHOD(bool, isSelected, (int32_t), (const, override));
    MOCK_METHOD(const MMSFUNC::AbstractFilter&, filter, (int32_t), (const, override));
    MOCK_METHOD(const MMSFUNC::AbstractFilter&, appliedFilter, (int32_t), (const, override));
    MOCK_METHOD(int32_t, clear, (), (override));
};

class MockGlobalPasteImpl : public MMSFUNC::IGlobalPasteImpl {
public:
    ~MockGlobalPasteImpl() override { destroyed(); }
    MOCK_METHOD(void, destroyed, ());
    MOCK_METHOD(int32_t, initialize, (MMSFUNC::FieldCollection*, int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, update, (int32_t), (override));
    MOCK_METHOD(int32_t, paste, (const char*), (override));
    MOCK_METHOD(int32_t, reserved4, (), (override));
};

class MockUserLevelImpl : public MMSFUNC::IUserLevelImpl {
public:
    ~MockUserLevelImpl() override { destroyed(); }
    MOCK_METHOD(void, destroyed, ());
    MOCK_METHOD(int32_t, initialize, (MMSFUNC::FieldCollection*), (override));
    MOCK_METHOD(int32_t, copyUserLevel, (int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, setUserLevelData, (const uint8_t*, uint32_t, int32_t), (override));
    MOCK_METHOD(int32_t, getUserLevelData, (uint8_t*, uint32_t, int32_t), (override));
    MOCK_METHOD(int32_t, userLevelDataSize, (uint32_t*), (override));
    MOCK_METHOD(int32_t, loadFile, (const char*, int32_t, int32_t, int32_t), (override));
    MOCK_METHOD(int32_t, saveFile, (const char*, int32_t, int32_t), (override));
};

class MockUserLevelFilterImpl : public MMSFUNC::IUserLevelFilterImpl {
public:
    ~MockUserLevelFilterImpl() override { destroyed(); }
    MOCK_METHOD(void, destroyed, ());
    MOCK_METHOD(int32_t, initialize, (MMSFUNC::FieldCollection*), (override));
    MOCK_METHOD(int32_t, refresh, (), (override));
    MOCK_METHOD(bool, isPathChangeAllowed, (const char*, const uint32_t*, const uint32_t*, uint32_t, uint32_t),
        (override));
    MOCK_METHOD(bool, isChangeAllowed, (const MMSFUNC::MMSAddress&, uint32_t), (override));
};

// While it lives, the product bindings' creators hand out the implementations put into these
// slots (each one once; an empty slot makes the creator fail as a failed allocation would).
// The previous bindings come back at the end.
class ScopedFrontEndBindings {
public:
    ScopedFrontEndBindings();
    ~ScopedFrontEndBindings();
    ScopedFrontEndBindings(const ScopedFrontEndBindings&) = delete;
    ScopedFrontEndBindings& operator=(const ScopedFrontEndBindings&) = delete;

    // Puts a new nice mock into the slot and answers it (the front end will own it).
    MockSceneFilterImpl& nextRecallSafe();
    MockSceneFilterImpl& nextFocusRecall();
    MockSceneFilterImpl& nextIsolate();
    MockSceneFilterImpl& nextLibraryFilter();
    MockGlobalPasteImpl& nextGlobalPaste();
    MockUserLevelImpl& nextUserLevel();
    MockUserLevelFilterImpl& nextUserLevelFilter();

private:
    MMSFUNC::ProductBindings m_previous;
};

} // namespace FrontEndTest
