#pragma once

#include "lib/ZephraGUI/System/ConsoleGUITestSupport.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <QString>

#include <cstdint>

// The channel-names tests run on the console GUI environment (thread layer, product settings on
// mixer type "TZ8", the broker with the shipped fields, the offscreen application) with the
// artwork registered and the channel-name facade running for each test.
namespace ChNamesTest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
constexpr int32_t kRefusedByUserLevel = static_cast<int32_t>(0x8000000Eu);

// One element of the shipped "Mixing" field, read and written past the facade.
class MixingElement {
public:
    MixingElement(const char* path, int32_t channel);

    QString text() const;
    void write(const QString& text);
    // The element's node ids and indexes as a change notice carries them.
    const uint32_t* ids() const { return m_address.idArray(); }
    const uint32_t* indexes() const { return m_address.indexArray(); }
    uint32_t depth() const { return m_address.depth(); }

private:
    MMSFUNC::MMSAddress m_address;
};

class ChNamesFixture : public ConsoleGUITest::ConsoleGUIFixture {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace ChNamesTest
