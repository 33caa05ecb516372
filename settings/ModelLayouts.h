#pragma once

#include <span>

// What the layout of one model (other than the QZ5P) writes besides the
// group states: the single options it greys out or hides, the captions of
// boxes 1583 and 1591, the range labels, the edit length limits and the
// largest CT-1 current. A label or limit that a model leaves out keeps what
// the previous layout wrote.

struct RangeLabel {
    int label;
    const char* prefix;
    const char* suffix;  // the text is prefix, range mark (string 1423), suffix
};

struct EditLimit {
    int edit;
    int characters;
};

struct ModelLayout {
    std::span<const int> disabledOptions;
    std::span<const int> hiddenOptions;
    int ct1CaptionString;
    int rateCaptionString;
    std::span<const RangeLabel> ranges;
    std::span<const EditLimit> limits;
    int ct1Maximum;
};

inline constexpr int kRangeMarkString = 1423;

// The faster counting speed of the general counter input. Every model but
// the QZ5P counts up to 2000 Hz; the QZ5P pages write their own caption.
inline constexpr int kHighSpeedRadio = 1687;
inline constexpr const char* kHighSpeedCaption = "2000Hz";

// The layout of a StationType 0..5; the QZ6C's for any other.
const ModelLayout& ModelLayoutOf(int stationType);

// The text limits that the form sets once when it opens.
std::span<const EditLimit> InitialEditLimits();
