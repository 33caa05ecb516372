#pragma once

#include <QString>

// The graph settings of one station group.
struct GraphGroupSetting {
    QString m_name;              // [GROUP] NAMEg (read only here)
    int m_save = 0;              // [GRAPH GROUP] SGNOg: saved in a batch export
    QString m_sheetName;         // SGNONAMEg: sheet-name pattern
    int m_demandWatch = 0;       // GDEMANDg
    double m_demandLimit = 0;    // GDEMANDVALg, kW
};
