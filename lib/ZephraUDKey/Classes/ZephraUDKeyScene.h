#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/ZephraSceneFacade.h"
#include "ZephraUDKey/ZephraUDKey.h"

#include <string>

namespace MMSFUNC {
class ISceneList;
}

namespace ZEPHRA {

// "SCENE": steps the selected scene (0 INC, 1 DEC), stores (2) or recalls (3) the current scene,
// steps to the next stored scene and recalls it (4, 5), or recalls on a short press and stores on
// a hold the scene named in Parameter2 (6, lit while that scene exists). Confirmations and the
// title entry are views opened by name. GUI thread only.
class ZephraUDKeyScene : public ZephraUDKey, public ZephraSceneFacade::ICallback {
public:
    static constexpr int32_t kInc = 0;
    static constexpr int32_t kDec = 1;
    static constexpr int32_t kStore = 2;
    static constexpr int32_t kRecall = 3;
    static constexpr int32_t kIncRecall = 4;
    static constexpr int32_t kDecRecall = 5;
    static constexpr int32_t kDirect = 6;
    static constexpr int32_t kScenesPerBank = 100;

    // A scene of bank A (0) or B (1).
    struct Scene {
        int32_t bank = 0;
        int32_t number = 0;
    };

    ZephraUDKeyScene(const UIWidgets::PanelId& panelId, int32_t subMode);
    ~ZephraUDKeyScene() override;

    int32_t initialize() override;
    int32_t onPress() override;
    int32_t onHold() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;
    void sceneStateChanged() override;

    // "A00".."B99": a letter, then two digits (more text may follow); false for anything else.
    static bool parseScene(const std::string& text, Scene& scene);
    static std::string sceneText(const Scene& scene);

private:
    bool isStepKey() const { return getSubMode() >= kInc && getSubMode() <= kDecRecall; }
    Scene currentScene() const;
    Scene lastScene() const;
    int32_t selectScene(const std::string& text);
    int32_t step(int32_t direction);
    int32_t recallCurrent();
    int32_t stepAndRecall(int32_t direction);
    int32_t storeThroughKeyboard();
    // The list of the scene Parameter2 names, when there is a GUI system, the name reads and the
    // user has the right; null after the warning that says which was missing.
    MMSFUNC::ISceneList* directSceneList(int32_t right, const char* failure, Scene& scene);
    int32_t directStore();
    int32_t directRecall();
    // Opens the recall confirmation, or recalls at once; `confirm` from the recall setting.
    int32_t recallFound(const Scene& scene, const std::string& text, bool confirm);
    int32_t recall(const Scene& scene, const std::string& text);

    MMSFUNC::MMSAddress m_lastScene;
    MMSFUNC::MMSAddress m_selectedScene;
    MMSFUNC::MMSAddress m_recallConfirmation;
    MMSFUNC::MMSAddress m_storeConfirmation;
    bool m_held = false;
};

} // namespace ZEPHRA
