#pragma once

#include <QFrame>
#include <array>
#include <cstdint>

class QLineEdit;

// An IPv4 address edit of four number fields, each limited to its range
// (0..255 unless set otherwise); a field may be blank. The caret moves to the
// next field after three digits or a dot.
class CIPAddressCtrl : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kFields = 4;

    explicit CIPAddressCtrl(QWidget* parent = nullptr);

    void SetAddress(uint8_t a, uint8_t b, uint8_t c, uint8_t d);
    // The address with its first field in the highest byte.
    void SetAddress(uint32_t address);
    // Returns the number of fields that are not blank; blank fields read as 0.
    int GetAddress(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d) const;
    int GetAddress(uint32_t& address) const;
    void ClearAddress();
    bool IsBlank() const;
    void SetFieldRange(int field, int lower, int upper);
    void SetFieldFocus(int field);

    // "a.b.c.d", or an empty text when every field is blank. setText takes a
    // dotted text; a part that is not a number in range leaves its field blank.
    QString text() const;
    void setText(const QString& text);

    void setReadOnly(bool readOnly);

signals:
    // After the user changed a field (the field's index).
    void fieldChanged(int field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FieldOf(const QObject* object) const;
    void ClampField(int field);
    void SetField(int field, int value);
    int FieldValue(int field) const;

    std::array<QLineEdit*, kFields> m_fields{};
    std::array<std::pair<int, int>, kFields> m_ranges{};
};
