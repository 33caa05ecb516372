#include "platform/FontSubstitutions.h"

#include <QFont>
#include <QStringList>

namespace {

struct Substitution
{
    const char16_t* face;
    bool fixedPitch;
};

// Proportional faces go to the proportional CJK face, the fixed-pitch
// Gothic faces to its monospaced sibling; DejaVu is the last resort where
// the CJK fonts are missing.
constexpr Substitution kSubstitutions[] = {
    {u"MS UI Gothic", false},
    {u"ＭＳ Ｐゴシック", false},
    {u"MS PGothic", false},
    {u"MS Sans Serif", false},
    {u"MS Shell Dlg", false},
    {u"MS Shell Dlg 2", false},
    {u"MS Gothic", true},
    {u"ＭＳ ゴシック", true},
};

const QStringList& proportionalFaces()
{
    static const QStringList faces{QStringLiteral("Noto Sans CJK JP"), QStringLiteral("DejaVu Sans")};
    return faces;
}

const QStringList& fixedPitchFaces()
{
    static const QStringList faces{QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("DejaVu Sans Mono")};
    return faces;
}

} // namespace

void InstallFontSubstitutions()
{
    for (const Substitution& s : kSubstitutions) {
        const QString face = QString::fromUtf16(s.face);
        QFont::removeSubstitutions(face);
        QFont::insertSubstitutions(face, s.fixedPitch ? fixedPitchFaces() : proportionalFaces());
    }
}
