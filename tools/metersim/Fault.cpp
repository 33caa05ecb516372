#include "tools/metersim/Fault.h"

#include <QList>

#include <array>

namespace metersim {

namespace {

struct KindName {
    FaultKind kind;
    const char* name;
};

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
};

constexpr QByteArrayView kMonitorGetEcho = "MG";

std::optional<Fault> failed(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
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
            fault.delayMs = value.toInt(&ok);
        else if (key == u"value" || key == u"code")
            fault.value = value.toInt(&ok);
        else if (key == u"text")
            fault.text = value.toLatin1();
        else
            ok = false;
        if (!ok || fault.skip < 0 || fault.count == 0 || fault.count < kForever)
            return failed(error, QStringLiteral("fault \"%1\": bad option \"%2\"").arg(spec, parts[i]));
    }
    return fault;
}

void FaultPlan::add(const Fault& fault)
{
    m_faults.push_back(fault);
}

std::optional<Fault> FaultPlan::take(QByteArrayView command)
{
    std::optional<Fault> hit;
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        Fault& f = *it;
        const bool matches = (f.command.isEmpty() || f.command == command)
            && (f.kind != FaultKind::WrongN || command == kMonitorGetEcho);
        if (!matches) {
            ++it;
        } else if (f.skip > 0) {
            --f.skip;
            ++it;
        } else if (hit) {
            ++it;
        } else {
            hit = f;
            if (f.count != kForever && --f.count == 0)
                it = m_faults.erase(it);
            else
                ++it;
        }
    }
    return hit;
}

} // namespace metersim
