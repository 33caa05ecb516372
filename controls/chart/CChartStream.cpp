/*
 * Turns a chart's saved state into a little-endian byte stream and back. The fields carry no tags,
 * so reading and writing must go through them in the same order: version, two extents, a mask, the
 * colours and font whose mask bits are set, then the title font. Reading reports no error: it
 * stops where the stream can't be followed further and returns what it has gathered until then.
 */
#include "controls/chart/CChartStream.h"

#include "controls/chart/CChartFonts.h"

#include <QDataStream>
#include <QIODevice>

#include <array>
#include <cmath>
#include <limits>

namespace {

using State = CSavedChartState::State;

constexpr uint8_t kFontFollows = 0x00;
constexpr uint8_t kNoFont = 0xFF;
constexpr uint8_t kFontObjectVersion = 1;
constexpr double kSizeUnitsPerPoint = 10000.0;
constexpr int kMaxFaceBytes = std::numeric_limits<uint8_t>::max();

// {0BE35203-8F91-11CE-9DE3-00AA004BB851}, the standard font object, in the
// byte order in which a class id is written: the first three fields
// little-endian, the last eight bytes as they stand.
constexpr std::array<uint8_t, 16> kStdFontClassId = {
    0x03, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51,
};

class Reader
{
public:
    // QDataStream is big-endian by default, so the order has to be set before the first read.
    explicit Reader(const QByteArray& bytes) : m_stream(bytes) { m_stream.setByteOrder(QDataStream::LittleEndian); }

    template <typename T>
    std::optional<T> take()
    {
        T value{};
        m_stream >> value;
        // The status stays bad after a failed read, so once the stream has run short every later
        // take gives none too.
        if (m_stream.status() != QDataStream::Ok)
            return std::nullopt;
        return value;
    }

    std::optional<QByteArray> bytes(int count)
    {
        QByteArray data(count, '\0');
        if (m_stream.readRawData(data.data(), count) != count)
            return std::nullopt;
        return data;
    }

private:
    QDataStream m_stream;
};

// The font of a record; none where the record says so or cannot be read.
// Returns false when the stream cannot be read past this record.
bool readFont(Reader& in, std::optional<QFont>& font)
{
    // Returning true with no font set means the record was passed over whole and the next field
    // can still be read.
    const std::optional<uint8_t> flag = in.take<uint8_t>();
    if (!flag)
        return false;
    if (*flag != kFontFollows)
        return *flag == kNoFont;
    // With another class id the length of what follows is unknown, so the record can't be skipped.
    const std::optional<QByteArray> classId = in.bytes(int(kStdFontClassId.size()));
    if (!classId || *classId != QByteArray(reinterpret_cast<const char*>(kStdFontClassId.data()),
                                           qsizetype(kStdFontClassId.size())))
        return false;
    const auto version = in.take<uint8_t>();
    const auto charset = in.take<uint16_t>();
    const auto style = in.take<uint8_t>();
    const auto weight = in.take<uint16_t>();
    const auto size = in.take<uint32_t>();
    const auto length = in.take<uint8_t>();
    // The charset is taken only to move past its two bytes.
    if (!version || !charset || !style || !weight || !size || !length || *version != kFontObjectVersion)
        return false;
    const std::optional<QByteArray> face = in.bytes(*length);
    if (!face)
        return false;
    // A stored size of 82500 gives 8.25 points.
    const double points = *size / kSizeUnitsPerPoint;
    // A size or face that can't be used only leaves the font unset, since all the record's bytes
    // are already consumed.
    if (points > 0.0 && points <= CChartFonts::kMaxPoints && !face->isEmpty())
        font = CChartFonts::Make({QString::fromUtf8(*face), points, int(*weight), uint8_t(*style & 0x7)});
    return true;
}

// The face's bytes, cut to what one length byte can count without
// splitting a character.
QByteArray faceBytes(const QString& face)
{
    QString cut = face;
    QByteArray bytes = cut.toUtf8();
    while (bytes.size() > kMaxFaceBytes) {
        // A character outside the basic plane takes two UTF-16 units, which must go together. A
        // face of 100 three-byte characters has 300 bytes and loses 15 of them, ending at 85
        // characters and 255 bytes.
        cut.chop(cut.size() >= 2 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
        bytes = cut.toUtf8();
    }
    return bytes;
}

void writeFont(QDataStream& out, const std::optional<QFont>& font)
{
    if (!font) {
        out << kNoFont;
        return;
    }
    const CChartFonts::Description d = CChartFonts::Describe(*font);
    out << kFontFollows;
    out.writeRawData(reinterpret_cast<const char*>(kStdFontClassId.data()), int(kStdFontClassId.size()));
    const QByteArray face = faceBytes(d.face);
    // The widths must match those readFont takes. The face's length fits its one byte because
    // faceBytes has cut it to at most 255.
    out << kFontObjectVersion << uint16_t(0) << d.style << uint16_t(d.weight)
        << uint32_t(std::lround(d.points * kSizeUnitsPerPoint)) << uint8_t(face.size());
    out.writeRawData(face.constData(), int(face.size()));
}

} // namespace

State CChartStream::Read(const QByteArray& stream)
{
    State state;
    Reader in(stream);
    state.version = in.take<uint32_t>().value_or(CSavedChartState::kVersion);
    state.extentX = in.take<int32_t>();
    state.extentY = in.take<int32_t>();
    // A missing second extent also covers a missing first one, as reads fail from there on.
    if (!state.extentY)
        return state;
    state.stockProps = in.take<uint32_t>().value_or(CSavedChartState::kAllStockProps);
    if (state.stockProps & CSavedChartState::kStockForeColor)
        state.foreColor = in.take<uint32_t>();
    if (state.stockProps & CSavedChartState::kStockBackColor)
        state.backColor = in.take<uint32_t>();
    // If this font can't be passed over, the place where the title font starts is unknown.
    if ((state.stockProps & CSavedChartState::kStockFont) && !readFont(in, state.font))
        return state;
    // The result isn't needed, as nothing is read after the title font.
    readFont(in, state.titleFont);
    return state;
}

QByteArray CChartStream::Write(const State& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // An absent extent is written as 0 and so reads back as 0, not as none.
    out << state.version << state.extentX.value_or(0) << state.extentY.value_or(0) << state.stockProps;
    // The mask alone decides whether a colour takes up room: a set bit without a colour still
    // writes 0, which keeps the later fields in place.
    if (state.stockProps & CSavedChartState::kStockForeColor)
        out << state.foreColor.value_or(0);
    if (state.stockProps & CSavedChartState::kStockBackColor)
        out << state.backColor.value_or(0);
    if (state.stockProps & CSavedChartState::kStockFont)
        writeFont(out, state.font);
    // No mask bit governs the title font; without one, the single kNoFont byte is written.
    writeFont(out, state.titleFont);
    return bytes;
}

