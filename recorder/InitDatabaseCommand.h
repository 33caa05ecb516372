#pragma once

class CLogRecorder;

// The menu command that empties the measurement database ("Initialize
// Database"): asks first, then re-creates it from its template and says how
// it went.
inline constexpr int kInitDatabaseCommand = 32786;

void OnInitDatabase(CLogRecorder& recorder);
