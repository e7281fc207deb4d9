/*
 * Checks that the key factory, the key manager and retired keys behave as the registry promises.
 * One case builds a key from each registry row on two mixer types and compares its dynamic type
 * and sub mode with the row, using classOf as the expected mapping. Another walks the manager's
 * transport keys. The last retires keys of several classes, calls their handlers anyway and checks
 * that the LED and the model fields keep the values set beforehand.
 */
#include "KeyClassesFixture.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraUDKey/Classes/ZephraUDKeyDAWRemote.h"
#include "ZephraUDKey/Classes/ZephraUDKeyEQ.h"
#include "ZephraUDKey/Classes/ZephraUDKeyPageChange.h"
#include "ZephraUDKey/Classes/ZephraUDKeyParameters.h"
#include "ZephraUDKey/Classes/ZephraUDKeyRecorder.h"
#include "ZephraUDKey/Classes/ZephraUDKeyScene.h"
#include "ZephraUDKey/ZephraUDKeyRegistry.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace KeyClassesTest {
namespace {

    using ZEPHRA::ZephraChInfo;

    // The class each registry class number builds.
    const std::type_info* classOf(int32_t number)
    {
        // A number without a case, such as 11, gives null, and the registry test dereferences the
        // result. A new class number in the registry therefore needs its case here first.
        switch (number) {
        case 1:
            return &typeid(ZEPHRA::ZephraUDKeyAutomixer);
        case 2:
            return &typeid(ZEPHRA::ZephraUDKeyBrightness);
        case 3:
            return &typeid(ZEPHRA::ZephraUDKeyChOn);
        case 4:
            return &typeid(ZEPHRA::ZephraUDKeyChSelect);
        case 5:
            return &typeid(ZEPHRA::ZephraUDKeyCue);
        case 6:
            return &typeid(ZEPHRA::ZephraUDKeyEffect);
        case 7:
            return &typeid(ZEPHRA::ZephraUDKeyEQ);
        case 8:
            return &typeid(ZEPHRA::ZephraUDKeyMeter);
        case 9:
            return &typeid(ZEPHRA::ZephraUDKeyMonitor);
        case 10:
            return &typeid(ZEPHRA::ZephraUDKeyOscillator);
        case 12:
            return &typeid(ZEPHRA::ZephraUDKeyBookmark);
        case 13:
            return &typeid(ZEPHRA::ZephraUDKeyMenu);
        case 14:
            return &typeid(ZEPHRA::ZephraUDKeyClosePopup);
        case 15:
            return &typeid(ZEPHRA::ZephraUDKeyRecorder);
        case 16:
            return &typeid(ZEPHRA::ZephraUDKeyMuteMaster);
        case 17:
            return &typeid(ZEPHRA::ZephraUDKeyClearCue);
        case 18:
            return &typeid(ZEPHRA::ZephraUDKeyScene);
        case 19:
            return &typeid(ZEPHRA::ZephraUDKeySendsOnFader);
        case 20:
            return &typeid(ZEPHRA::ZephraUDKeyDAWRemote);
        default:
            return nullptr;
        }
    }

    // Rows that need a Parameter2 naming something this console has.
    bool needsParameter2(const ZEPHRA::UDKeyRegistryEntry& row)
    {
        // Classes 3 and 5 need it on every row, class 4 only in sub mode 2 and class 9 only in sub
        // mode 1. For the rows of classes 3, 4 and 5 named here the test expects nothing of a key
        // built with an empty Parameter2.
        return (row.classNumber == 3 || row.classNumber == 5) || (row.classNumber == 4 && row.subMode == 2)
            || (row.classNumber == 9 && row.subMode == 1);
    }

    using InstalledClassesTest = KeyClassesFixture;

    TEST_F(InstalledClassesTest, EveryRegistryRowBuildsItsClassOnBothMixerTypes)
    {
        for (int32_t mixerType : { 5, 6 }) {
            // Set before the keys are made, so that both builds of a row run under the type being
            // tested.
            ZEPHRA::ZephraProductInfo::getInstance().setMixerType(mixerType);
            for (const ZEPHRA::UDKeyRegistryEntry& row : ZEPHRA::udKeyRegistry()) {
                const std::string name
                    = row.functionName + "/" + row.parameter1Name + " on type " + std::to_string(mixerType);
                // The two keys use different numbers because makeKey writes Parameter2 into the
                // model: building the second on key 0 would change the field under the first while
                // it is still alive.
                const auto unassigned = makeKey(row.functionName.c_str(), row.parameter1Name.c_str(), "", 0);
                // Class 9 rows are given a source name; all other rows get the id of channel (3,
                // 0) as decimal text, whether they need it or not.
                const char* parameter2 = row.classNumber == 9 ? "PLAYBACK" : nullptr;
                const std::string channel = std::to_string(ZephraChInfo(3, 0).toId());
                const auto assigned = makeKey(
                    row.functionName.c_str(), row.parameter1Name.c_str(), parameter2 ? parameter2 : channel.c_str(), 1);
                ASSERT_NE(assigned, nullptr) << name;
                // Through a reference to the base class typeid reports the dynamic type. Naming
                // the reference first keeps the call on the pointer out of the typeid operand.
                const auto& assignedKey = *assigned;
                EXPECT_EQ(typeid(assignedKey), *classOf(row.classNumber)) << name;
                EXPECT_EQ(assigned->getSubMode(), row.subMode) << name;
                // This test has to come first, since needsParameter2 is also true for class 9 in
                // sub mode 1 and would skip the stricter check that no key is built.
                if (row.classNumber == 9 && row.subMode == 1) {
                    EXPECT_EQ(unassigned, nullptr) << name << ": no source named";
                } else if (!needsParameter2(row)) {
                    EXPECT_NE(unassigned, nullptr) << name;
                }
            }
        }
        // The product info is one shared instance, so type 6 is put back for the cases that run
        // afterwards.
        ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6);
    }

    TEST_F(InstalledClassesTest, TheManagerBuildsTheElevenTransportKeys)
    {
        ZEPHRA::ZephraUDKeyManager* manager = m_gui.keyManager();
        ASSERT_NE(manager, nullptr);
        for (int32_t entry = 0; entry < ZEPHRA::ZephraUDKeyManager::kTransportKeyCount; ++entry) {
            // The cast gives null both for an empty slot and for a key of another class, so the
            // one assertion below covers both.
            auto* key = dynamic_cast<ZEPHRA::ZephraUDKeyDAWRemote*>(manager->transportKey(entry));
            ASSERT_NE(key, nullptr) << entry;
            EXPECT_TRUE(key->isTransportKey());
            EXPECT_EQ(key->entry(), entry);
        }
    }

    // A key replaced while its own handler runs is retired: from then on it leaves the LEDs and the
    // model alone, whatever its handler or a late notice still asks of it.
    TEST_F(InstalledClassesTest, ARetiredKeyWritesNeitherItsLEDNorTheModel)
    {
        const std::string selected = "/ConsoleSetup/Common:0/SelectedCH:0";
        const std::string scene = "/ConsoleSetup/Scene:0/SelectedScene:0";
        const std::string mute = "/Setup/MuteMaster:2/On:0";
        // Known start values make a stray write visible: a working INC key, for example, would
        // move the selection away from (3, 4).
        write(selected, KVariant(ZephraChInfo(3, 4).toId()));
        writeText(scene, "A10");
        write(mute, KVariant(int32_t(0)));
        const struct {
            const char* function;
            const char* parameter1;
            const char* parameter2;
        } keys[] = {
            { "CH SELECT", "INC", "" },
            { "SCENE", "DEC", "" },
            { "MUTE MASTER", "GROUP 3", "" },
            { "MUTE MASTER", "ALL MUTE", "" },
            { "EQ", "BAND SELECT", "Low" },
            { "SENDS ON FADER", "", "With Cue" },
        };
        for (const auto& k : keys) {
            // An empty parameter1 in the table stands for the name in registry row 37, used here
            // for SENDS ON FADER. The index counts rows, so a row added before it changes the name
            // picked.
            const std::string parameter1 = std::string(k.parameter1).empty()
                ? ZEPHRA::udKeyRegistry()[37].parameter1Name
                : std::string(k.parameter1);
            const auto key = makeKey(k.function, parameter1.c_str(), k.parameter2, 3);
            ASSERT_NE(key, nullptr) << k.function;
            key->retire();
            EXPECT_EQ(led(3), 0) << "retiring turns it off";
            // The LED is already 0 after retiring, so another 0 written by the key would go
            // unnoticed. With 3 in the field, the check below catches a write of any other value.
            write("/ConsoleStatus/PanelLEDState:0/Bank:0/UserDefinedKey:3", KVariant(int32_t(3)));
            key->onPress();
            key->onHold();
            key->onRepeat();
            key->onRelease();
            key->refreshLED();
            // Notices still waiting are delivered now, while the retired key exists, so the checks
            // also cover what it does on a late one.
            drain();
            EXPECT_EQ(led(3), 3) << k.function << "/" << parameter1;
            EXPECT_EQ(ZephraChInfo(static_cast<uint32_t>(integer(selected))), ZephraChInfo(3, 4)) << k.function;
            EXPECT_EQ(text(scene), "A10") << k.function;
            EXPECT_EQ(integer(mute), 0) << k.function;
            // No step here writes this field, so its expected value is the default 0.
            EXPECT_EQ(integer("/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0"), 0) << k.function;
        }
    }

} // namespace
} // namespace KeyClassesTest
