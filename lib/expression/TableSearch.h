#pragma once

#include <cstdint>

// Searches in tables of allowed values sorted ascending. The suffix names the element type
// (S16 short, U16 unsigned short, U32 unsigned int, none int); the value is compared in that
// type, so callers clamp it first. A missing table or a count of 0 gives index 0, fraction 0.0
// and value 0; a value at or beyond an end gives that end. Between two entries the nearest is
// the upper one only when the value lies above their midpoint; the fraction interpolates.

extern "C" {

uint32_t findNearestTableIndex(const int32_t* table, uint32_t count, int32_t value);
uint32_t findNearestTableIndexS16(const int16_t* table, uint32_t count, int16_t value);
uint32_t findNearestTableIndexU16(const uint16_t* table, uint32_t count, uint16_t value);
uint32_t findNearestTableIndexU32(const uint32_t* table, uint32_t count, uint32_t value);

double findTableFraction(const int32_t* table, uint32_t count, int32_t value);
double findTableFractionS16(const int16_t* table, uint32_t count, int16_t value);
double findTableFractionU16(const uint16_t* table, uint32_t count, uint16_t value);
double findTableFractionU32(const uint32_t* table, uint32_t count, uint32_t value);

int32_t findNearestTableValue(const int32_t* table, uint32_t count, int32_t value);
int16_t findNearestTableValueS16(const int16_t* table, uint32_t count, int16_t value);
uint16_t findNearestTableValueU16(const uint16_t* table, uint32_t count, uint16_t value);
uint32_t findNearestTableValueU32(const uint32_t* table, uint32_t count, uint32_t value);

// Snaps a value to the multiples of step (1 when 0) within minimum..maximum; a value exactly
// halfway goes up.
int16_t normalizeS16(int16_t minimum, int16_t maximum, int16_t step, int16_t value);

} // extern "C"
