#include "platform/CodePage.h"

#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <utility>

namespace {

// Host-order UTF-32 is fixed-width, so an unconvertible character is always
// exactly one unit to skip. Text decodes into host-order UTF-16, the units of
// a QString, so that no second conversion is needed.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf32 = "UTF-32LE";
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf32 = "UTF-32BE";
constexpr const char* kUtf16 = "UTF-16BE";
#endif

// By user-interface language index: Japanese, English, Chinese, Korean.
constexpr std::array kLanguageCodePages{kCodePageJapanese, kCodePageWestern, kCodePageChinese, kCodePageKorean};

// A character of these code pages takes at most two bytes, and two bytes at
// most one UTF-16 unit.
constexpr qsizetype kMaxBytesPerCharacter = 2;
constexpr char kReplacement = '?';
constexpr char16_t kDecodedReplacement = u'?';

class IconvHandle
{
public:
    IconvHandle(const char* to, const char* from) : m_handle(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (valid())
            iconv_close(m_handle);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return m_handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_handle; }

private:
    iconv_t m_handle;
};

int resolvedCodePage(int codePage) { return codePage == kSystemCodePage ? SystemCodePage() : codePage; }

QByteArray iconvName(int codePage) { return "CP" + QByteArray::number(resolvedCodePage(codePage)); }

// The program's own code pages keep the 128 ASCII bytes as they are, so
// that text of those alone needs no converter.
bool keepsAscii(int codePage)
{
    return std::find(kLanguageCodePages.begin(), kLanguageCodePages.end(), resolvedCodePage(codePage))
           != kLanguageCodePages.end();
}

bool isPlainAscii(const QByteArray& bytes)
{
    // Without an early exit the loop runs over whole vectors of bytes.
    unsigned char all = 0;
    for (const char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

enum class Direction { Encode, Decode };

// Opening a converter loads its tables: each thread keeps one per code page
// and direction for as long as it runs, rather than one per text. A
// converter is not shared between threads, so none needs a lock.
const IconvHandle& converterFor(int codePage, Direction direction)
{
    thread_local std::map<std::pair<QByteArray, Direction>, std::unique_ptr<IconvHandle>> converters;
    const QByteArray name = iconvName(codePage);
    std::unique_ptr<IconvHandle>& slot = converters[{name, direction}];
    if (!slot)
        slot = direction == Direction::Encode ? std::make_unique<IconvHandle>(name.constData(), kUtf32)
                                              : std::make_unique<IconvHandle>(kUtf16, name.constData());
    else if (slot->valid())
        iconv(slot->get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return *slot;
}

// Runs the whole input through the converter into a text (QByteArray or
// QString) made once with room for expectedUnits of it; it grows only if a
// converter writes more than that. An input unit that cannot be converted
// (invalid or unmappable) is replaced by `replacement` and skipped,
// `unitBytes` at a time, so that nothing after it is lost.
template <typename Text>
Text convert(const IconvHandle& cd, const char* input, size_t inputBytes, size_t unitBytes,
             QByteArrayView replacement, qsizetype expectedUnits)
{
    constexpr size_t kUnitBytes = sizeof(typename Text::value_type);
    Text output(std::max<qsizetype>(expectedUnits, 1), Qt::Uninitialized);
    size_t used = 0;
    const auto start = [&output] { return reinterpret_cast<char*>(output.data()); };
    const auto makeRoom = [&](size_t bytes) {
        while (size_t(output.size()) * kUnitBytes - used < bytes)
            output.resize(output.size() * 2);
    };
    char* in = const_cast<char*>(input);
    size_t inLeft = inputBytes;
    bool flushed = false;
    while (!flushed) {
        char* out = start() + used;
        size_t outLeft = size_t(output.size()) * kUnitBytes - used;
        // With the input done, a converter with state writes what it holds
        // back (none of ours has any, but it costs nothing).
        const bool flushing = inLeft == 0;
        const size_t result = flushing ? iconv(cd.get(), nullptr, nullptr, &out, &outLeft)
                                       : iconv(cd.get(), &in, &inLeft, &out, &outLeft);
        used = size_t(out - start());
        if (result != size_t(-1)) {
            flushed = flushing;
            continue;
        }
        if (errno == E2BIG) {
            makeRoom(size_t(output.size()) * kUnitBytes - used + 1);
            continue;
        }
        if (flushing)
            break;
        // EILSEQ (bad or unmappable input) or EINVAL (cut short at the end).
        makeRoom(size_t(replacement.size()));
        std::memcpy(start() + used, replacement.data(), size_t(replacement.size()));
        used += size_t(replacement.size());
        const size_t skip = std::min(unitBytes, inLeft);
        in += skip;
        inLeft -= skip;
    }
    output.resize(qsizetype(used / kUnitBytes));
    return output;
}

} // namespace

int CodePageForLanguage(int language)
{
    if (language < 0 || language >= int(kLanguageCodePages.size()))
        return kCodePageJapanese;
    return kLanguageCodePages[size_t(language)];
}

QByteArray EncodeCodePage(const QString& text, int codePage)
{
    if (text.isEmpty())
        return QByteArray();
    const IconvHandle& cd = converterFor(codePage, Direction::Encode);
    if (!cd.valid())
        return QByteArray();
    const QList<uint> units = text.toUcs4();
    return convert<QByteArray>(cd, reinterpret_cast<const char*>(units.constData()), size_t(units.size()) * sizeof(uint),
                               sizeof(uint), QByteArrayView(&kReplacement, 1), units.size() * kMaxBytesPerCharacter);
}

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return QString();
    if (keepsAscii(codePage) && isPlainAscii(bytes))
        return QString::fromLatin1(bytes);
    const IconvHandle& cd = converterFor(codePage, Direction::Decode);
    if (!cd.valid())
        return QString();
    const QByteArrayView replacement(reinterpret_cast<const char*>(&kDecodedReplacement), sizeof kDecodedReplacement);
    return convert<QString>(cd, bytes.constData(), size_t(bytes.size()), 1, replacement, bytes.size());
}

bool IsValidInCodePage(const QByteArray& bytes, int codePage)
{
    if (keepsAscii(codePage) && isPlainAscii(bytes))
        return true;
    const IconvHandle& cd = converterFor(codePage, Direction::Decode);
    if (!cd.valid())
        return false;
    // Converted a piece at a time into a small buffer: only the verdict counts.
    std::array<char, 4096> buffer{};
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        if (iconv(cd.get(), &in, &inLeft, &out, &outLeft) == size_t(-1) && errno != E2BIG)
            return false;  // EILSEQ (not a character) or EINVAL (cut short at the end)
    }
    return true;
}
