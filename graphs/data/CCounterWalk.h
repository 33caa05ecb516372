#pragma once

#include "graphs/data/CCounterRule.h"

#include <optional>

// Walks a counter's readings in time order and tells the use of each step
// by the rule of CCounterRule. After a drop that was no wrap, counting goes
// on from the new reading, unless the next reading is back at the level
// before the drop: then the low reading was false (a meter that answered 0
// once, perhaps read twice), and counting goes on from the reading before
// it.
class CCounterWalk
{
public:
    explicit CCounterWalk(const CCounterRule& rule);

    // Takes the next reading and gives the use since the reading before it;
    // none for the first reading, and for a step that measures nothing (a
    // reset, a preset, the step down to a false reading).
    std::optional<double> Next(double reading);

private:
    CCounterRule m_rule;
    std::optional<double> m_from;        // where counting goes on from
    std::optional<double> m_beforeDrop;  // the reading before a drop that was no wrap
};
