#pragma once

#include <cstdint>

namespace VCOM {

// Results of the socket objects.
constexpr int32_t VCOM_OK = 0;
constexpr int32_t VCOM_STARTED = 1; // completes later
constexpr int32_t VCOM_MORE_DATA = 2; // receive: data remains
constexpr int32_t VCOM_ALREADY_CONNECTED = 6;
constexpr int32_t VCOM_E_NOT_ALL_TAKEN = static_cast<int32_t>(0x80000003u); // send
constexpr int32_t VCOM_E_TIMEOUT = static_cast<int32_t>(0x80000005u);
constexpr int32_t VCOM_E_ARGUMENT = static_cast<int32_t>(0x80000080u);
constexpr int32_t VCOM_E_STATE = static_cast<int32_t>(0x80000081u); // wrong state or not open
constexpr int32_t VCOM_E_REFUSED = static_cast<int32_t>(0x80000082u);
constexpr int32_t VCOM_E_RESOURCE = static_cast<int32_t>(0x80000083u); // also a full socket mapper
constexpr int32_t VCOM_E_FAILED = static_cast<int32_t>(0x80000084u);
constexpr int32_t VCOM_E_NOT_SUPPORTED = static_cast<int32_t>(0x80000085u);

// A socket-service result as a result of the socket objects.
int32_t mapServiceResult(int32_t serviceResult);

} // namespace VCOM
