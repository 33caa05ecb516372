/*
 * Turns successive counter readings into increases by judging each against the last one kept; the
 * result is empty when no increase can be told, as for the first reading or a reset.
 */
#include "graphs/CCounterWalk.h"

CCounterWalk::CCounterWalk(const CCounterRule& rule)
    : m_rule(rule)
{
}

std::optional<double> CCounterWalk::Next(double reading)
{
    if (!m_from) {
        m_from = reading;
        return std::nullopt;
    }
    double from = *m_from;
    // If 100, 5, 101 was judged a reset at 5, 101 is counted from 100, so the climb back adds no
    // false use.
    if (m_beforeDrop && m_rule.IsNotBelow(reading, *m_beforeDrop))
        from = *m_beforeDrop;
    // The level before a drop serves only the very next reading.
    m_beforeDrop.reset();

    const CCounterRule::Judgement judgement = m_rule.Judge(from, reading);
    switch (judgement.step) {
    case CCounterRule::Step::Rise:
    case CCounterRule::Step::Wrap:
        m_from = reading;
        return judgement.increase;
    case CCounterRule::Step::StandStill:
        // The higher reading stays the one to count from: rounding never
        // adds use.
        m_from = from;
        return 0.0;
    case CCounterRule::Step::Reset:
        if (reading < from)
            m_beforeDrop = from;
        m_from = reading;
        return std::nullopt;
    }
    return std::nullopt;
}
