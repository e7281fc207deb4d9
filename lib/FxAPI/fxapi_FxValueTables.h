#pragma once

namespace FXAPI {

class GetFxValueInfo_Table;

// The constant value tables of the effect parameters, indexed by the stored value. Each is
// made on its first use (thread-safe) and kept until exit.
const GetFxValueInfo_Table& reverbTimeTable(); // "0.3s" ... "30.0s", 70 entries
const GetFxValueInfo_Table& filterFrequencyTable(); // "Thru", 21.2 Hz ... 16.0 kHz, "Thru"
const GetFxValueInfo_Table& earlyReflectionTypeTable(); // "S-Hall" ... "Spring"
const GetFxValueInfo_Table& gateTypeTable(); // "Type-A", "Type-B"
const GetFxValueInfo_Table& noteTable(); // "----", "32-3" ... "1+1"
const GetFxValueInfo_Table& roomSizeTable(); // 0.1 ... 20.0
const GetFxValueInfo_Table& modulationFrequencyTable(); // "0.00Hz" ... "39.70Hz"
const GetFxValueInfo_Table& modulationDelayTable(); // 0.0 ... 50.0
const GetFxValueInfo_Table& initialDelayTable(); // "0.1ms" ... "200.0ms"
const GetFxValueInfo_Table& pitchDelayTable(); // 0.1 ... 400.0
const GetFxValueInfo_Table& highDampFrequencyTable(); // "20" ... "20.0k"
const GetFxValueInfo_Table& onOffTable(); // "OFF", "ON"
const GetFxValueInfo_Table& evenNumberTable(); // "2" ... "16"
const GetFxValueInfo_Table& panTable(); // "L63" ... "Center" ... "R63"
const GetFxValueInfo_Table& balanceTable(); // "E63>R" ... "E=R" ... "E<R63"

} // namespace FXAPI
