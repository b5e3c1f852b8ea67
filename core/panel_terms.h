// A parameter in the terms the panel shows it in: percentages, toggles, the
// step count 1..16 and the note entry 0..7. Formats whose ports carry typed
// values (and settings written for people) use these terms; the host value
// (0..1) stays what the parameter model stores from.
#pragma once

struct PanelTermsRange {
    double minimum;
    double maximum;
};

// The host value of value in the parameter's panel terms. A percentage
// becomes float(value / 100), unclamped, as a host value beyond 0..1 is
// stored too; a toggle is on above 0; the step count and the note entry
// round to the nearest entry and clamp to their range. NaN gives the
// default's host value. 0 for an index that is no parameter.
float hostValueFromPanelTerms(int index, double value);

// The panel terms of a host value: the percentage host value × 100, the
// toggle, step count or note entry the parameter model stores from it.
double panelTermsFromHostValue(int index, float hostValue);

// The default setting's value, and the range a control spans, in panel terms.
double defaultInPanelTerms(int index);
PanelTermsRange panelTermsRange(int index);
