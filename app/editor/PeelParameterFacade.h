#pragma once

#include <cstdint>

namespace ZEPHRA {

// The channel-names tool's parameter facade as the GUI controller feeds it: started when the
// model is ready, stopped when it goes, told of every change of the controller's own facades.
// It keeps nothing until the channel-names window brings its parameter accessors.
class PeelParameterFacade {
public:
    static PeelParameterFacade& getInstance();

    int32_t start();
    int32_t stop();
    int32_t notifyParameterChanged(int32_t fieldIndex, const char* rootName, const uint32_t* nodeIds,
        const uint32_t* indices, uint32_t depth);
    bool isStarted() const { return m_started; }

private:
    PeelParameterFacade() = default;

    bool m_started = false;
};

} // namespace ZEPHRA
