/*
 * Shortens texts by dropping their end.
 */
#include "platform/TextCut.h"

QString CutText(const QString& text, qsizetype maxLength)
{
    if (maxLength < 1)
        return QString();
    if (text.size() <= maxLength)
        return text;
    qsizetype length = maxLength;
    // "a" and an emoji take 3 units; a limit of 2 leaves "a".
    if (text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}
