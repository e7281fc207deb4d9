/*
 * Fills a fake console model with an EQ for one channel of each of four kinds, lays a real EQ
 * panel over it in a shown window and lets tests drive that panel. The constructor fills the model
 * first, attaches it to the window, creates the panel as the window's child and binds it to an
 * input channel last. Tests then alter values through bank(), parameter() and change(), and send
 * gestures through focus(), graphMouse() and drag().
 */
#include "EQPanelFixture.h"

#include "ZephraCore/ZephraChInfo.h"

#include "ModelFramework/ModelResult.h"

#include <QApplication>

using ZEPHRA::Widget_SelChModuleEQ;

namespace {

KVariant number(int32_t value)
{
    return KVariant(value);
}

// A parameter with its range; the default is 0 unless the range excludes it.
FakeModelData& add(FakeCollection& model, const std::string& path, int32_t value, int32_t minimum, int32_t maximum)
{
    FakeModelData& data = model.addParameter(path);
    data.value = number(value);
    data.minimum = number(minimum);
    data.maximum = number(maximum);
    // HPF frequency with a range of 20 to 600 defaults to 20, a gain of -180 to 180 to 0.
    data.defaultValue = number(minimum > 0 ? minimum : 0);
    return data;
}

} // namespace

EQPanelFixture::EQPanelFixture()
{
    ensureArtwork();
    for (int32_t kind : { ZEPHRA::ZephraChInfo::kInput, ZEPHRA::ZephraChInfo::kStereoInput, ZEPHRA::ZephraChInfo::kMix,
             ZEPHRA::ZephraChInfo::kMono })
        addChannel(channelAddress(kind));
    add(m_model, kKnobAssign, 1, 0, 4);
    add(m_model, kOpenModule, Widget_SelChModuleEQ::kModuleId, 0, 100);
    // Stored unsigned, unlike the values that go through number(), and without a range.
    m_model.addParameter(kBandSelect).value = KVariant(static_cast<uint32_t>(2));
    add(m_model, "/ConsoleSetup/Preference:0/RTA:0/Offset:0", 0, -64, 64);

    m_window.resize(600, 400);
    m_expressions.addExpression(0, &m_linear);
    m_window.setModelCollection(&m_model, &m_expressions);
    m_panel = new Widget_SelChModuleEQ(&m_window);
    m_panel->move(0, 0);
    m_window.show();
    m_window.activateWindow();
    // Qt gives a widget keyboard focus only in an active window, so focus() depends on this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window, 30000));
    m_panel->setChInfo(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
}

std::string EQPanelFixture::channelAddress(int32_t kind)
{
    std::string address;
    EXPECT_EQ(ZEPHRA::ZephraChInfo(kind, 0).getAddress(address, true), 0);
    return address;
}

void EQPanelFixture::addChannel(const std::string& channel)
{
    const std::string bankPath = channel + "/PEQ:0/Bank:0/";
    add(m_model, channel + "/PEQ:0/On:0", 1, 0, 1);
    add(m_model, bankPath + "HPF:0/On:0", 0, 0, 1);
    add(m_model, bankPath + "HPF:0/Frequency:0", 100, 20, 600);
    add(m_model, bankPath + "HPF:0/Slope:0", 12, 6, 24);
    add(m_model, bankPath + "LPF:0/On:0", 0, 0, 1);
    add(m_model, bankPath + "LPF:0/Frequency:0", 10000, 1000, 20000);
    add(m_model, bankPath + "LPF:0/Slope:0", 12, 6, 24);
    add(m_model, bankPath + "OneKnob:0/On:0", 0, 0, 1);
    m_model.addParameter(bankPath + "OneKnob:0/Mode:0").value = KVariant("Loudness", 16);
    add(m_model, bankPath + "OneKnob:0/Depth:0", 50, 0, 100);
    add(m_model, bankPath + "BandL:0/HPFOn:0", 0, 0, 1);
    add(m_model, bankPath + "BandH:0/LPFOn:0", 0, 0, 1);
    // Gains of -150 and 150 put L and LM on opposite sides of the zero line; HM and H lie on it.
    const struct {
        const char* band;
        int32_t frequency;
        int32_t gain;
    } bands[]
        = { { "BandL:0/", 100, -150 }, { "Band:0/", 1000, 150 }, { "Band:1/", 5000, 0 }, { "BandH:0/", 15000, 0 } };
    for (const auto& row : bands) {
        const std::string band = bankPath + row.band;
        add(m_model, band + "Type:0", 0, 0, 2);
        add(m_model, band + "Frequency:0", row.frequency, 20, 20000);
        add(m_model, band + "Gain:0", row.gain, -180, 180);
        add(m_model, band + "Q:0", 50, 1, 100);
    }
}

// Members are destroyed in reverse order of declaration: the window goes first and takes its child
// panel along, while the model and expressions it was given still exist.
EQPanelFixture::~EQPanelFixture() = default;

FakeModelData& EQPanelFixture::bank(const std::string& name, int32_t kind)
{
    return parameter(channelAddress(kind) + "/PEQ:0/Bank:0/" + name);
}

FakeModelData& EQPanelFixture::parameter(const std::string& path)
{
    FakeModelData* data = m_model.parameter(path);
    EXPECT_NE(data, nullptr) << path;
    return *data;
}

void EQPanelFixture::change(FakeModelData& data, const KVariant& value, uint8_t origin)
{
    // Value and origin are both in place before the notification, so an observer that reads them
    // back sees the new state.
    data.value = value;
    data.origin = origin;
    data.notify(ModelFramework::kReasonValueChanged);
}

void EQPanelFixture::focus(Widget_SelChModuleEQ::Handle index)
{
    handle(index)->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(spinUntil([&] { return m_panel->focusedHandle() == handle(index); }));
}

void EQPanelFixture::graphMouse(QEvent::Type type, const QPoint& position)
{
    // A move is caused by no button, so button() is NoButton while buttons() still reports the
    // left one held.
    QMouseEvent event(type, position, m_panel->graph()->mapToGlobal(position),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    bool consumed = true;
    m_panel->mouseGraph(*m_panel->graph(), event, consumed);
}

void EQPanelFixture::drag(const QPoint& from, const QPoint& by)
{
    graphMouse(QEvent::MouseButtonPress, from);
    EXPECT_TRUE(spinUntil([&] { return !m_panel->isPressPending(); }));
    graphMouse(QEvent::MouseMove, from + by);
    // Released where the move ended, so the release adds no distance of its own.
    graphMouse(QEvent::MouseButtonRelease, from + by);
}

UIWidgets::PAWidget* EQPanelFixture::child(const char* name)
{
    return m_panel->findChild<UIWidgets::PAWidget*>(QString::fromLatin1(name));
}
