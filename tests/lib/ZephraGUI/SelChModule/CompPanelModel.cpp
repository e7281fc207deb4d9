/*
 * Builds the setting for the compressor panel tests in a fixed order: the channel's address, the
 * parameters below it, the shown window with the model, the panel as its child, and last the
 * channel given to the panel. The helpers then act from both sides, changing a parameter as the
 * model would or clicking a button as a user would.
 */
#include "CompPanelModel.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QTest>

#include <gtest/gtest.h>

using ZEPHRA::ZephraChInfo;

namespace {
const char* const kScaledDb[] = { "Bank:0/Compressor:0/Threshold:0", "Bank:0/Compressor:0/Gain:0" };
const char* const kPlain[] = { "On:0", "Bank:0/OneKnob:0/On:0", "Bank:0/OneKnob:0/Depth:0",
    "Bank:0/Compressor:0/Ratio:0", "Bank:0/Compressor:0/Attack:0", "Bank:0/Compressor:0/Release:0" };
} // namespace

CompPanelModel::CompPanelModel()
{
    // Fills in the address that the channel's parameter paths begin with, so it has to come first.
    EXPECT_EQ(ZephraChInfo(ZephraChInfo::kInput, 0).getAddress(m_channel, true), 0);
    for (const char* name : kScaledDb) {
        FakeModelData& data = m_model.addParameter(m_channel + "/Comp:0/" + name);
        data.scaling = 100;
        // With a scaling of 100, -5400 is -54 dB. The loop gives both parameters this range; the
        // gain's upper end is raised to 18 dB afterwards.
        data.minimum = KVariant(static_cast<int32_t>(-5400));
        data.maximum = KVariant(static_cast<int32_t>(0));
    }
    threshold().value = KVariant(static_cast<int32_t>(-2000));
    comp("Bank:0/Compressor:0/Gain:0").maximum = KVariant(static_cast<int32_t>(1800));
    for (const char* name : kPlain)
        m_model.addParameter(m_channel + "/Comp:0/" + name);
    m_model.addParameter(m_channel + "/Comp:0/Bank:0/Compressor:0/Knee:0").value = KVariant("HARD", 16);
    m_model.addParameter(kOpenModule).value = KVariant(ZEPHRA::Widget_SelChModuleComp::kModuleId);
    m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    m_expressions.addExpression(0, &m_linear);
    m_window.resize(400, 300);
    m_window.setModelCollection(&m_model, &m_expressions);
    m_panel = new ZEPHRA::Widget_SelChModuleComp(&m_window);
    m_panel->setGeometry(0, 0, 244, 212);
    m_window.show();
    m_window.activateWindow();
    // Keyboard focus needs an active window, and the tests ask the handle for it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window, 30000));
    EXPECT_EQ(m_panel->setChInfo(ZephraChInfo(ZephraChInfo::kInput, 0)), 0);
}

FakeModelData& CompPanelModel::comp(const std::string& name)
{
    FakeModelData* data = m_model.parameter(m_channel + "/Comp:0/" + name);
    EXPECT_NE(data, nullptr) << name;
    return *data;
}

FakeModelData& CompPanelModel::openModule()
{
    return *m_model.parameter(kOpenModule);
}

void CompPanelModel::change(FakeModelData& data, const KVariant& value, uint8_t origin)
{
    // Value and origin are in place before the observers run, since they may read both during the
    // call.
    data.value = value;
    data.origin = origin;
    data.notify(ModelFramework::kReasonValueChanged);
}

UIWidgets::PAButton* CompPanelModel::button(const char* name) const
{
    auto* found = m_panel->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void CompPanelModel::click(const char* name) const
{
    if (UIWidgets::PAButton* target = button(name))
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}
