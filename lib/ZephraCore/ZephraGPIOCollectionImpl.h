#pragma once

#include "ZephraCore/ZephraGPIOCollection.h"

#include <cstdint>
#include <map>
#include <memory>

namespace ZEPHRA {

class ZephraGPIOCollectionImpl : public ZephraGPIOCollection {
public:
    ZephraGPIOCollectionImpl();
    ~ZephraGPIOCollectionImpl() override;

    // The three ports 35, 36 and 37; 0.
    int32_t createPortSet1() override;
    // The 32 ports of the second table; 0.
    int32_t createPortSet2() override;
    // Destroys every port; 0.
    int32_t clear() override;

    // Takes the port; 0x80000000 when the id is taken or the port is null. A refused port is
    // destroyed, the first one stays.
    int32_t addPort(int32_t id, std::unique_ptr<IGPIOPort> port);

protected:
    IGPIOPort* findPort(int32_t id) override;

private:
    std::map<int32_t, std::unique_ptr<IGPIOPort>> m_Ports;
};

} // namespace ZEPHRA
