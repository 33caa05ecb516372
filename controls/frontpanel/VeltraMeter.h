#pragma once

#include "controls/frontpanel/CFacePicture.h"
#include "controls/frontpanel/CKeyRules.h"
#include "controls/frontpanel/CMeterState.h"
#include "controls/frontpanel/VeltraEnums.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

// The front panel of one meter: the face of the model chosen by `VeltraType`,
// its main display rendered from `Value` in the model's display mode, the
// sub-display, lamps and LEDs, and the keys, whose presses it reports.
//
// Hosts reach it only through its properties (by name, or by dispatch id
// through dispatchGet/dispatchPut), its signals and its saved properties.
class VeltraMeter : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(short UnitNo READ unitNo WRITE setUnitNo)
    Q_PROPERTY(QString Value READ value WRITE setValue)
    Q_PROPERTY(int QZ5PMode READ qz5pMode WRITE setQZ5PMode)
    Q_PROPERTY(int QZ3TMode READ qz3tMode WRITE setQZ3TMode)
    Q_PROPERTY(int QZ2EsMode READ qz2eMode WRITE setQZ2EsMode)
    Q_PROPERTY(int QZ2EMode READ qz2eMode WRITE setQZ2EMode)
    Q_PROPERTY(int QZ9HMode READ qz9hMode WRITE setQZ9HMode)
    Q_PROPERTY(int QZ6DMode READ qz6dMode WRITE setQZ6DMode)
    Q_PROPERTY(int QZ6CMode READ qz6cMode WRITE setQZ6CMode)
    Q_PROPERTY(int VeltraType READ veltraType WRITE setVeltraType)
    Q_PROPERTY(bool Online READ online WRITE setOnline)
    Q_PROPERTY(short ButtonEnabled READ buttonEnabled WRITE setButtonEnabled)
    Q_PROPERTY(short Unit READ unit WRITE setUnit)
    Q_PROPERTY(bool NotRedraw READ notRedraw WRITE setNotRedraw)

public:
    static constexpr int kBlinkIntervalMs = 500;
    static constexpr int kOvalKeys = 6;

    explicit VeltraMeter(QWidget* parent = nullptr);
    ~VeltraMeter() override;

    short unitNo() const { return m_state.UnitNo; }
    QString value() const { return m_state.Value; }
    int qz5pMode() const { return m_state.QZ5PMode; }
    int qz3tMode() const { return m_state.QZ3TMode; }
    int qz2eMode() const { return m_state.QZ2EMode; }
    int qz9hMode() const { return m_state.QZ9HMode; }
    int qz6dMode() const { return m_state.QZ6DMode; }
    int qz6cMode() const { return m_state.QZ6CMode; }
    int veltraType() const { return m_state.VeltraType; }
    bool online() const { return m_state.Online; }
    short buttonEnabled() const { return m_state.ButtonEnabled; }
    short unit() const { return m_state.Unit; }
    bool notRedraw() const { return m_state.NotRedraw; }

    void setUnitNo(short unitNo);
    void setValue(const QString& value);
    void setQZ5PMode(int mode);
    void setQZ3TMode(int mode);
    void setQZ2EsMode(int mode);
    void setQZ2EMode(int mode);
    void setQZ9HMode(int mode);
    void setQZ6DMode(int mode);
    void setQZ6CMode(int mode);
    void setVeltraType(int type);
    void setOnline(bool online);
    void setButtonEnabled(short mask);
    void setUnit(short unit);
    void setNotRedraw(bool notRedraw);

    // Generic access by dispatch id. A put converts its argument as dispatch
    // coercion would and returns false for an unknown id or a value that does
    // not convert (the property is then left alone); a get of an unknown id
    // returns an invalid variant.
    Q_INVOKABLE QVariant dispatchGet(int dispId) const;
    Q_INVOKABLE bool dispatchPut(int dispId, const QVariant& value);

    // Saved properties, as a host keeps them in its dialog templates.
    Q_INVOKABLE void loadProperties(const QVariantMap& saved);
    Q_INVOKABLE QVariantMap saveProperties() const;

public slots:
    // The blink timer's tick.
    void blinkTick();

signals:
    void BtnClick(int Button);
    void BtnDown(int Button);
    void BtnUp(int Button);
    // The container's property-changed notification, with the property's name.
    void PropertyChanged(const QString& name);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void applyDefaults();
    // A saved value, already converted to its property's type.
    void applySaved(const char* property, const QVariant& converted);
    void switchFace();
    void formatValue();
    void formatValueQZ6C();
    void formatValueQZ9H();
    void formatValueQZ2E();
    void formatValueQZ2ES();
    void formatValueQZ3T();
    void formatValueQZ5P();
    void showSubDisplayQZ6C(int mode, const QString& text);
    void showSubDisplayQZ3T(int mode, const QString& text);
    void showSubDisplayQZ5P(int mode, const QString& text);
    // Sub-display and lamps of the stored mode, as a write of it shows them.
    void showModeQZ6C();
    void showModeQZ3T();
    void showLampsQZ6C(int mode);
    void showLampsQZ6D(int mode);
    void showLedsQZ9H(int mode);
    void showLampsQZ2E(int mode);
    void showLampsQZ2ES(int mode);
    void showLampsQZ3T(int mode);
    void showUnitBoxesQZ5P();
    void paintFaceCorners(int face);
    void paintDigits(int face, const std::vector<uint16_t>& cells);
    void paintLamps(int face, uint64_t mask);

    void refreshFace(int face);
    void refreshScreen();
    void composeScreen();
    void drawKey(QPainter& painter, int key) const;
    void refreshKey(int key);
    void loadFacePicture(int face);
    void setKeyPressed(int key, bool pressed);
    int keyAt(QPoint pos) const;
    void emitKeyEvent(const std::optional<CKeyRules::KeyEvent>& event);
    bool hasOvalKeys() const;

    CMeterState m_state;
    std::array<CFacePicture, kFaceCount> m_pictures;
    int m_face = -1; // the face shown: the last valid `VeltraType`
    QImage m_screen; // what the screen shows: the face as last refreshed, with its keys
    bool m_screenStale = false; // refreshed since m_screen was composed
    QTimer m_blinkTimer;
    QRgb m_buttonFaceColour = 0;
    std::array<bool, kOvalKeys> m_keyPressed{}; // pressed pictures of the QZ6C and QZ6D keys
    int m_pressKey = -1;       // key picture a press started on
    bool m_pressActive = false;
    bool m_handPointer = false;
};
