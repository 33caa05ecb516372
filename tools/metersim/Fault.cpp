/*
 * Turns fault descriptions into Fault values and decides, request by request, which fault of a
 * station strikes. Fault::parse checks the text, FaultPlan::add queues the result, and
 * FaultPlan::take walks the queue for each request, using up skips and counts as it goes. Chances,
 * delays and noise share one random state, so one draw more or less shifts all the draws after it.
 */
#include "tools/metersim/Fault.h"

#include <QList>

#include <array>

namespace metersim {

namespace {

struct KindName {
    FaultKind kind;
    const char* name;
};

// Read in both directions, by parse and by kindName: a kind without a row here could not be parsed
// and would have an empty name.
constexpr std::array kKindNames{
    KindName{FaultKind::Silence, "silence"},
    KindName{FaultKind::LateAnswer, "late"},
    KindName{FaultKind::LateDuplicate, "duplicate"},
    KindName{FaultKind::WrongStation, "wrong-station"},
    KindName{FaultKind::WrongEcho, "wrong-echo"},
    KindName{FaultKind::NoPercent, "no-percent"},
    KindName{FaultKind::ErrorAnswer, "error"},
    KindName{FaultKind::WrongN, "wrong-n"},
    KindName{FaultKind::CutBeforeCr, "cut"},
    KindName{FaultKind::GarbageBeforePercent, "garbage"},
    KindName{FaultKind::SplitAnswer, "split"},
    KindName{FaultKind::BadBlockCheck, "bad-bcc"},
    KindName{FaultKind::ForgetMonitorSet, "forget-set"},
    KindName{FaultKind::CloseLink, "close-link"},
    KindName{FaultKind::QueueFrames, "queue"},
    KindName{FaultKind::LostAnswer, "lost-answer"},
    KindName{FaultKind::Noise, "noise"},
};

constexpr QByteArrayView kMonitorGetEcho = "MG";
constexpr int kDefaultNoiseBytes = 8;
constexpr double kAlways = 100;
constexpr int kByteValues = 256;

std::optional<Fault> failed(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

// "MS" or "MIN-MAX", both at least 0.
bool parseDelay(QStringView value, Fault& fault)
{
    // "3000" gives a delay of 3000 and a maximum of -1, which means no range; "50-500" gives 50
    // and 500. In "-5" the dash comes first, so the minimum is empty text and the parse fails.
    const qsizetype dash = value.indexOf(u'-');
    bool okMin = false;
    bool okMax = true;
    fault.delayMs = (dash < 0 ? value : value.left(dash)).toInt(&okMin);
    fault.delayMaxMs = dash < 0 ? -1 : value.mid(dash + 1).toInt(&okMax);
    return okMin && okMax && fault.delayMs >= 0 && (dash < 0 || fault.delayMaxMs >= fault.delayMs);
}

} // namespace

QString Fault::kindName(FaultKind kind)
{
    for (const KindName& k : kKindNames) {
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    }
    return {};
}

std::optional<Fault> Fault::parse(QStringView spec, QString* error)
{
    // Even an empty spec yields one part, so parts[0] exists and is refused as an unknown kind.
    const QList<QStringView> parts = spec.split(u':');
    Fault fault;
    bool known = false;
    for (const KindName& k : kKindNames) {
        if (parts[0].compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) {
            fault.kind = k.kind;
            known = true;
        }
    }
    if (!known)
        return failed(error, QStringLiteral("fault \"%1\": unknown kind").arg(spec));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        // Only the first "=" separates, so a text value may contain more of them, but no colon,
        // which has already split the spec.
        const qsizetype eq = parts[i].indexOf(u'=');
        const QStringView key = eq < 0 ? parts[i] : parts[i].left(eq);
        const QStringView value = eq < 0 ? QStringView() : parts[i].mid(eq + 1);
        bool ok = true;
        if (key == u"count")
            fault.count = value == u"forever" ? kForever : value.toInt(&ok);
        else if (key == u"forever")
            fault.count = kForever;
        else if (key == u"skip")
            fault.skip = value.toInt(&ok);
        else if (key == u"cmd")
            fault.command = value.toLatin1().toUpper();
        else if (key == u"delay")
            ok = parseDelay(value, fault);
        else if (key == u"chance")
            fault.chancePercent = value.toDouble(&ok);
        else if (key == u"value" || key == u"code")
            fault.value = value.toInt(&ok);
        else if (key == u"text")
            fault.text = value.toLatin1();
        else
            ok = false;
        // Tested after each option, so that the message names the option that brought the bad
        // value. A count is positive or kForever; 0 and anything below -1 are refused.
        const bool chanceOk = fault.chancePercent > 0 && fault.chancePercent <= kAlways;
        if (!ok || !chanceOk || fault.skip < 0 || fault.count == 0 || fault.count < kForever)
            return failed(error, QStringLiteral("fault \"%1\": bad option \"%2\"").arg(spec, parts[i]));
    }
    return fault;
}

bool Fault::delaysAnswer() const
{
    switch (kind) {
    case FaultKind::LateDuplicate:
    case FaultKind::SplitAnswer:
    case FaultKind::QueueFrames:
    case FaultKind::Silence:
    case FaultKind::CloseLink:
        return false;
    default:
        // An unset delay is -1, so it counts as no delay, just as 0 does.
        return delayMs > 0;
    }
}

void FaultPlan::add(const Fault& fault)
{
    m_faults.push_back(fault);
}

std::optional<Fault> FaultPlan::take(QByteArrayView command)
{
    std::optional<Fault> hit;
    // The walk goes on after a hit, because later matching faults must still have their skips
    // lowered by this request.
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        Fault& f = *it;
        const bool matches = (f.command.isEmpty() || f.command == command)
            && (f.kind != FaultKind::WrongN || command == kMonitorGetEcho);
        if (!matches) {
            ++it;
        } else if (f.skip > 0) {
            // With skip=2, two matching requests pass and the third can be hit.
            --f.skip;
            ++it;
        } else if (hit || (f.chancePercent < kAlways && !draw(f.chancePercent))) {
            // No chance is drawn once a fault has struck, nor for a chance of 100. A miss leaves
            // count untouched, since only hits use it up.
            ++it;
        } else {
            // drawn works on a copy, so the queued fault keeps its delay range and draws anew at
            // its next hit.
            hit = drawn(f);
            if (f.count != kForever && --f.count == 0)
                it = m_faults.erase(it);
            else
                ++it;
        }
    }
    return hit;
}

// splitmix64: small, and the same on every platform, unlike the standard
// distributions.
uint64_t FaultPlan::next()
{
    uint64_t z = (m_random += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

bool FaultPlan::draw(double chancePercent)
{
    // A chance of 2.5 percent covers 25000 of the 1000000 steps.
    constexpr uint64_t kSteps = 1'000'000;
    return static_cast<double>(next() % kSteps) < chancePercent / kAlways * kSteps;
}

Fault FaultPlan::drawn(Fault fault)
{
    // Both ends can come up, hence the + 1: 50 to 500 has 451 possible delays.
    if (fault.delayMaxMs > fault.delayMs)
        fault.delayMs += static_cast<int>(next() % static_cast<uint64_t>(fault.delayMaxMs - fault.delayMs + 1));
    fault.delayMaxMs = -1;
    // A given text is used as it is. Otherwise a value of 0 makes empty noise, and a negative one
    // the default length.
    if (fault.kind == FaultKind::Noise && !fault.text) {
        QByteArray noise;
        for (int i = 0; i < (fault.value >= 0 ? fault.value : kDefaultNoiseBytes); ++i)
            noise += static_cast<char>(next() % kByteValues);
        fault.text = noise;
    }
    return fault;
}

} // namespace metersim
