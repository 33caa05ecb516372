#include "platform/CodePageText.h"

#include "platform/CodePage.h"

#include <QByteArray>

namespace {

// The conversion writes "?" for a character the code page lacks. No
// multi-byte code page of ours uses the byte of "?" inside a character, so
// every "?" byte of the result is a question mark.
constexpr char kQuestionMark = '?';

} // namespace

int CodePageByteCount(const QString& text, int codePage)
{
    return static_cast<int>(EncodeCodePage(text, codePage).size());
}

bool CodePageHolds(const QString& text, int codePage)
{
    if (text.isEmpty())
        return true;
    const QByteArray bytes = EncodeCodePage(text, codePage);
    return !bytes.isEmpty() && bytes.count(kQuestionMark) == text.count(QLatin1Char(kQuestionMark));
}
