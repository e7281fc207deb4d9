#pragma once

#include "DeviceControlFixture.h"

#include "MMSFunc/config/mmsf_LoadMirrorForPZ.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"

namespace DeviceControlTesting {

// The device-control tree with the loader's temporary folder (where bank changes hold their
// files) in the test's scratch folder; the default is put back after.
class ScratchLoaderTest : public DeviceControlTest {
protected:
    void SetUp() override
    {
        DeviceControlTest::SetUp();
        MMSFUNC::selectedItemLoaderInstance();
        loader().setTemporaryFolder((m_Scratch / "temp").string(), m_Scratch.string());
    }
    void TearDown() override
    {
        DeviceControlTest::TearDown();
        loader().setTemporaryFolder(
            MMSFUNC::LoadMirrorForPZ::defaultTemporaryFolder(), MMSFUNC::LoadMirrorForPZ::defaultGenericDataLocation());
    }

    static MMSFUNC::SelectedItemLoaderForPZ& loader()
    {
        return *dynamic_cast<MMSFUNC::SelectedItemLoaderForPZ*>(MMSFUNC::getSelectedItemLoader());
    }
};

} // namespace DeviceControlTesting
