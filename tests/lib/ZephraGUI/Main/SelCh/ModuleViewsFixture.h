/*
 * Provides the common ground for tests of the gate, compressor and input pages. The suite starts a
 * linked model in which inputs 3 and 4 are paired, and each test registers view holders with its
 * own GUI. The open helpers select a channel, open a page by its registered name and return the
 * view found in the holder. Nodes are read and written by path; after a write, tick must run
 * before a view is examined.
 */
#pragma once

#include "ConsoleGUITestSupport.h"
#include "LinkedShippedModel.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Main/SelCh/view_SelChComp.h"
#include "ZephraGUI/Main/SelCh/view_SelChGate.h"
#include "ZephraGUI/Main/SelCh/view_SelChInput_TROV.h"
#include "klib/KVariant.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include <QApplication>
#include <QString>
#include <QTest>
#include <QVariantMap>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ConsoleGUITest {

using ZEPHRA::View_SelChComp;
using ZEPHRA::View_SelChDynamics;
using ZEPHRA::View_SelChGate;
using ZEPHRA::View_SelChInput_TROV;
using ZEPHRA::ZephraChInfo;

// Inputs 3 and 4 are a stereo pair.
constexpr int32_t kPairLeft = 2;
constexpr int32_t kPairRight = 3;
const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";

// Channel numbers count from 0, so inputPath(2, "Gate:0/KeyIn:0/On:0") gives
// "/Mixing/InputChannel:2/Gate:0/KeyIn:0/On:0", a node of input 3. The rest is given without a
// leading slash.
inline std::string inputPath(int32_t input, const char* rest)
{
    return "/Mixing/InputChannel:" + std::to_string(input) + "/" + rest;
}

template <class ViewClass>
class Holder : public UIWidgets::ViewHolder {
public:
    Holder(const char* layer, const char* view)
        : UIWidgets::ViewHolder(nullptr, layer, view, true)
    {
    }
    UIWidgets::View* createView(QWidget* parent) override { return new ViewClass(&viewInfo(), parent); }
    // Null while the holder has no instance, or when the instance is of another class, so tests
    // check it before use.
    ViewClass* view() const { return qobject_cast<ViewClass*>(instance()); }
};

// The module pages over the shipped model with its link plug-ins and nodes running as the
// device-control thread builds them; the pages open into the console's main layer.
class ModuleViewsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        startLinkedShippedModel([] {
            writeShippedField("InputChannel/Signal/Relation", { uint32_t(kPairLeft) }, 128);
            writeShippedField("InputChannel/Signal/Relation", { uint32_t(kPairRight) }, 1);
        });
        (void)ZEPHRA::ZephraCopyBuffer::initialize();
    }

    void SetUp() override
    {
        ZephraArtwork::registerArtwork();
        // The list type is spelled out because the holders have different classes and the element
        // type could not be deduced from their pointers.
        for (UIWidgets::ViewHolder* holder : std::initializer_list<UIWidgets::ViewHolder*> {
                 &m_gateHolder, &m_compHolder, &m_inputHolder, &m_patchView, &m_navigation, &m_confirmDefault, &m_confirmOneKnob })
            ASSERT_EQ(m_gui.registerViewHolder(holder), 0);
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
        ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
        QApplication::setActiveWindow(QApplication::activeWindow());
    }

    // A path that names nothing fails the test and gives an empty KVariant. The value is taken
    // before the node is released, since the node must not be used after that.
    KVariant read(const std::string& path)
    {
        ModelFramework::IModelData* found = nullptr;
        m_gui.modelCoreCollection().getModelDataByPath(&found, path.c_str(), uint32_t(path.size()));
        EXPECT_NE(found, nullptr) << path;
        if (found == nullptr)
            return KVariant();
        int32_t error = 0;
        const KVariant result = found->getValue(0, nullptr, &error);
        found->release();
        return result;
    }
    int32_t value(const std::string& path) { return read(path).getInteger(); }
    std::string text(const std::string& path)
    {
        bool ok = false;
        // The text lives in the value: held while it is copied.
        const KVariant value = read(path);
        const char* stored = value.getString(&ok);
        // A value that is not text and a null text both come back as an empty string, so callers
        // cannot tell them apart.
        return ok && stored != nullptr ? stored : "";
    }
    // Does not tick, so a test can change several nodes and have the views follow them in one go.
    // A missing node ends this helper but not the calling test.
    void setValue(const std::string& path, const KVariant& value)
    {
        ModelFramework::IModelData* found = nullptr;
        m_gui.modelCoreCollection().getModelDataByPath(&found, path.c_str(), uint32_t(path.size()));
        ASSERT_NE(found, nullptr) << path;
        EXPECT_GE(found->setValue(value, 0), 0) << path;
        found->release();
    }
    void select(int32_t kind, int32_t number)
    {
        setValue(kSelected, KVariant(ZephraChInfo(kind, number).toId()));
        tick();
    }
    // First hands the model's changes to the GUI, then spins so that work queued by them can
    // finish before the test looks at widgets.
    void tick()
    {
        ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
        TestConsoleGUI::spin(40);
    }
    View_SelChGate* openGate(int32_t kind, int32_t number)
    {
        // The selection comes before the opening, so the page is built for the wanted channel.
        select(kind, number);
        EXPECT_EQ(m_gui.openView(QStringLiteral("View_SelChGate"), QVariantMap(), false), 0);
        tick();
        return m_gateHolder.view();
    }
    View_SelChComp* openComp(int32_t kind, int32_t number)
    {
        select(kind, number);
        EXPECT_EQ(m_gui.openView(QStringLiteral("View_SelChComp"), QVariantMap(), false), 0);
        tick();
        return m_compHolder.view();
    }
    View_SelChInput_TROV* openInput(int32_t kind, int32_t number, const QVariantMap& properties = {})
    {
        select(kind, number);
        // The name must match the one given to m_inputHolder, which is shorter than the class
        // name.
        EXPECT_EQ(m_gui.openView(QStringLiteral("View_SelChInput"), properties, false), 0);
        tick();
        return m_inputHolder.view();
    }
    static void click(QWidget& widget)
    {
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
    }
    // Gives "name:position" for each visible meter in index order, such as "MeterGr:0", so one
    // comparison covers which meters show, their order and the channel they read.
    std::vector<QString> shownMeters(const View_SelChDynamics& view)
    {
        std::vector<QString> shown;
        for (int32_t index = 0; index < View_SelChDynamics::kMeterCount; ++index) {
            const ZEPHRA::Widget_Meter* meter = view.meter(index);
            // Visibility is asked relative to the page, so it does not depend on whether the
            // windows around the page are shown.
            if (meter != nullptr && meter->isVisibleTo(&view))
                shown.push_back(meter->objectName() + ":" + QString::number(meter->accessor().position()));
        }
        return shown;
    }

    WmsgTest::WarningRecorder m_warnings;
    Holder<View_SelChGate> m_gateHolder { "LayerMain", "View_SelChGate" };
    Holder<View_SelChComp> m_compHolder { "LayerMain", "View_SelChComp" };
    Holder<View_SelChInput_TROV> m_inputHolder { "LayerMain", "View_SelChInput" };
    RecordingHolder m_patchView { "LayerService", "View_SettingPatchInput", false };
    RecordingHolder m_navigation { "LayerNavigation", "View_SelChNavigation", false };
    RecordingHolder m_confirmDefault { "LayerIncoming", "View_ConfirmReturnDefaultChSetting", false };
    RecordingHolder m_confirmOneKnob { "LayerIncoming", "View_ConfirmCompOneKnob", false };
    RecordingThread m_system;
    TMS::ThreadLogger m_logger;
    // Declared last and so destroyed first, while the holders, the thread, the logger and the
    // warning recorder it works with still exist.
    TestConsoleGUI m_gui;
};

} // namespace ConsoleGUITest
