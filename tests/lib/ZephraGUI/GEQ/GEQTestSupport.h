#pragma once

#include "ConsoleGUITestSupport.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_GEQ.h"
#include "klib/KVariant.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace ConsoleGUITest {

// The hosting view's part: "#SEL_CH" names the edited channel and the analyser offset is its own.
class GEQHost : public UIWidgets::PAWidget, public ZEPHRA::Widget_GEQ::ICallBack {
public:
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int rtaOffset() override { return offset; }

    ZEPHRA::ZephraChInfo channel;
    int offset = 0;
};

// The editor on mixer type 5 over the GUI's model of the shipped fields, in a shown host.
class GEQFixture : public ConsoleGUIFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new widget for the channel, shown and with its window active.
    ZEPHRA::Widget_GEQ& open(const ZEPHRA::ZephraChInfo& channel);
    // Writes through the GUI's model with the origin and delivers the change. Restored after the
    // test.
    void write(const QString& path, const KVariant& value, uint32_t origin = 0);
    KVariant read(const QString& path, uint8_t* origin = nullptr);
    // The model tells the widgets what changed.
    void deliver();
    static QString gainPath(const ZEPHRA::ZephraChInfo& channel, uint32_t band);
    // Screen-encoder turn or panel key (first index 8 encoder, 7 Shift) sent to the widget.
    static void turn(QWidget& target, int32_t delta, bool fine = false);
    static void key(QWidget& target, int32_t index1, bool press);

    RecordingThread m_system;
    TMS::ThreadLogger m_logger;
    TestConsoleGUI m_gui;
    GEQHost m_host;
    std::unique_ptr<ZEPHRA::Widget_GEQ> m_geq;

private:
    std::vector<std::pair<QString, KVariant>> m_previous;
};

} // namespace ConsoleGUITest
