#pragma once

#include "settings/ModelLayouts.h"

#include <span>

// What a QZ5P page writes besides the group states: the captions of boxes
// 1583 and 1591, the range labels, the CT-1 edit's limit, the largest CT-1
// current and the caption of the fast counting speed, and the rate rows it
// greys out. 0, nullptr or an empty list leave a control as it is.
struct Qz5pPageLayout {
    int ct1CaptionString;
    int rateCaptionString;
    std::span<const RangeLabel> ranges;
    std::span<const EditLimit> limits;
    int ct1Maximum;
    const char* fastSpeedCaption;
    std::span<const int> greyedRateRows;  // the labels, edits and ranges of the rows
};

// The page 0..3 (common, power measurement and pulse output, analog input,
// pulse input); the common page's for any other.
const Qz5pPageLayout& Qz5pPageLayoutOf(int page);

// The fast counting speed (radio 1687) as every other model has it: a QZ5P
// counts up to 50000 Hz, the others up to 2000 Hz.
inline constexpr const char* kModelFastSpeedCaption = "2000Hz";
inline constexpr int kFastSpeedRadio = 1687;
