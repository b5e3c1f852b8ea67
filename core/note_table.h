// The note values that the Note parameter selects: the text the host and the
// panel show for each, and its step length in beats (quarter notes). Both are
// indexed by the stored note value 0..7.
#pragma once

inline constexpr int kNumNoteValues = 8;

inline constexpr const char* kNoteValueText[kNumNoteValues] = {
    "1/4", "1/8", "1/16", "1/32", "1/4T", "1/8T", "1/16T", "1/32T",
};

// The triplet lengths are six-digit decimals, not exact thirds: the step grid
// of songs saved with these lengths lines up only with these very numbers.
inline constexpr double kNoteStepLength[kNumNoteValues] = {
    1.0,      // 1/4
    0.5,      // 1/8
    0.25,     // 1/16
    0.125,    // 1/32
    0.666666, // 1/4T
    0.333333, // 1/8T
    0.166666, // 1/16T
    0.083333, // 1/32T
};
