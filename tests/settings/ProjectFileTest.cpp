/*
 * Takes setting texts to project file bytes and back, and puts such bytes on disk. A test fills an
 * ItemTextTable by unit and item code, PF::Format turns it into a header line and key lines, and
 * PF::Parse gives back a PF::Loaded with header and table; the round trip tests then demand the
 * same bytes from a second Format. LineOf picks one key's line out of the result. The disk tests
 * run PF::Write and PF::Read in a temporary folder of their own.
 */
#include "model/SettingItem.h"
#include "settings/ProjectFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

// Project files as bytes and on disk: the header, the keys, the checks of
// the writer, the steps of the reader and the safe save.

namespace {

using SI = SettingItem::Code;
namespace PF = ProjectFile;

QByteArray Crlf(const char* lines)
{
    return QByteArray(lines).replace("\n", "\r\n");
}

PF::Loaded LoadOrFail(const QByteArray& bytes)
{
    PF::Loaded loaded;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. After a
    // refused file the test therefore goes on with whatever Parse left in loaded.
    EXPECT_EQ(PF::Parse(bytes, &loaded), PF::Error::None) << bytes.left(80).toStdString();
    return loaded;
}

// Splits at "\n" alone, so each line keeps its "\r" and a test can see the line end. "a\r\nb\r\n"
// gives "a\r", "b\r" and an empty rest, which is dropped; text without a final newline would lose
// its last line here.
QList<QByteArray> Lines(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();
    return lines;
}

// The comma belongs to the search, so "CT_Type" does not match "CT_Type_0,5". A key without a
// value comes back as "Log,", while a key that has no line gives an empty array; the two stay
// apart in a comparison.
QByteArray LineOf(const QByteArray& file, const QByteArray& key)
{
    for (const QByteArray& line : Lines(file))
        if (line.startsWith(key + ','))
            return line.trimmed();
    return {};
}

// A QZ5P with seven expansion units of mixed kinds: power, analog, pulse
// input and pulse output units, each with values for its own items.
ItemTextTable MixedQZ5P()
{
    ItemTextTable t;
    t.Store(0, SI::Voltage_range, "2");
    t.Store(0, SI::VT_Ratio, "12.50");
    t.Store(0, SI::Current_for_time_measurement, "5.0");
    t.Store(0, SI::Rate_JPY, "24.5");
    t.Store(0, SI::Rate_DOLLAR, "0.125");
    t.Store(0, SI::Rate_EURO, "0.130");
    t.Store(0, SI::Rate_CNY, "1.25");
    t.Store(0, SI::Rate_CHG, "3.50");
    t.Store(0, SI::Rate_CO2, "0.555");
    t.Store(0, SI::Pre_scale, "1.000");
    t.Store(0, SI::Max_counting_speed, "2000");
    t.Store(0, SI::Unit, "3");
    t.Store(0, SI::Preset_value, "123456");
    t.Store(0, SI::Auto_off, "15");
    t.Store(0, SI::Log, "30");
    t.Store(0, SI::Initialize_Unit_Memory, "0");
    t.Store(0, SI::File_Instantaneous_value, "1");
    t.Store(0, SI::File_Difference_value, "0");
    t.Store(0, SI::File_Instantaneous_detailed_value, "1");
    t.Store(0, SI::Simple_measurement, "1");
    t.Store(0, SI::Simple_voltage, "200.0");
    t.Store(0, SI::Simple_PF, "0.95");
    t.Store(0, SI::Demand_Targeted_value, "150.25");
    t.Store(0, SI::Demand_Hysteresis, "10");
    t.Store(0, SI::Demand_Start_time, "15");
    // Power units 0, 1, 4; analog units 2, 5; pulse input 3, 6; pulse output 7.
    for (int unit : {0, 1, 4}) {
        t.Store(unit, SI::CT_Type, unit == 4 ? "600" : "5");
        t.Store(unit, SI::Current_of_CT, QString::number(100 * (unit + 1)));
        t.Store(unit, SI::Cutoff_current, "0.5");
        t.Store(unit, SI::Alarm_value_current, "80.0");
        t.Store(unit, SI::Stand_by_current, "2.5");
        t.Store(unit, SI::Stand_by_time, "120");
    }
    for (int unit : {2, 5}) {
        t.Store(unit, SI::CH0_Input_range, "1");
        t.Store(unit, SI::CH1_Input_range, "3");
        t.Store(unit, SI::CH0_Max_scaling_limit, "999999");
        t.Store(unit, SI::CH1_Max_scaling_limit, "5000");
        t.Store(unit, SI::CH0_Min_scaling_limit, "-999999");
        t.Store(unit, SI::CH1_Min_scaling_limit, "-20");
        t.Store(unit, SI::CH0_Point_position, "100");
        t.Store(unit, SI::CH1_Point_position, "1");
        t.Store(unit, SI::CH0_Number_to_average, "4");
        t.Store(unit, SI::CH1_Number_to_average, "0");
    }
    for (int unit : {3, 6}) {
        t.Store(unit, SI::CH0_Max_counting_speed, "30");
        t.Store(unit, SI::CH1_Max_counting_speed, "50000");
        t.Store(unit, SI::CH0_Pre_scale, "0.001");
        t.Store(unit, SI::CH1_Pre_scale, "100.000");
    }
    t.Store(7, SI::Unit_for_pulse_output, "555");
    t.Store(7, SI::Alarm_value, "9999.99");
    t.Store(7, SI::Pulse_width, "50");
    // The moving averages of the pairs (0,1), (2,3), (4,5); unit 7 alone.
    for (int unit : {0, 1})
        t.Set(unit, SI::Number_to_average, QString::number(0x0302));
    // Both units of a pair hold the same word: the even unit's count is its high byte, the odd
    // unit's its low byte. 0x1000 is thus 16 for unit 2 and 0 for unit 3, and 0x0108 below is 1
    // for unit 4 and 8 for unit 5.
    for (int unit : {2, 3})
        t.Set(unit, SI::Number_to_average, QString::number(0x1000));
    for (int unit : {4, 5})
        t.Set(unit, SI::Number_to_average, QString::number(0x0108));
    t.Set(7, SI::Number_to_average, "2");
    return t;
}

}  // namespace

TEST(ProjectFile, AnEmptyTableGivesTheHeaderAnd217KeysWithEmptyValues)
{
    const QByteArray file = PF::Format(ItemTextTable(), {9940, 12, 0});
    const QList<QByteArray> lines = Lines(file);
    ASSERT_EQ(lines.size(), 218);
    EXPECT_EQ(lines[0], "9940,12,0\r");
    EXPECT_EQ(lines[1], "CT_Type_0,\r");
    EXPECT_EQ(lines[8], "CT_Type_7,\r");
    EXPECT_EQ(lines[17], "Voltage_range,\r");
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.endsWith(",\r") || line == lines[0]) << line.toStdString();
    EXPECT_EQ(lines.last(), "Demand_Start_time,\r");
}

// Format has no error to return: a text that fails its check is written as the bare key with its
// comma. The demand hysteresis differs, there 150 becomes the upper limit 100 instead of an empty
// value.
TEST(ProjectFile, TheWriterChecksChoicesRangesAndTheLoggingPeriod)
{
    ItemTextTable t;
    t.Store(2, SI::CT_Type, "50");
    t.Store(3, SI::CT_Type, "75");                // no CT of 75 A
    t.Store(1, SI::Alarm_value_current, "150.0"); // above 100.0
    t.Store(1, SI::Cutoff_current, "0.5");        // within the QZ5P's 0.1..50.0
    t.Store(0, SI::Log, "30");
    t.Store(0, SI::Demand_Hysteresis, "150");     // the demand values are clamped
    const QByteArray file = PF::Format(t, {9940, 3, 7});
    EXPECT_EQ(LineOf(file, "CT_Type_2"), "CT_Type_2,50");
    EXPECT_EQ(LineOf(file, "CT_Type_3"), "CT_Type_3,");
    EXPECT_EQ(LineOf(file, "Alarm_value_current_1"), "Alarm_value_current_1,");
    EXPECT_EQ(LineOf(file, "Cutoff_current_1"), "Cutoff_current_1,0.5");
    EXPECT_EQ(LineOf(file, "Log"), "Log,30");
    EXPECT_EQ(LineOf(file, "Demand_Hysteresis"), "Demand_Hysteresis,100");
    EXPECT_EQ(LineOf(PF::Format(t, {9913, 3, 0}, false), "Log"), "Log,");  // other models: indexes 0..6
    // The reverse case: 2 lies within the indexes 0 to 6 but is no logging period of a QZ5P.
    t.Store(0, SI::Log, "2");
    EXPECT_EQ(LineOf(PF::Format(t, {9940, 3, 7}), "Log"), "Log,");
}

TEST(ProjectFile, ThePairedMovingAverageIsWrittenAsEachUnitsOwnByte)
{
    ItemTextTable t;
    t.Set(0, SI::Number_to_average, "770");  // 0x0302
    t.Set(1, SI::Number_to_average, "770");
    const QByteArray file = PF::Format(t, {9940, 1, 1});
    EXPECT_EQ(LineOf(file, "Number_to_average_0"), "Number_to_average_0,3");
    EXPECT_EQ(LineOf(file, "Number_to_average_1"), "Number_to_average_1,2");
    // A pair without a word stays empty and does not turn into a count of 0.
    EXPECT_EQ(LineOf(file, "Number_to_average_2"), "Number_to_average_2,");
}

// The first field is not checked, blanks around a number and a leading zero are allowed, empty
// fields are skipped and fields after the third are ignored, so ",9940,,7,,2" is read as 9940, 7,
// 2. Station 99 and count 7 still pass, stations 0 and 100 and count 8 do not, and a missing count
// is 0.
TEST(ProjectFile, HeadersAreAcceptedOrRefusedByTheirFields)
{
    struct Case {
        const char* header;
        bool accepted;
        int station;
        int count;
    };
    const Case cases[] = {
        {"9940,5", true, 5, 0},         {" 9940 , 05 , 3 ", true, 5, 3}, {",9940,,7,,2", true, 7, 2},
        {"x,99,7,junk", true, 99, 7},   {"9940,0,0", false, 0, 0},      {"9940,100,0", false, 0, 0},
        {"9940,5,8", false, 0, 0},      {"9940,5,a", false, 0, 0},      {",,", false, 0, 0},
        {"9940,5.0,1", false, 0, 0},    {"", false, 0, 0},              {"9940", false, 0, 0},
    };
    for (const Case& c : cases) {
        PF::Loaded loaded;
        // The second line would itself read as a header for station 5, so the refusal of the empty
        // header shows that the reader does not move on to the next line after a blank one.
        const PF::Error error = PF::Parse(QByteArray(c.header) + "\r\nCT_Type_0,5\r\n", &loaded);
        EXPECT_EQ(error == PF::Error::None, c.accepted) << c.header;
        if (c.accepted) {
            EXPECT_EQ(loaded.header.station, c.station) << c.header;
            EXPECT_EQ(loaded.header.expansionCount, c.count) << c.header;
        }
    }
}

TEST(ProjectFile, TheReaderSkipsCommentsAndTakesKeysUnitsAndValuesAsTheFileGivesThem)
{
    // A ";" in the first column makes a comment, before the header as well as between items. A
    // line the reader cannot use costs no other item: the key without a comma, the unit 9 and the
    // empty line do not keep the later lines from being read.
    const PF::Loaded loaded = LoadOrFail(Crlf(";made by hand\n"
                                              ";another comment\n"
                                              "9940,5,7\n"
                                              "; between items\n"
                                              "CT_Type_2,50\n"
                                              " ;CT_Type_3,100\n"
                                              "  Log_5 , 10 \n"
                                              "Current_of_CT_1,5a\n"
                                              "ct_type_4,100\n"
                                              "CT_Type_9,100\n"
                                              "VT_Ratio,5\n"
                                              "Auto_off,12,ignored\n"
                                              "Preset_value\n"
                                              "\n"
                                              "Stand_by_time_6,\n"
                                              "CT_Type_5,5\n"
                                              "CT_Type_5,400\n"
                                              "CT_Type,600\n"));
    const ItemTextTable& t = loaded.table;
    EXPECT_EQ(t.At(2, SI::CT_Type), "50");
    EXPECT_EQ(t.At(3, SI::CT_Type), "");             // a blank before ";" is no comment, and no key
    for (int unit = 0; unit < 8; ++unit) {
        EXPECT_EQ(t.At(unit, SI::Log), "10");         // a station item reaches every unit
        EXPECT_EQ(t.At(unit, SI::VT_Ratio), "5.00");  // through the VT range
        EXPECT_EQ(t.At(unit, SI::Auto_off), "12");
    }
    EXPECT_EQ(t.At(1, SI::Current_of_CT), "");        // 5a is no number
    EXPECT_EQ(t.At(4, SI::CT_Type), "");              // keys are compared exactly
    EXPECT_EQ(t.At(5, SI::CT_Type), "400");           // the later line wins
    EXPECT_EQ(t.At(0, SI::CT_Type), "600");           // a bare per-unit key is the main unit's
}

TEST(ProjectFile, OnlyPlainDecimalValuesAreNumbers)
{
    // The C library's own conversion would take "inf", "nan", "0x10" and "1e3", and would read
    // "5a" as 5 up to the letter, so the reader has to be stricter than that.
    const char* const notNumbers[] = {"inf", "nan", "0x10", "1e3", "1E3", "-", ".", "5a", "+-1", "1 2"};
    for (const char* value : notNumbers) {
        const PF::Loaded loaded = LoadOrFail(QByteArray("9940,1\r\nAuto_off,") + value + "\r\n");
        EXPECT_EQ(loaded.table.At(0, SI::Auto_off), "") << value;
    }
    const PF::Loaded loaded = LoadOrFail("9940,1\r\nAuto_off,+7.\r\nPre_scale,.5\r\n");
    EXPECT_EQ(loaded.table.At(0, SI::Auto_off), "7");
    EXPECT_EQ(loaded.table.At(0, SI::Pre_scale), "0.500");
}

TEST(ProjectFile, TheReaderClampsOutOfRangeValuesAndKeepsChoicesAsRead)
{
    // The reader is milder than the writer: a number outside its range moves to the nearer limit,
    // so 123 becomes 99.99 and -5000000 becomes -999999. A choice has no such limit, so the 75
    // stays as text.
    const PF::Loaded loaded = LoadOrFail(Crlf("9940,1,0\n"
                                              "VT_Ratio,123\n"
                                              "CH0_Pre_scale_2,150\n"
                                              "CH1_Max_scaling_limit_2,-5000000\n"
                                              "Demand_Start_time,45\n"
                                              "CT_Type_0,75\n"));
    const ItemTextTable& t = loaded.table;
    EXPECT_EQ(t.At(0, SI::VT_Ratio), "99.99");
    EXPECT_EQ(t.At(2, SI::CH0_Pre_scale), "100.000");
    EXPECT_EQ(t.At(2, SI::CH1_Max_scaling_limit), "-999999");
    EXPECT_EQ(t.At(0, SI::Demand_Start_time), "30");
    EXPECT_EQ(t.At(0, SI::CT_Type), "75");  // kept, and written empty by the next save
    EXPECT_EQ(LineOf(PF::Format(t, {9940, 1, 0}), "CT_Type_0"), "CT_Type_0,");
}

TEST(ProjectFile, LineEndsByteOrderMarkAndBinaryContent)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // The last line has no line end at all, and its item must still arrive.
        const QByteArray bytes = QByteArray("9940,4,0") + end + "Auto_off,9" + end + "Unit,2";
        const PF::Loaded loaded = LoadOrFail(bytes);
        EXPECT_EQ(loaded.header.station, 4);
        EXPECT_EQ(loaded.table.At(0, SI::Auto_off), "9");
        EXPECT_EQ(loaded.table.At(0, SI::Unit), "2");
    }
    // The literal is broken after the mark because a hex escape runs on through hex digits and
    // would swallow the 9940.
    EXPECT_EQ(LoadOrFail("\xEF\xBB\xBF" "9940,8,0\r\n").header.station, 8);
    PF::Loaded loaded;
    // The length is given because the constructor would otherwise stop at the zero byte: 10 bytes
    // of header line and 3 of binary make 13. The header alone would pass, so the bytes after it
    // turn the file away.
    EXPECT_EQ(PF::Parse(QByteArray("9940,8,0\r\n\0\x01\x02", 13), &loaded), PF::Error::NotProject);
    EXPECT_EQ(PF::Parse(QByteArray(), &loaded), PF::Error::NotProject);
    EXPECT_EQ(PF::Parse(QByteArray("\x89PNG\r\n\x1a\n"), &loaded), PF::Error::NotProject);
}

TEST(ProjectFile, SaveLoadSaveOfAMixedQZ5PIsByteIdentical)
{
    const QByteArray first = PF::Format(MixedQZ5P(), {9940, 21, 7});
    const PF::Loaded loaded = LoadOrFail(first);
    EXPECT_EQ(PF::Format(loaded.table, loaded.header), first);
    EXPECT_EQ(LineOf(first, "Number_to_average_4"), "Number_to_average_4,1");
    EXPECT_EQ(LineOf(first, "Number_to_average_5"), "Number_to_average_5,8");
    EXPECT_EQ(LineOf(first, "Number_to_average_6"), "Number_to_average_6,");
    EXPECT_EQ(LineOf(first, "Number_to_average_7"), "Number_to_average_7,2");
}

// Every key with a value at the top of its range, in the middle and at the
// bottom: save, load and save again give the same bytes.
TEST(ProjectFile, EveryKeyRoundTripsByteForByte)
{
    // A probe need not suit the key. One that the writer refuses gives an empty value, and then
    // the empty value has to survive the round trip.
    const char* const probes[] = {"1", "5", "0", "2", "30", "100", "0.5", "50.0", "9999.99", "0.001", "-999999", "60"};
    for (const SettingItem::Info& item : SettingItem::kItems) {
        if (!item.projectKey)
            continue;
        for (const char* probe : probes) {
            ItemTextTable t;
            for (int unit = 0; unit < 8; ++unit)
                t.Store(unit, item.code, probe);
            const QByteArray first = PF::Format(t, {9940, 1, 7});
            const PF::Loaded loaded = LoadOrFail(first);
            EXPECT_EQ(PF::Format(loaded.table, loaded.header), first) << item.key << " = " << probe;
        }
    }
}

class ProjectFileOnDisk : public ::testing::Test
{
protected:
    QString Path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Replaces what the file held, as WriteOnly truncates. The bytes are written out when Put
    // returns, because the QFile closes at the end of its scope. A failed ASSERT ends Put but not
    // the test that called it.
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_folder;
};

TEST_F(ProjectFileOnDisk, AWriteReplacesTheFileAndAFailedOneLeavesTheOldFileAsItWas)
{
    const QString path = Path("station.odv");
    Put(path, "old contents\r\n");
    const QByteArray bytes = PF::Format(MixedQZ5P(), {9940, 21, 7});
    ASSERT_EQ(PF::Write(path, bytes), PF::Error::None);
    EXPECT_EQ(Contents(path), bytes);

    Put(path, "old contents\r\n");
    // Takes away the right to change the folder but not the file, which could still be overwritten
    // in place. That the write must fail shows that the new contents go through the folder, as a
    // new file that replaces the old one.
    QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool folderLocked = !QFile(Path("probe")).open(QIODevice::WriteOnly);  // root ignores the mode
    if (folderLocked) {
        EXPECT_EQ(PF::Write(path, bytes), PF::Error::WriteFailed);
    }
    // Put back before the fixture goes, or the folder could not be emptied and removed.
    QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(PF::Write(Path("no/such/folder/x.odv"), bytes), PF::Error::WriteFailed);
    if (folderLocked) {
        EXPECT_EQ(Contents(path), "old contents\r\n");
    }
}

TEST_F(ProjectFileOnDisk, ReadingLeavesTheFileUntouchedAndRefusesMissingAndHugeFiles)
{
    PF::Loaded loaded;
    EXPECT_EQ(PF::Read(Path("missing.odv"), &loaded), PF::Error::Missing);
    EXPECT_FALSE(QFile::exists(Path("missing.odv")));

    const QString huge = Path("huge.odv");
    // A good header followed by one long comment, so nothing but the size speaks against the file:
    // the 10 bytes of the first line put it above kMaxBytes.
    Put(huge, "9940,1,0\r\n" + QByteArray(PF::kMaxBytes, ';'));
    EXPECT_EQ(PF::Read(huge, &loaded), PF::Error::TooLarge);

    const QString path = Path("readonly.odv");
    const QByteArray bytes = "9940,6,0\r\nCT_Type_0,5\r\n";
    Put(path, bytes);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    ASSERT_EQ(PF::Read(path, &loaded), PF::Error::None);
    EXPECT_EQ(loaded.header.station, 6);
    EXPECT_EQ(Contents(path), bytes);
}
