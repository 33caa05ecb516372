/*
 * Numbers the meter faces, the screens each face can show and the keys it reports, and holds two
 * tests on screen numbers. The enumerations are unscoped with int beneath, so their values pass
 * directly as the int properties and signal arguments of VeltraMeter. A screen number means
 * something only together with its face: kWh is 7 on QZ6C, 4 on QZ6D and 1 in the other mode
 * enumerations.
 */
#pragma once

// The enumerations of the front-panel control. Hosts use them as plain
// integers; the values are part of the control's dispatch contract and of the
// saved states in dialog templates, so they never change.

enum enVeltraType : int {
    // VeltraMeter uses the face number as an index into its pictures, so the numbers run from 0
    // without a gap.
    QZ6C = 0,
    QZ6D = 1,
    QZ9H = 2,
    QZ2E = 3,
    QZ3T = 4,
    // This face has no screen enumeration of its own: VeltraMeter keeps its mode in the same field
    // as QZ2E and formats both with the same function.
    QZ2E_S = 5,
    QZ5P = 6,
};

// One more than the highest face number. VeltraMeter accepts a type only below this count and
// loads that many pictures, so a further face has to raise it.
constexpr int kFaceCount = 7;

enum QZ6C_Mode : int {
    QZ6C_NONE = 0, QZ6C_JPY = 1, QZ6C_DOLLAR = 2, QZ6C_EURO = 3, QZ6C_CNY = 4, QZ6C_CHG = 5,
    QZ6C_CO2 = 6, QZ6C_KWH = 7, QZ6C_9WH = 8, QZ6C_MWH = 9, QZ6C_KW = 10, QZ6C_L1A = 11,
    QZ6C_L2A = 12, QZ6C_L1V = 13, QZ6C_L2V = 14, QZ6C_CT = 15, QZ6C_CT5 = 16, QZ6C_PLS = 17,
    QZ6C_ALARM = 18, QZ6C_PT = 19, QZ6C_TIME = 20, QZ6C_CUTA = 21, QZ6C_ONH = 22, QZ6C_OFFH = 23,
    QZ6C_PLSCNT = 24, QZ6C_PSET = 25, QZ6C_PSCL = 26, QZ6C_Hz = 27, QZ6C_OFF = 28, QZ6C_UNIT = 29,
    QZ6C_SJPY = 30, QZ6C_SDOLLAR = 31, QZ6C_SEURO = 32, QZ6C_SCNY = 33, QZ6C_SCHG = 34,
    QZ6C_SCO2 = 35,
};

enum QZ6D_Mode : int {
    QZ6D_NONE = 0, QZ6D_JPY = 1, QZ6D_DOLLAR = 2, QZ6D_EURO = 3, QZ6D_KWH = 4, QZ6D_A = 5,
    QZ6D_V = 6, QZ6D_CT = 7, QZ6D_PLS = 8, QZ6D_FMT = 9, QZ6D_SPD = 10, QZ6D_NO = 11,
    QZ6D_RATE = 12,
};

enum QZ9H_Mode : int {
    // The start mode in VeltraMeter.cpp is a bare 1 for QZ9H, QZ2E, QZ3T and QZ5P alike, so the
    // kWh screen has to be 1 in all four enumerations.
    QZ9H_NONE = 0, QZ9H_KWH = 1, QZ9H_KW = 2, QZ9H_L1A = 3, QZ9H_L2A = 4, QZ9H_L1V = 5,
    QZ9H_L2V = 6, QZ9H_RATE = 7, QZ9H_S_SYST = 8, QZ9H_S_CTT = 9, QZ9H_S_CT1 = 10,
    QZ9H_S_VT = 11, QZ9H_S_CUTA = 12, QZ9H_S_PLP = 13, QZ9H_S_ALP = 14, QZ9H_S_RATE = 15,
    QZ9H_S_OFF = 16,
};

enum QZ2E_Mode : int {
    QZ2E_NONE = 0, QZ2E_KWH = 1, QZ2E_KVARH = 2, QZ2E_KVAH = 3, QZ2E_KW = 4, QZ2E_KVAR = 5,
    QZ2E_KVA = 6, QZ2E_L1A = 7, QZ2E_L2A = 8, QZ2E_L3A = 9, QZ2E_L1V = 10, QZ2E_L2V = 11,
    QZ2E_L3V = 12, QZ2E_CHARGE = 13, QZ2E_COS = 14, QZ2E_Hz = 15, QZ2E_TIME_ON = 16,
    QZ2E_TIME_OFF = 17, QZ2E_COUNT = 18, QZ2E_LOG = 19, QZ2E_DEMAND = 20, QZ2E_S_CTT = 21,
    QZ2E_S_CT1 = 22, QZ2E_S_VT = 23, QZ2E_S_HMA = 24, QZ2E_S_CUTA = 25, QZ2E_S_PLP = 26,
    QZ2E_S_ALP = 27, QZ2E_S_CNT = 28, QZ2E_S_RATE = 29, QZ2E_S_Hz = 30, QZ2E_S_PSCL = 31,
    QZ2E_S_OFF = 32, QZ2E_S_CAL_Year = 33, QZ2E_S_CAL_Mon = 34, QZ2E_S_CAL_Day = 35,
    QZ2E_S_CAL_Hour = 36, QZ2E_S_CAL_Min = 37, QZ2E_S_LOG = 38, QZ2E_S_SFMT = 39,
    QZ2E_S_VOLT = 40, QZ2E_S_DEM1 = 41, QZ2E_S_DEM2 = 42, QZ2E_S_DEM3 = 43,
    // The numbers jump from 43 to 1000 here, which keeps these demand screens clear of the
    // ordinary ones; QZ3T gives the same names the same numbers.
    QZ2E_DEMAND_PV = 1000, QZ2E_DEMAND_EV = 1001, QZ2E_DEMAND_SV = 1002,
    QZ2E_DEMAND_SETR = 1003, QZ2E_DEMAND_LOG = 1004, QZ2E_DEMAND_MON = 1005,
    QZ2E_DEMAND_LOGKW = 1006, QZ2E_DEMAND_MONKW = 1007, QZ2E_DEMAND_MONTM = 1008,
    QZ2E_DEMAND_MAX = 1099,
};

enum QZ3T_Mode : int {
    QZ3T_NONE = 0, QZ3T_KWH = 1, QZ3T_9WH = 2, QZ3T_MWH = 3, QZ3T_KW = 4, QZ3T_RA = 5,
    QZ3T_SA = 6, QZ3T_TA = 7, QZ3T_RV = 8, QZ3T_SV = 9, QZ3T_TV = 10, QZ3T_RSV = 11,
    QZ3T_RTV = 12, QZ3T_TSV = 13, QZ3T_CHG = 14, QZ3T_CO2 = 15, QZ3T_PF = 16, QZ3T_Hz = 17,
    QZ3T_ONH = 18, QZ3T_OFFH = 19, QZ3T_COUNT = 20, QZ3T_S_SYST = 21, QZ3T_S_CTT = 22,
    QZ3T_S_CT1 = 23, QZ3T_S_VOLT = 24, QZ3T_S_VT = 25, QZ3T_S_HMA = 26, QZ3T_S_CUTA = 27,
    QZ3T_S_PLP = 28, QZ3T_S_ALP = 29, QZ3T_S_ALC = 30, QZ3T_S_CNT = 31, QZ3T_S_ALS = 32,
    QZ3T_S_RATE = 33, QZ3T_S_CO2 = 34, QZ3T_S_Hz = 35, QZ3T_S_PSCL = 36, QZ3T_S_OFF = 37,
    QZ3T_S_CAL_Year = 38, QZ3T_S_CAL_Mon = 39, QZ3T_S_CAL_Day = 40, QZ3T_S_CAL_Hour = 41,
    QZ3T_S_CAL_Min = 42, QZ3T_S_SFMT = 43, QZ3T_S_FILE = 44, QZ3T_S_LOG = 45,
    // QZ3T_DEMAND is 999, one below kDemandFirst, so IsDemandMode does not count it, just as it
    // leaves out QZ2E_DEMAND at 20.
    QZ3T_S_DEM1 = 46, QZ3T_S_DEM2 = 47, QZ3T_S_DEM3 = 48, QZ3T_DEMAND = 999,
    QZ3T_DEMAND_PV = 1000, QZ3T_DEMAND_EV = 1001, QZ3T_DEMAND_SV = 1002,
    QZ3T_DEMAND_SETR = 1003, QZ3T_DEMAND_LOG = 1004, QZ3T_DEMAND_MON = 1005,
    QZ3T_DEMAND_LOGKW = 1006, QZ3T_DEMAND_MONKW = 1007, QZ3T_DEMAND_MONTM = 1008,
    QZ3T_DEMAND_MAX = 1099,
};

enum QZ5P_Mode : int {
    // The three kWh screens are 1, 4 and 7, because the _1 and _2 energy screens follow as blocks
    // of three; further down, as in QZ5P_CHG 35 to 37, the variants are neighbours. No fixed step
    // leads from a screen to its variants.
    QZ5P_NONE = 0, QZ5P_KWH = 1, QZ5P_9WH = 2, QZ5P_MWH = 3, QZ5P_KWH_1 = 4, QZ5P_9WH_1 = 5,
    QZ5P_MWH_1 = 6, QZ5P_KWH_2 = 7, QZ5P_9WH_2 = 8, QZ5P_MWH_2 = 9, QZ5P_KW = 10,
    QZ5P_KVAR = 11, QZ5P_KVA = 12, QZ5P_KW_1 = 13, QZ5P_KVAR_1 = 14, QZ5P_KVA_1 = 15,
    QZ5P_KW_2 = 16, QZ5P_KVAR_2 = 17, QZ5P_KVA_2 = 18, QZ5P_RA_1 = 19, QZ5P_RA_2 = 20,
    QZ5P_RA_1P3W = 21, QZ5P_NA_1P3W = 22, QZ5P_TA_1P3W = 23, QZ5P_RA_3P3W = 24,
    QZ5P_SA_3P3W = 25, QZ5P_TA_3P3W = 26, QZ5P_RV_1 = 27, QZ5P_RV_2 = 28, QZ5P_RV_1P3W = 29,
    QZ5P_RTV_1P3W = 30, QZ5P_TV_1P3W = 31, QZ5P_RSV_3P3W = 32, QZ5P_RTV_3P3W = 33,
    QZ5P_TSV_3P3W = 34, QZ5P_CHG = 35, QZ5P_CHG_1 = 36, QZ5P_CHG_2 = 37, QZ5P_CO2 = 38,
    QZ5P_CO2_1 = 39, QZ5P_CO2_2 = 40, QZ5P_PF = 41, QZ5P_PF_1 = 42, QZ5P_PF_2 = 43,
    QZ5P_Hz = 44, QZ5P_COUNT = 45, QZ5P_ANLG0 = 46, QZ5P_ANLG1 = 47, QZ5P_CNT0 = 48,
    QZ5P_CNT1 = 49, QZ5P_S_SYST = 50, QZ5P_S_CTT = 51, QZ5P_S_CT1 = 52, QZ5P_S_VT = 53,
    QZ5P_S_AVG = 54, QZ5P_S_SIMP = 55, QZ5P_S_SVLT = 56, QZ5P_S_SPF = 57, QZ5P_S_HMA = 58,
    QZ5P_S_CUTA = 59, QZ5P_S_PLP = 60, QZ5P_S_ALP = 61, QZ5P_S_ALC = 62, QZ5P_S_ALS1 = 63,
    QZ5P_S_ALS2 = 64, QZ5P_S_CNT = 65, QZ5P_S_RATE = 66, QZ5P_S_CO2 = 67, QZ5P_S_Hz = 68,
    QZ5P_S_PSCL = 69, QZ5P_S_OFF = 70, QZ5P_S_IN0 = 71, QZ5P_S_IN1 = 72, QZ5P_S_SCMX0 = 73,
    QZ5P_S_SCMX1 = 74, QZ5P_S_SCMN0 = 75, QZ5P_S_SCMN1 = 76, QZ5P_S_AVG0 = 77,
    QZ5P_S_AVG1 = 78, QZ5P_S_PNT0 = 79, QZ5P_S_PNT1 = 80, QZ5P_S_HZ0 = 81, QZ5P_S_HZ1 = 82,
    QZ5P_S_PSCL0 = 83, QZ5P_S_PSCL1 = 84, QZ5P_S_CAL_Year = 85, QZ5P_S_CAL_Mon = 86,
    QZ5P_S_CAL_Day = 87, QZ5P_S_CAL_Hour = 88, QZ5P_S_CAL_Min = 89, QZ5P_S_SFMT = 90,
    QZ5P_S_FILE = 91, QZ5P_S_LOG = 92, QZ5P_S_PLW = 93, QZ5P_PLIN = 94, QZ5P_PLIN0 = 95,
    QZ5P_PLIN1 = 96,
};

// Key indexes as the events carry them. The faces share member names, so each
// key enumeration keeps its own scope.
namespace VELTRAButtonType {
enum : int { VELTRAKWh = 0, VELTRAA = 1, VELTRAV = 2, VELTRACHARGE = 3, VELTRATime = 4, VELTRACount = 5 };
}
namespace ButtonType9H {
enum : int { btnMODE = 0, btnITEM = 1, btnSET = 2, btnSHIFT = 3 };
}
namespace ButtonType2E {
// The same name can have another index on another face: btnSET is 2 on 9H, 4 here and 1 on 3T and
// 5P. A key index therefore has to be read with the enumeration of the face that sent it.
enum : int { btnMODE = 0, btnOPTION = 1, btnSHIFT = 2, btnITEM = 3, btnSET = 4, btnSTARTSTOP = 5, btnLEFT = 6, btnRIGHT = 7 };
}
namespace ButtonType3T {
enum : int { btnMODE = 0, btnSET = 1, btnSHIFT = 2, btnITEM = 3, btnSHIFT2 = 4 };
}
namespace ButtonType5P {
enum : int { btnMODE = 0, btnSET = 1, btnITEM = 2 };
}

// Demand screens of the QZ2E and QZ3T models share one numbering range.
constexpr int kDemandFirst = 1000;
constexpr int kDemandLast = 1099;
// True for the whole range 1000 to 1099, also for numbers without an enumerator such as 1050. The
// mode enumerations of the other models end below 100, so their screens never match.
constexpr bool IsDemandMode(int mode) { return mode >= kDemandFirst && mode <= kDemandLast; }

// The kWh screens of the QZ5P model: the main unit and its two circuits.
constexpr bool IsQZ5PKwhMode(int mode) { return mode == QZ5P_KWH || mode == QZ5P_KWH_1 || mode == QZ5P_KWH_2; }
