/*
 * Stands in for the model that effect access code binds to. Collection owns one ModelValue per
 * full path string and answers lookups by exact path; ModelValue takes writes and registrations
 * and keeps a record of them in public fields. Code under test uses the virtual methods, while
 * tests prepare and inspect the same objects through the fields, find() and change(). Accepted
 * writes do not notify observers; a test calls change() for that.
 */
#pragma once

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/IModelDataObserver.h"
#include "klib/KVariant.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Test doubles of the GUI's model data: one effect slot's parameters as plain values that
// record writes, observers and the hold/release balance.
namespace FxSlotDouble {

// The hexadecimal literals do not fit a signed 32-bit integer, hence the casts; both codes come
// out negative and so differ from the 0 that stands for success here.
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000B);
constexpr int32_t kOutOfRange = static_cast<int32_t>(0x8000000D);

// One model value with its bookkeeping. The Collection owns it, so hold, unhold and release merely
// count and do not end its life.
class ModelValue : public ModelFramework::IModelData {
public:
    explicit ModelValue(std::string path)
        : m_path(std::move(path))
    {
    }

    // Open to direct assignment, which leaves writeOrigins and the observers untouched.
    KVariant value;
    // While true, setValue answers kRefused and changes nothing.
    bool refuseWrites = false;
    // One entry per accepted setValue, oldest first, so its size is also the number of writes.
    std::vector<uint32_t> writeOrigins;
    // Not owned. The same observer may appear more than once, and each entry needs its own
    // removal.
    std::vector<ModelFramework::IModelDataObserver*> observers;
    // Balance of hold and unhold: 0 when they match, negative after one unhold too many.
    int32_t holds = 0;
    int32_t releases = 0;

    // As the model would after a write: every observer hears reason 1.
    void change(const KVariant& newValue)
    {
        // Stored before the calls, so an observer that reads the value back gets the new one.
        value = newValue;
        // Works on a copy so that an observer may add or remove registrations while being called.
        // Those changes take effect from the next change(); an observer removed meanwhile is still
        // called in this round.
        const auto called = observers;
        for (ModelFramework::IModelDataObserver* observer : called)
            observer->onModelDataChanged(this, 1);
    }

    int32_t getType() override { return kTypeParameter; }
    bool isWritable(uint32_t) override { return true; }
    // The comma expression first sets the error code to 0 and then returns the value after it; the
    // getters below work the same way.
    uint32_t getParameterInfo(int32_t* err) override { return clear(err), 0; }
    const char* getPath(int32_t* err) override { return clear(err), m_path.c_str(); }
    // Counts the terminator: a path of 10 characters gives 11. getModelDataByPath expects the
    // length without it.
    uint32_t getPathLength(int32_t* err) override { return clear(err), static_cast<uint32_t>(m_path.size() + 1); }
    int32_t getIndexes(std::vector<uint32_t>&) override { return 0; }
    // Records the origin without telling the observers. A refusal leaves both value and
    // writeOrigins as they were.
    int32_t setValue(const KVariant& newValue, uint32_t origin) override
    {
        if (refuseWrites)
            return kRefused;
        value = newValue;
        writeOrigins.push_back(origin);
        return 0;
    }
    KVariant getValue(uint8_t, uint8_t*, int32_t* err) override { return clear(err), value; }
    // Default, nominal, limits and step are empty variants, so the attributes that tests expect
    // cannot come from the model data.
    KVariant getDefault(int32_t* err) override { return clear(err), KVariant(); }
    KVariant getNominal(int32_t* err) override { return clear(err), KVariant(); }
    KVariant getMinimum(int32_t* err) override { return clear(err), KVariant(); }
    KVariant getMaximum(int32_t* err) override { return clear(err), KVariant(); }
    int32_t getScaling(int32_t* err) override { return clear(err), 1; }
    KVariant getStep(int32_t* err) override { return clear(err), KVariant(); }
    int32_t getKind(int32_t* err) override { return clear(err), 0; }
    int32_t addObserver(ModelFramework::IModelDataObserver* observer) override
    {
        observers.push_back(observer);
        return 0;
    }
    // Removes the first matching entry and answers 0 even when the observer was not registered.
    int32_t removeObserver(ModelFramework::IModelDataObserver* observer) override
    {
        const auto found = std::find(observers.begin(), observers.end(), observer);
        if (found != observers.end())
            observers.erase(found);
        return 0;
    }
    // Counts the call; the object stays valid, so tests can still inspect it afterwards.
    int32_t release() override { return ++releases, 0; }
    int32_t hold() override { return ++holds, 0; }
    int32_t unhold() override { return --holds, 0; }

private:
    // Callers may pass null when they do not want the error code.
    static void clear(int32_t* err)
    {
        if (err != nullptr)
            *err = 0;
    }

    std::string m_path;
};

// Serves the model data of the paths it was given; every other path is out of range.
class Collection : public ModelFramework::IModelDataCollection {
public:
    // Creates the value, or replaces and destroys the one already at that path. The returned
    // reference stays valid while other paths are added, until this path is removed or added
    // again.
    ModelValue& add(const std::string& path)
    {
        auto& slot = m_values[path];
        slot = std::make_unique<ModelValue>(path);
        return *slot;
    }
    // Destroys the value, so call it before anything is bound to the path. An unknown path changes
    // nothing.
    void remove(const std::string& path) { m_values.erase(path); }
    ModelValue* find(const std::string& path)
    {
        const auto found = m_values.find(path);
        return found == m_values.end() ? nullptr : found->second.get();
    }
    // Ordered by path as text, so Value:10 comes before Value:2. The pointers remain owned by the
    // collection.
    std::vector<ModelValue*> all()
    {
        std::vector<ModelValue*> values;
        for (auto& entry : m_values)
            values.push_back(entry.second.get());
        return values;
    }

    // A whole slot: plugin name, library name and the 64 bank values.
    void addSlot(const char* collection, int32_t slot, const char* pluginName)
    {
        // Assigned directly, which leaves writeOrigins empty: whatever appears there later was
        // written by the code under test.
        add(slotPath(collection, slot, "PluginName:0")).value = KVariant(pluginName, 64);
        add(slotPath(collection, slot, "LibraryName:0")).value = KVariant("", 64);
        // -1 differs from the 0 that binding writes to bank values without a parameter.
        for (int32_t k = 0; k < 64; ++k)
            add(valuePath(collection, slot, k)).value = KVariant(int32_t { -1 });
    }
    // For example, /FX/InsFX, 3 and LibraryName:0 give /FX/InsFX:3/Param:0/LibraryName:0.
    static std::string slotPath(const char* collection, int32_t slot, const char* leaf)
    {
        return std::string(collection) + ":" + std::to_string(slot) + "/Param:0/" + leaf;
    }
    // For example, /FX/FX, 0 and 8 give /FX/FX:0/Param:0/Bank:0/Value:8.
    static std::string valuePath(const char* collection, int32_t slot, int32_t k)
    {
        return slotPath(collection, slot, "Bank:0/Value:") + std::to_string(k);
    }

    // The working lookup of this double. The output is cleared first, so it is null after a
    // failure, and it is handed out without counting a hold.
    int32_t getModelDataByPath(ModelFramework::IModelData** modelData, const char* path, uint32_t length) override
    {
        *modelData = nullptr;
        // Uses exactly length characters; a length that included the terminator would make a
        // different key and find nothing.
        ModelValue* value = find(std::string(path, length));
        if (value == nullptr)
            return kOutOfRange;
        *modelData = value;
        return 0;
    }

    const char* getName() override { return "/FX"; }
    bool isIndexFreePath(const char*, uint32_t) override { return false; }
    // Access by index or address is answered with kOutOfRange or an empty result, so code under
    // test has to go by path.
    int32_t getModelData(ModelFramework::IModelData**, const uint32_t*, uint32_t) override { return kOutOfRange; }
    int32_t setValue(const uint32_t*, uint32_t, const KVariant&, uint32_t) override { return kOutOfRange; }
    KVariant getValue(const uint32_t*, uint32_t, uint8_t, uint8_t*, int32_t* err) override
    {
        if (err != nullptr)
            *err = kOutOfRange;
        return KVariant();
    }
    uint32_t getDepth(const uint32_t*, uint32_t) override { return 0; }
    uint32_t getArraySize(const uint32_t*, uint32_t, uint32_t, int32_t*) override { return 0; }
    int32_t setIndex(uint32_t*, uint32_t, uint32_t, uint32_t) override { return kOutOfRange; }
    uint32_t getIndex(const uint32_t*, uint32_t, uint32_t, int32_t*) override { return 0; }
    uint32_t getAddressLength(int32_t*) override { return 0; }
    int32_t pathToAddress(uint32_t*, uint32_t, const char*, uint32_t) override { return kOutOfRange; }
    uint32_t getChildCount(const char*, uint32_t, int32_t*) override { return 0; }
    const char* getChildName(const char*, uint32_t, uint32_t, uint32_t*, int32_t*) override { return ""; }
    uint32_t getChildArraySize(const char*, uint32_t, uint32_t, int32_t*) override { return 0; }
    bool isSameNode(const uint32_t*, const uint32_t*) override { return false; }
    int32_t addNodeObserver(ModelFramework::IModelNodeObserver*, const uint32_t*, uint32_t) override
    {
        return kOutOfRange;
    }
    int32_t removeNodeObserver(ModelFramework::IModelNodeObserver*, const uint32_t*, uint32_t) override
    {
        return kOutOfRange;
    }

private:
    // Sole owner of the values; the pointers and references given out elsewhere end with their
    // entry here.
    std::map<std::string, std::unique_ptr<ModelValue>> m_values;
};

} // namespace FxSlotDouble
