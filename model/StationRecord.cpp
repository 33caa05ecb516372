/*
 * Resets a station record's run-time fields and computes the local-time start of 2000 that its
 * demand-log times begin with.
 */
#include "model/StationRecord.h"

#include <ctime>

std::int64_t DemandLogEpoch()
{
    std::tm local{};
    // tm_year counts from 1900, so this is 100.
    local.tm_year = 2000 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 1;
    local.tm_isdst = -1;  // let the zone decide
    return static_cast<std::int64_t>(std::mktime(&local));
}

void StationRecord::ResetRunState()
{
    pollState = 0;
    connState = 0;
    highestUnit = kHighestUnitUnknown;
    systRead.fill(false);
    answeredKinds = 0;
    pendingPolls.fill(0);
    lastRecordSystemTime = SystemTime{};
    dailyLogTime = DemandLogEpoch();
    monthlyMaxTime = dailyLogTime;
}
