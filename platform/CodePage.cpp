#include "platform/CodePage.h"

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
#include <vector>

namespace {

// Host-order UTF-32 is fixed-width, so an unconvertible character is always
// exactly one unit to skip.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf32 = "UTF-32LE";
#else
constexpr const char* kUtf32 = "UTF-32BE";
#endif

// By user-interface language index: Japanese, English, Chinese, Korean.
constexpr std::array kLanguageCodePages{kCodePageJapanese, kCodePageWestern, kCodePageChinese, kCodePageKorean};

constexpr size_t kChunkBytes = 4096;
constexpr char kReplacement = '?';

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

QByteArray iconvName(int codePage)
{
    if (codePage == kSystemCodePage)
        codePage = SystemCodePage();
    return "CP" + QByteArray::number(codePage);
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
                                              : std::make_unique<IconvHandle>(kUtf32, name.constData());
    else if (slot->valid())
        iconv(slot->get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return *slot;
}

// Runs the whole input through the converter. An input unit that cannot be
// converted (invalid or unmappable) is replaced by `replacement` and skipped,
// `unitBytes` at a time, so that nothing after it is lost.
std::vector<char> convert(const IconvHandle& cd, const char* input, size_t inputBytes,
                          size_t unitBytes, const std::vector<char>& replacement)
{
    std::vector<char> output;
    std::vector<char> chunk(kChunkBytes);
    char* in = const_cast<char*>(input);
    size_t inLeft = inputBytes;
    while (inLeft > 0) {
        char* out = chunk.data();
        size_t outLeft = chunk.size();
        const size_t result = iconv(cd.get(), &in, &inLeft, &out, &outLeft);
        output.insert(output.end(), chunk.data(), out);
        if (result != size_t(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ (bad or unmappable input) or EINVAL (cut short at the end).
        output.insert(output.end(), replacement.begin(), replacement.end());
        const size_t skip = std::min(unitBytes, inLeft);
        in += skip;
        inLeft -= skip;
    }
    // Flush a converter with state (none of ours has any, but it costs nothing).
    char* out = chunk.data();
    size_t outLeft = chunk.size();
    iconv(cd.get(), nullptr, nullptr, &out, &outLeft);
    output.insert(output.end(), chunk.data(), out);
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
    const std::vector<char> bytes =
        convert(cd, reinterpret_cast<const char*>(units.constData()), size_t(units.size()) * sizeof(uint),
                sizeof(uint), {kReplacement});
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    if (bytes.isEmpty())
        return QString();
    const IconvHandle& cd = converterFor(codePage, Direction::Decode);
    if (!cd.valid())
        return QString();
    const char32_t replacement = U'?';
    const std::vector<char> replacementBytes(reinterpret_cast<const char*>(&replacement),
                                             reinterpret_cast<const char*>(&replacement) + sizeof replacement);
    const std::vector<char> units = convert(cd, bytes.constData(), size_t(bytes.size()), 1, replacementBytes);
    const auto count = qsizetype(units.size() / sizeof(char32_t));
    std::vector<char32_t> text(static_cast<size_t>(count));
    std::memcpy(text.data(), units.data(), size_t(count) * sizeof(char32_t));
    return QString::fromUcs4(text.data(), count);
}
