// Hosts that save parameters as text keep 6 significant digits: Step 12
// comes back as 0.733333, 3.3e-7 below 11/15, and would truncate to 11
// steps. So a selector's host value that lies just below an entry's boundary
// selects that entry.
#pragma once

#include <cstdint>

// How far below a selector boundary k / top a host value may lie and still
// select k. Any value of 0.1 or more can lose up to 5e-7 in 6 significant
// digits, and a float holds that text to within 6e-8. 1e-5 covers that with
// room for 5 significant digits, and is 1/6667 of the narrowest entry
// (1/15), so a value clearly inside an entry keeps it.
inline constexpr double kSelectorBoundaryTolerance = 1e-5;

// The selector entry of a host value as the tolerance reads it: the exact
// truncation, except that a value within kSelectorBoundaryTolerance below
// (k + 1) / top selects k + 1. 0.99 still selects 14 of 15 and 0.999 selects
// 6 of 7. NaN and values below 0 select 0, values above 1 select top.
std::int32_t selectorFromSavedText(float value, std::int32_t top);

// The host value that parameter index is stored from: for a selector, the
// exact host value of the entry the tolerance reads; any other value as it
// came.
float withSavedTextTolerance(int index, float value);
