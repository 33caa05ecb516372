#include "graphs/data/CCounterWalk.h"

#include <utility>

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
    std::optional<double> beforeDrop = std::exchange(m_beforeDrop, std::nullopt);
    if (beforeDrop && m_rule.IsNotBelow(reading, *beforeDrop)) {
        from = *beforeDrop;
        beforeDrop.reset();
    }

    const CCounterRule::Judgement judgement = m_rule.Judge(from, reading);
    switch (judgement.step) {
    case CCounterRule::Step::Rise:
    case CCounterRule::Step::Wrap:
        m_from = reading;
        return judgement.increase;
    case CCounterRule::Step::StandStill:
        // The earlier reading stays the one to count from, so that rounding
        // neither adds use nor loses it. The low reading read once more may
        // still be a false one.
        m_from = from;
        m_beforeDrop = beforeDrop;
        return 0.0;
    case CCounterRule::Step::Reset:
        if (reading < from)
            m_beforeDrop = from;
        m_from = reading;
        return std::nullopt;
    }
    return std::nullopt;
}
