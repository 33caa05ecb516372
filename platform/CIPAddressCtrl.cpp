/*
 * Edits an IPv4 address in four line edits joined by dot labels. Typing passes through the event
 * filter, which handles the keys that change fields, and then the textEdited handler, which moves
 * on after three digits and reports the change. Each field has a range in m_ranges, and ClampField
 * applies it when a field is finished or its range changes. Both integer forms keep the first
 * field in the highest byte, and blank fields are told from zeros by the count that GetAddress
 * returns.
 */
#include "platform/CIPAddressCtrl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace {
constexpr int kFieldMax = 255;
constexpr int kFieldDigits = 3;
}

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    // At most three digits can be typed, so a field's number stays within 999 and toInt cannot
    // overflow; ClampField does the rest. An empty text is accepted, as a field may be blank.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,3}"));
    for (int field = 0; field < kFields; ++field) {
        if (field > 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            layout->addWidget(dot);
        }
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
        edit->installEventFilter(this);
        layout->addWidget(edit, 1);
        m_fields[field] = edit;
        m_ranges[field] = {0, kFieldMax};
        // textEdited comes from the user's editing and not from setText on the line edit, so
        // SetAddress, setText and ClearAddress raise no fieldChanged.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            if (text.size() == kFieldDigits && field + 1 < kFields) {
                // Clamped before the focus moves on: 300 becomes 255 under the default range.
                ClampField(field);
                SetFieldFocus(field + 1);
            }
            emit fieldChanged(field);
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { ClampField(field); });
    }
    // Giving the focus to the whole control puts the caret in the first field.
    setFocusProxy(m_fields[0]);
}

int CIPAddressCtrl::FieldOf(const QObject* object) const
{
    // The result is -1 for an object that is not one of the four edits, which is how eventFilter
    // tells them apart.
    const auto it = std::find(m_fields.begin(), m_fields.end(), object);
    return it == m_fields.end() ? -1 : static_cast<int>(it - m_fields.begin());
}

int CIPAddressCtrl::FieldValue(int field) const
{
    return m_fields[field]->text().toInt();
}

void CIPAddressCtrl::SetField(int field, int value)
{
    m_fields[field]->setText(QString::number(value));
}

// A typed number outside the field's range becomes the nearest bound.
void CIPAddressCtrl::ClampField(int field)
{
    // A blank field stays blank; without this test it would read as 0 and could turn into the
    // lower bound.
    if (m_fields[field]->text().isEmpty())
        return;
    const auto [lower, upper] = m_ranges[field];
    const int value = FieldValue(field);
    if (value < lower || value > upper)
        SetField(field, std::clamp(value, lower, upper));
}

void CIPAddressCtrl::SetAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    // The parts are written as they are, without a look at the fields' ranges.
    const std::array<uint8_t, kFields> parts{a, b, c, d};
    for (int field = 0; field < kFields; ++field)
        SetField(field, parts[field]);
}

void CIPAddressCtrl::SetAddress(uint32_t address)
{
    // The casts keep the low eight bits of each shifted value: 0x01020304 gives 1, 2, 3 and 4.
    SetAddress(static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
               static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address));
}

int CIPAddressCtrl::GetAddress(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d) const
{
    uint32_t address = 0;
    const int filled = GetAddress(address);
    a = static_cast<uint8_t>(address >> 24);
    b = static_cast<uint8_t>(address >> 16);
    c = static_cast<uint8_t>(address >> 8);
    d = static_cast<uint8_t>(address);
    return filled;
}

int CIPAddressCtrl::GetAddress(uint32_t& address) const
{
    address = 0;
    int filled = 0;
    for (int field = 0; field < kFields; ++field) {
        const QString text = m_fields[field]->text();
        const int value = text.isEmpty() ? 0 : std::clamp(text.toInt(), 0, kFieldMax);
        // Each field pushes the earlier ones up by a byte. The fields 1, blank, 3, 4 give
        // 0x01000304 and a count of 3. Four blanks and four zeros both give address 0 and differ
        // only in the count, 0 or 4.
        address = (address << 8) | static_cast<uint32_t>(value);
        filled += text.isEmpty() ? 0 : 1;
    }
    return filled;
}

void CIPAddressCtrl::ClearAddress()
{
    for (QLineEdit* edit : m_fields)
        edit->clear();
}

bool CIPAddressCtrl::IsBlank() const
{
    return std::all_of(m_fields.begin(), m_fields.end(), [](const QLineEdit* e) { return e->text().isEmpty(); });
}

void CIPAddressCtrl::SetFieldRange(int field, int lower, int upper)
{
    if (field < 0 || field >= kFields)
        return;
    lower = std::clamp(lower, 0, kFieldMax);
    upper = std::clamp(upper, 0, kFieldMax);
    // The bounds are stored in order, as std::clamp in ClampField requires. A call with 200 and
    // 100 stores 100 to 200; one with 10 and 300 stores 10 to 255.
    m_ranges[field] = {std::min(lower, upper), std::max(lower, upper)};
    ClampField(field);
}

void CIPAddressCtrl::SetFieldFocus(int field)
{
    if (field < 0 || field >= kFields)
        return;
    m_fields[field]->setFocus();
    // With the old number selected, the next digit typed replaces it.
    m_fields[field]->selectAll();
}

QString CIPAddressCtrl::text() const
{
    if (IsBlank())
        return {};
    QStringList parts;
    for (int field = 0; field < kFields; ++field)
        parts << QString::number(m_fields[field]->text().isEmpty() ? 0 : FieldValue(field));
    return parts.join(QLatin1Char('.'));
}

void CIPAddressCtrl::setText(const QString& text)
{
    // Cleared first, so that missing or refused parts leave a blank and not an old number. Under
    // the default ranges 1.x.300 fills just the first field. Parts beyond the fourth are ignored.
    ClearAddress();
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int field = 0; field < kFields && field < parts.size(); ++field) {
        bool ok = false;
        const int value = parts[field].trimmed().toInt(&ok);
        const auto [lower, upper] = m_ranges[field];
        // An out-of-range part is dropped here, not moved to the nearest bound as a typed number
        // is.
        if (ok && value >= lower && value <= upper)
            SetField(field, value);
    }
}

void CIPAddressCtrl::setReadOnly(bool readOnly)
{
    for (QLineEdit* edit : m_fields)
        edit->setReadOnly(readOnly);
}

// A dot, or a blank, finishes a field; backspace in an empty field goes back.
bool CIPAddressCtrl::eventFilter(QObject* watched, QEvent* event)
{
    const int field = FieldOf(watched);
    if (field < 0 || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* edit = m_fields[field];
    // In the last field a dot or blank goes on to the line edit, whose validator refuses it.
    if ((key->key() == Qt::Key_Period || key->key() == Qt::Key_Space) && field + 1 < kFields) {
        if (!edit->text().isEmpty()) {
            ClampField(field);
            SetFieldFocus(field + 1);
        }
        // Swallowed in an empty field too. After 255 the caret has already moved on, and a dot
        // typed out of habit into the empty next field must not skip it.
        return true;
    }
    // With a selection, or with digits before the caret, backspace belongs to the line edit and
    // deletes there.
    if (key->key() == Qt::Key_Backspace && edit->cursorPosition() == 0 && !edit->hasSelectedText() && field > 0) {
        SetFieldFocus(field - 1);
        // SetFieldFocus has selected the whole number. Dropping the selection and going to the end
        // lets the next backspace take one digit instead of the whole number.
        m_fields[field - 1]->deselect();
        m_fields[field - 1]->end(false);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
