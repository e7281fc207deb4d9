#pragma once

#include <string>

namespace KOSC {

// The address part of a request as the host took it apart: the parameter or meter address and
// the two element indexes as decimal texts (empty for 0).
struct OscAddress
{
    std::string address;
    std::string x;
    std::string y;
};

} // namespace KOSC
