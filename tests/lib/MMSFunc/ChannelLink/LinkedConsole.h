#pragma once

#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "mms/Field.h"
#include "mms/ILinkPlugin.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The shipped fields the channel-link engine works on, with a manager over them and small
// helpers to write, read, group and switch.
namespace LinkTest {

constexpr int32_t kMixing = 0;
constexpr int32_t kProcessing = 1;
constexpr int32_t kSetup = 3;
constexpr int32_t kVolatile = 6;
constexpr int32_t kStatus = 7;
constexpr uint32_t kFirstId = 0x10021;
constexpr uint32_t kSecondId = 0x20021;

using Indexes = std::vector<uint32_t>;

// "InputChannel", "StInChannel", "FxRtnChannel" + suffix.
std::string channelPath(int32_t kind, const char* suffix);
// The packed patch value of built-in input port number (unit 0).
uint32_t builtInPort(int32_t number);
uint32_t dantePort(int32_t number);

// The shipped fields with the Mixing field optionally replaced (by one built with a plug-in).
class OverlayFields : public MMSFUNC::FieldCollection {
public:
    explicit OverlayFields(const ConsoleTest::ShippedFields& base)
        : m_base(base)
    {
    }
    MMS::IField* facade(int32_t fieldIndex) const override
    {
        return fieldIndex == 0 && mixing != nullptr ? mixing : m_base.facade(fieldIndex);
    }
    const MMSFUNC::FieldInfo* fieldInfo(int32_t fieldIndex) const override { return m_base.fieldInfo(fieldIndex); }
    int32_t fieldCount() const override { return m_base.fieldCount(); }
    int32_t reserved4() const override { return 0; }

    MMS::IField* mixing = nullptr;

private:
    const ConsoleTest::ShippedFields& m_base;
};

// A Mixing field of the shipped definition, built up to its prepared roots so that link
// plug-ins can be registered; endConfigure makes it run.
std::unique_ptr<MMS::Field> preparedMixingField();

// A link plug-in for the tests: subclasses answer the changes; the rest is the plain contract.
class TestLinkPlugin : public MMS::ILinkPlugin {
public:
    int32_t onNotified(
        const KVariant&, uint32_t, const uint32_t*, const uint32_t*, uint32_t, MMS::MMS_PLUGIN_STRUCT*) override
    {
        return 0;
    }
    int32_t attach(MMS::CollectionWrapper* wrapper) override
    {
        m_wrapper = wrapper;
        return 0;
    }
    int32_t detach() override
    {
        m_wrapper = nullptr;
        return 0;
    }
    MMS::CollectionWrapper* getWrapper() override { return m_wrapper; }

private:
    MMS::CollectionWrapper* m_wrapper = nullptr;
};

class LinkedConsole {
public:
    LinkedConsole();
    ~LinkedConsole();

    MMS::IField* field(int32_t index) const { return overlay.facade(index); }
    // Ordinary writes; noLink writes around the channel linker.
    int32_t write(int32_t field, const std::string& path, const Indexes& indexes, int32_t value);
    int32_t writeUnlinked(int32_t field, const std::string& path, const Indexes& indexes, int32_t value);
    int32_t writeText(int32_t field, const std::string& path, const Indexes& indexes, const char* text);
    int32_t read(int32_t field, const std::string& path, const Indexes& indexes) const;

    void setGroup(int32_t kind, int32_t channel, int32_t group);
    // Writes a switch of a group in the model (element: the bus of a send switch).
    void setSwitch(int32_t group, const char* key, uint32_t element, int32_t value);
    void setTemporaryOff(int32_t group, bool off);

    void start(uint8_t relativeValues = 1);
    int32_t pass(int32_t type = MMSFUNC::ChannelLinkManager::kPassChanges);
    // The reference of a Mixing parameter element; NaN-free: -999999 when none.
    double reference(const std::string& path, const Indexes& indexes) const;
    // The mirror of a relative parameter: "ChannelLink/RelativeValue/" + path.
    int32_t mirror(const std::string& path, const Indexes& indexes) const;
    std::vector<int32_t> members(int32_t group) const;

    ConsoleTest::ShippedFields fields;
    OverlayFields overlay { fields };
    std::unique_ptr<MMSFUNC::ChannelLinkManager> manager;
};

} // namespace LinkTest
