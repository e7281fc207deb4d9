/*
 * Lets tests drive code written against IModelData without a real model. A test sets the public
 * fields, hands the item over and reads the fields back. Storing a value or attribute notifies
 * nobody: observers hear of a change only when the test calls tell.
 */
#pragma once

#include "klib/KVariant.h"
#include "uiexpressions/UIComponentsIModelData.h"
#include "uiexpressions/UIComponentsIModelDataObserver.h"

#include <algorithm>
#include <map>
#include <vector>

// A model item of the UI components family for the tests: it keeps its value and attributes,
// its observers and how often its reference was given back.
class FakeModelItem : public UIComponents::IModelData {
public:
    explicit FakeModelItem(int32_t type = kTypeParameter)
        : type(type)
    {
    }
    ~FakeModelItem() override = default;

    int32_t type;
    KVariant value { int32_t { 0 } };
    std::map<Attribute, KVariant> attributes;
    std::vector<UIComponents::IModelDataObserver*> observers;
    int32_t releases = 0;

    // Tells every observer, as the model would.
    void tell(int32_t reason)
    {
        // The copy keeps the loop valid when an observer adds or removes itself inside the call;
        // one removed during the round is still called.
        const auto called = observers;
        for (UIComponents::IModelDataObserver* observer : called)
            observer->onModelDataChanged(this, reason);
    }

    int32_t getType() override { return type; }
    bool isWritable(uint32_t) override { return type != kTypeReadOnly; }
    uint32_t getParameterInfo() override { return 0; }
    const char* getPath() override { return "R2D:Test/Item"; }
    int32_t setValue(const KVariant& newValue) override
    {
        value = newValue;
        return 0;
    }
    KVariant getValue() override { return value; }
    // For an attribute that was not set, operator[] inserts a default KVariant and returns it.
    KVariant getAttribute(Attribute attribute) override { return attributes[attribute]; }
    int32_t setAttribute(Attribute attribute, const KVariant& newValue) override
    {
        attributes[attribute] = newValue;
        return 0;
    }
    int32_t addObserver(UIComponents::IModelDataObserver* observer) override
    {
        observers.push_back(observer);
        return 0;
    }
    int32_t removeObserver(UIComponents::IModelDataObserver* observer) override
    {
        // Only the first match goes, so an observer added twice stays registered once; an unknown
        // one still answers 0.
        const auto found = std::find(observers.begin(), observers.end(), observer);
        if (found != observers.end())
            observers.erase(found);
        return 0;
    }
    // Only counts, so the item stays alive and the test can check the number.
    int32_t release() override { return ++releases, 0; }
};
