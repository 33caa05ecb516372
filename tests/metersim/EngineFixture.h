#pragma once

#include "tools/metersim/ProtocolEngine.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

#include <ctime>

// A handful of meters driven frame by frame at a fixed clock.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr uint64_t kSeed = 7;

    // The meters' calendars run on local time; the expectations are written in UTC.
    static void SetUpTestSuite()
    {
        qputenv("TZ", "UTC");
        tzset();
    }

    static qint64 at(const char* isoUtc)
    {
        return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toMSecsSinceEpoch();
    }

    // text + block check (as the program appends it, written out here on purpose).
    static QByteArray withCheck(const QByteArray& text)
    {
        unsigned char x = 0;
        for (char c : text)
            x ^= static_cast<unsigned char>(c);
        return text + QByteArray::number(x, 16).toUpper().rightJustified(2, '0');
    }

    static QByteArray answerOf(const QByteArray& text) { return withCheck(text) + '\r'; }

    void add(int number, metersim::Model model, const QByteArray& units = {}, int logRecords = metersim::kDefaultLogRecords)
    {
        metersim::StationSpec spec;
        spec.number = number;
        spec.model = model;
        spec.expansionUnits = units;
        spec.logRecords = logRecords;
        stations.try_emplace(number, spec, kSeed, clockMs);
    }

    std::vector<metersim::Reply> send(const QByteArray& frame) { return engine.handleFrame(frame, {}, clockMs, monotonicMs).replies; }

    // The bytes all replies to text (given its block check) carry, joined.
    QByteArray ask(const QByteArray& text)
    {
        QByteArray out;
        for (const metersim::Reply& r : send(withCheck(text)))
            out += r.bytes;
        return out;
    }

    // The data of a normal answer to text: what lies between the echo and the block check.
    QByteArray data(const QByteArray& text)
    {
        const QByteArray a = ask(text);
        EXPECT_GE(a.size(), 9) << a.constData();
        return a.mid(6, a.size() - 9);
    }

    metersim::StationMap stations;
    metersim::ProtocolEngine engine{stations};
    qint64 clockMs = at("2024-11-05T10:20:30Z");
    qint64 monotonicMs = 1000;
};
