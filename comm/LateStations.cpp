#include "comm/LateStations.h"

#include "comm/FailedLinks.h"
#include "model/COrdovaApp.h"
#include "model/GroupLinks.h"
#include "platform/CResources.h"

#include <algorithm>

namespace {

constexpr int kLateStationString = 22413;
constexpr long kMsPerSecond = 1000;
constexpr long kMarginMs = 500;
constexpr int kLongestTimeoutSec = 99;

}  // namespace

int SufficientTimeoutSec(long answerMs)
{
    const long seconds = (std::max(0L, answerMs) + kMarginMs + kMsPerSecond - 1) / kMsPerSecond;
    return static_cast<int>(std::clamp(seconds, 1L, static_cast<long>(kLongestTimeoutSec)));
}

std::vector<LateStation> FindLateStations(const COrdovaApp& app)
{
    const auto lock = app.LockModel();
    std::vector<LateStation> late;
    if (!AreLinksNeeded(app))
        return late;
    const long timeoutMs = static_cast<long>(app.m_timeoutSec) * kMsPerSecond;
    for (int station = StationTable::kFirstStation; station <= StationTable::kLastStation; ++station) {
        const long answerMs = app.m_lateAnswerMs[static_cast<std::size_t>(station)];
        // A time-out raised to the answer time or beyond it waits for the
        // answers: the station is no longer late, whatever the engine still
        // remembers of it. Behind a link that failed, the link's failure is
        // what counts.
        if (answerMs > timeoutMs && !IsStationLinkFailed(app, station))
            late.push_back({station, answerMs, SufficientTimeoutSec(answerMs)});
    }
    return late;
}

QStringList LateStationLines(const COrdovaApp& app)
{
    const auto lock = app.LockModel();
    const int timeoutSec = app.m_timeoutSec;
    QStringList lines;
    for (const LateStation& late : FindLateStations(app))
        lines << LoadResString(kLateStationString)
                     .arg(QStringLiteral("%1").arg(late.station, 2, 10, QLatin1Char('0')),
                          QString::number(static_cast<double>(late.answerMs) / kMsPerSecond, 'f', 1),
                          QString::number(timeoutSec), QString::number(late.sufficientTimeoutSec));
    return lines;
}
