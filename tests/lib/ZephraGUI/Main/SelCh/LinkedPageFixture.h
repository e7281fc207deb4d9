#pragma once

#include "ConsoleGUITestSupport.h"

#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"

#include <QString>

#include <cstdint>
#include <string>

namespace ConsoleGUITest {

// Makes the module page of its view name.
template <class Page>
class PageHolder : public UIWidgets::ViewHolder {
public:
    explicit PageHolder(const char* viewName)
        : UIWidgets::ViewHolder(nullptr, "LayerMain", viewName, true)
    {
    }
    UIWidgets::View* createView(QWidget* parent) override { return new Page(&viewInfo(), parent); }
    Page* page() const { return qobject_cast<Page*>(instance()); }
};

// Inputs 7 and 8 form channel-link group 1, which links the EQ.
constexpr uint32_t kEQGroup = 1;
constexpr int32_t kEQGroupFirst = 6;
constexpr int32_t kEQGroupSecond = 7;
// Inputs 11 and 12 form channel-link group 2, which links the sends to mix 1.
constexpr uint32_t kSendGroup = 2;
constexpr int32_t kSendGroupFirst = 10;
constexpr int32_t kSendGroupSecond = 11;

// The module pages over the shipped model with its link plug-ins, link nodes and channel-link
// engine running as the device-control thread builds them (once per program); the pages open
// in "LayerMain" and the pages they open are recorded.
class LinkedPageFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // Through the GUI's model, as a widget writes.
    void write(const std::string& path, const KVariant& value, uint32_t origin = 0);
    int32_t read(const std::string& path);
    void select(int32_t kind, int32_t number);
    // Lets the GUI tick hand the model's changes to the views.
    void deliver();
    static std::string channelPath(int32_t kind, int32_t number);

    // Registered with the warning manager until the GUI system releases it.
    WarningKeys m_warnings;
    RecordingThread m_system;
    TMS::ThreadLogger m_logger;
    TestConsoleGUI m_gui;
    RecordingHolder m_delayEntry { "LayerIncoming", "View_KeyboardDelayTime", false };
    RecordingHolder m_confirmDefault { "LayerIncoming", "View_ConfirmReturnDefaultChSetting", false };
    RecordingHolder m_confirmOneKnob { "LayerIncoming", "View_ConfirmEQOneKnob", false };
};

} // namespace ConsoleGUITest
