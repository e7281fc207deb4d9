/*
 * Gives the layer names, view names and model paths one spelling, so code that sets a name and
 * code that looks it up cannot drift apart.
 */
#pragma once

// The console GUI system's own constants, shared by its source files only.

#include <QString>

#include <cstdint>

namespace ZEPHRA {
namespace GUISystemDetail {
    // The top bit makes it negative, so a test for a result below zero catches it.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr const char* kSelectedChannelPath = "/ConsoleSetup/Common:0/SelectedCH:0";
    constexpr const char* kHomeKeyModePath = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";
    constexpr const char* kRememberedFocusKey = "_ZephraFocusWidget";

    // Inline makes each string one object across the including source files.
    inline const QString kLayerMain = QStringLiteral("LayerMain");
    inline const QString kLayerContextMenu = QStringLiteral("LayerContextMenu");
    inline const QString kLayerConfirmation = QStringLiteral("LayerConfirmation");
    inline const QString kLayerService = QStringLiteral("LayerService");
    inline const QString kViewOverview = QStringLiteral("View_Overview");
    inline const QString kViewSelChView = QStringLiteral("View_SelChView");
    inline const QString kViewServiceFx = QStringLiteral("View_ServiceFx");
} // namespace GUISystemDetail
} // namespace ZEPHRA
