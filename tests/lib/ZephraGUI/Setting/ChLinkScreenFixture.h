#pragma once

#include "LinkedPageFixture.h"

#include "UI/GUISystem/gui_ViewHolder.h"

#include <initializer_list>

namespace ConsoleGUITest {

// Makes the setup screen of its view name on the service layer.
template <class Screen> class ScreenHolder : public UIWidgets::ViewHolder {
public:
    explicit ScreenHolder(const char* viewName)
        : UIWidgets::ViewHolder(nullptr, "LayerService", viewName, true)
    {
    }
    UIWidgets::View* createView(QWidget* parent) override { return new Screen(&viewInfo(), parent); }
    Screen* screen() const { return qobject_cast<Screen*>(instance()); }
};

// The channel-link and bus screens over the linked shipped model: every test starts with the
// link groups it names and nothing else grouped (input channels 3, pairs 5 and 6 as the engine
// numbers them).
class ChLinkScreenFixture : public LinkedPageFixture {
protected:
    struct Member {
        int32_t linkKind;
        int32_t channel;
        int32_t group;
    };
    void groupOnly(std::initializer_list<Member> members);
    int32_t groupOf(int32_t kind, int32_t number);
};

} // namespace ConsoleGUITest
