// Conversions between a parameter's host value (a float, nominally 0..1) and
// its stored form, and the numbers behind the display texts. Pure functions,
// shared by the effect, the panel and the tests.
//
// Host values outside 0..1 never produce integers outside a field's range:
// selectors and switches are clamped, and NaN selects the first entry (off).
#pragma once

#include <cstdint>

// How far below a selector boundary k / top a host value may lie and still
// select k. Hosts that save parameters as text keep 6 significant digits
// (Step 12 comes back as 0.733333, 3.3e-7 below 11/15; any value of 0.1 or
// more can lose up to 5e-7), and a float holds that text to within 6e-8.
// 1e-5 covers that with room for 5 significant digits, and is 1/6667 of the
// narrowest entry (1/15), so a value clearly inside an entry keeps it.
inline constexpr double kSelectorBoundaryTolerance = 1e-5;

// trunc(value * top) formed in double, clamped to 0..top, except that a value
// within kSelectorBoundaryTolerance below (k + 1) / top selects k + 1. So host
// values from just below k / top up to just below (k + 1) / top select k, and
// a value saved with 6 significant digits selects what it was saved from;
// 0.99 still selects 14 of 15 and 0.999 selects 6 of 7.
// NaN and values below 0 select 0, values above 1 select top.
std::int32_t selectorFromHost(float value, std::int32_t top);

// selector / top formed in double and rounded to the nearest float. The float
// is never below the exact quotient, so selectorFromHost gives selector back.
float hostFromSelector(std::int32_t selector, std::int32_t top);

// trunc(value + 0.5) clamped to 0/1: on from 0.5 upwards; NaN is off.
std::int32_t switchFromHost(float value);

// 1 - value formed in double and rounded to float: the gate-off level from
// the host's mix value, and the mix value back from the level. NaN stays NaN.
float complementOfUnit(float value);

// trunc(stored * 100) formed in double, for the percentage displays. NaN shows
// 0; results beyond what 8 characters can show saturate at -9999999 and
// 99999999, so the text is never silently cut.
std::int32_t displayPercent(float stored);

// The display text of a note value ("1/4" ... "1/32T"), or null outside 0..7.
const char* noteValueText(std::int32_t noteValue);
