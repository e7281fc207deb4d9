#pragma once

#include "os/os.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <vector>

// How long a test waits for something that should happen at once: a bound only a hang reaches.
constexpr std::chrono::milliseconds kPatience { 30000 };

// Initialises the layer for one test and finalises it afterwards, and runs
// test code on tasks of the layer.
class OsLayerFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OS_OK, osInitialize()); }
    void TearDown() override { EXPECT_EQ(OS_OK, osFinalize()); }

    // A dormant task whose thread will run body.
    uint16_t createTask(std::function<void()> body, const char* name = "TestTask")
    {
        bodies_.push_back(std::make_unique<std::function<void()>>(std::move(body)));
        OSTaskDescriptor descriptor {};
        descriptor.entry = &runBody;
        descriptor.stackSize = 4096;
        descriptor.name = name;
        uint16_t id = 0;
        EXPECT_EQ(OS_OK, osCreateTask(&id, &descriptor));
        bodyById_[id] = bodies_.back().get();
        return id;
    }

    int32_t startTask(uint16_t id) { return osStartTask(id, bodyById_[id]); }

    // Creates and starts a task running body.
    uint16_t runTask(std::function<void()> body)
    {
        const uint16_t id = createTask(std::move(body));
        EXPECT_EQ(OS_OK, startTask(id));
        return id;
    }

private:
    static void runBody(void* body) { (*static_cast<std::function<void()>*>(body))(); }

    // Outlive every task thread: members are destroyed after TearDown.
    std::vector<std::unique_ptr<std::function<void()>>> bodies_;
    std::map<uint16_t, std::function<void()>*> bodyById_;
};

// A one-time signal between a task and the test thread.
class Signal {
public:
    void raise() { promise_.set_value(); }
    bool waitFor(std::chrono::milliseconds timeout) const
    {
        return future_.wait_for(timeout) == std::future_status::ready;
    }

private:
    std::promise<void> promise_;
    std::shared_future<void> future_ { promise_.get_future().share() };
};
