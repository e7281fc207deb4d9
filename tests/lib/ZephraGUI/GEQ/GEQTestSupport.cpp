/*
 * Runs the graphic EQ editor inside a test GUI, so a test can act on it through the model and
 * through input events. SetUp brings up the GUI and a shown host, and open() places a fresh widget
 * in that host. Writes look up a field by path, remember its old value, store the new one and
 * deliver the change so the widget reacts before the call returns. Panel input goes straight to a
 * widget as a synthetic event. TearDown destroys the widget first and then puts the shared fields
 * back.
 */
#include "GEQTestSupport.h"

#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

namespace ConsoleGUITest {

namespace {
    constexpr uint32_t kMixerType = 5;

    // What the widget itself writes, set back to the defaults after each test.
    const char* const kWrittenByTheWidget[] = {
        "/ConsoleStatus/GUI:0/GEQ:0/BandSelect:0",
        "/ConsoleStatus/GUI:0/GEQ:0/KnobAssign:0",
        "/ConsoleStatus/GUI:0/GEQ:0/GEQOnFader:0/On:0",
        "/ConsoleStatus/Common:0/GEQOnFader:0/TargetGEQ:0",
        "/ConsoleStatus/PanelLEDState:0/Shift:0",
        "/ConsoleSetup/Common:0/SelectedCH:0",
        "/ConsoleSetup/Common:0/GEQOnFader:0/On:0",
        "/Volatile/Meter:0/RTA:0/Target:0",
    };

    // The second id index tells the controls apart, and the other indices stay fixed. Callers pass
    // 8 for the encoder and 7 for Shift.
    UIWidgets::PanelId panelKey(int32_t index1)
    {
        UIWidgets::PanelId id;
        id.set(UIWidgets::PanelId::kKindFocusWidget, 1, index1, 0, 0);
        return id;
    }
} // namespace

// Returns false with the text unchanged when the alias is absent, and true once it has been
// replaced by the address of the channel last given to open().
bool GEQHost::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    if (!parameter.contains(QLatin1String("#SEL_CH")))
        return false;
    parameter.replace(
        QLatin1String("#SEL_CH"), QString::fromStdString(channel.getName(ZEPHRA::ZephraChInfo::kNameAddress)));
    return true;
}

// The order matters: the host can take the model collections only after the GUI is attached, and
// it has to be exposed before open() waits for an active window.
void GEQFixture::SetUp()
{
    ConsoleGUIFixture::SetUp();
    ZephraArtwork::registerArtwork();
    ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kMixerType);
    // Attached to the system thread, the GUI builds its models when the console's are ready.
    ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
    ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
    m_host.resize(ZEPHRA::Widget_GEQ::kWidth, ZEPHRA::Widget_GEQ::kHeight);
    m_host.setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
    m_host.show();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a host
    // that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host, 30000));
}

void GEQFixture::TearDown()
{
    // The widget goes first so that it cannot react to the restoring writes below.
    m_geq.reset();
    std::vector<std::pair<QString, KVariant>> previous;
    // write() appends to m_previous, so the replay needs its own list; iterating the member while
    // it grows would invalidate the iterators.
    previous.swap(m_previous);
    // Newest first, so a field written twice ends at its oldest value: 0, then 100, then 200
    // records 0 and 100, and the replay writes 100 before 0.
    for (auto each = previous.rbegin(); each != previous.rend(); ++each)
        write(each->first, each->second);
    QStringList paths;
    for (const char* path : kWrittenByTheWidget)
        paths << QString::fromLatin1(path);
    // The tests edit the first mix and the first stereo channel.
    for (const char* channel : { "Mix:0", "Stereo:0" }) {
        for (uint32_t band = 0; band < ZEPHRA::GEQTables::kBandCount; ++band)
            paths << QStringLiteral("/Mixing/%1/GEQ:0/Band:%2/Gain:0").arg(QLatin1String(channel)).arg(band);
    }
    for (int32_t mix = 0; mix < ZEPHRA::ZephraChInfo::getMixChCount(); ++mix)
        paths << QStringLiteral("/ConsoleSetup/Common:0/GEQOnFader:0/Mix:%1/StartBand:0").arg(mix);
    for (int32_t stereo = 0; stereo < ZEPHRA::ZephraChInfo::getStereoChCount(false); ++stereo)
        paths << QStringLiteral("/ConsoleSetup/Common:0/GEQOnFader:0/Stereo:%1/StartBand:0").arg(stereo);
    for (const QString& path : paths) {
        ModelFramework::IModelData* data = nullptr;
        const QByteArray name = path.toUtf8();
        // A path the model does not have is skipped here, whereas write() reports it as a failure.
        if (m_gui.modelCoreCollection().getModelDataByPath(&data, name.constData(), uint32_t(name.size())) < 0)
            continue;
        int32_t error = 0;
        (void)data->setValue(data->getDefault(&error), 0);
        data->release();
    }
    deliver();
    // Drops the entries the replay itself recorded.
    m_previous.clear();
    // The GUI system's strip collection reports into the test GUI: it goes while that still is.
    EXPECT_EQ(m_gui.onChangeMMSState(2), 0);
}

ZEPHRA::Widget_GEQ& GEQFixture::open(const ZEPHRA::ZephraChInfo& channel)
{
    // The old widget is destroyed before the host's channel changes, so two editors never share
    // the host.
    m_geq.reset();
    m_host.channel = channel;
    m_geq = std::make_unique<ZEPHRA::Widget_GEQ>(&m_host, 0, channel, &m_host);
    m_geq->show();
    m_host.activateWindow();
    // Keyboard focus needs an active window, and the focus tests depend on it. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m_host, 30000));
    return *m_geq;
}

// The old value is recorded before the new one is stored, and the reference from the lookup is
// released before delivery.
void GEQFixture::write(const QString& path, const KVariant& value, uint32_t origin)
{
    ModelFramework::IModelData* data = nullptr;
    const QByteArray name = path.toUtf8();
    ASSERT_EQ(m_gui.modelCoreCollection().getModelDataByPath(&data, name.constData(), uint32_t(name.size())), 0)
        << name.constData();
    int32_t error = 0;
    m_previous.emplace_back(path, data->getValue(0, nullptr, &error));
    EXPECT_GE(data->setValue(value, origin), 0) << name.constData();
    data->release();
    deliver();
}

// Returns an invalid KVariant for an unknown path. The origin, when asked for, is that of the
// stored value.
KVariant GEQFixture::read(const QString& path, uint8_t* origin)
{
    ModelFramework::IModelData* data = nullptr;
    const QByteArray name = path.toUtf8();
    if (m_gui.modelCoreCollection().getModelDataByPath(&data, name.constData(), uint32_t(name.size())) < 0)
        return KVariant();
    int32_t error = 0;
    const KVariant value = data->getValue(0, origin, &error);
    data->release();
    return value;
}

void GEQFixture::deliver()
{
    (void)m_gui.onFacadeDataChanged();
}

QString GEQFixture::gainPath(const ZEPHRA::ZephraChInfo& channel, uint32_t band)
{
    return QString::fromStdString(channel.getName(ZEPHRA::ZephraChInfo::kNameAddress))
        + QStringLiteral("/GEQ:0/Band:%1/Gain:0").arg(band);
}

// sendEvent handles the event before it returns, so a test can check the result on its next line.
void GEQFixture::turn(QWidget& target, int32_t delta, bool fine)
{
    UIWidgets::HUIEncoderEvent event(panelKey(8), delta, 1, fine ? 1 : 0);
    QCoreApplication::sendEvent(&target, &event);
}

void GEQFixture::key(QWidget& target, int32_t index1, bool press)
{
    const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
    UIWidgets::HUIButtonEvent event(panelKey(index1), press ? types.buttonPress : types.buttonRelease);
    QCoreApplication::sendEvent(&target, &event);
}

} // namespace ConsoleGUITest
