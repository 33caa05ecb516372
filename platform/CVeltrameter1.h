#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QRect;

// The host's handle on one VeltraMeter3 front-panel control. The control is
// a widget of its own library, made from a dialog template by its class id
// (or by Create); the wrapper is bound to it and reaches it only through its
// dispatch interface (properties by dispatch id) and its key events, which
// it passes on as its own signals. It holds no data of its own.
//
// A wrapper that is bound to no control (none attached yet, the control's
// library missing, the control gone) ignores every put, and its gets return
// 0, so a view without its panels still works.
//
// Used by the monitor views and by the terminal settings and value reset
// views, each of which binds the control of its template:
//     m_panel.Attach(GetDlgItem(this, 1000));
//     connect(&m_panel, &CVeltrameter1::BtnClick, this, ...);
class CVeltrameter1 : public QObject
{
    Q_OBJECT
public:
    explicit CVeltrameter1(QObject* parent = nullptr);
    // Destroys the control that is still bound, with its window.
    ~CVeltrameter1() override;
    CVeltrameter1(const CVeltrameter1&) = delete;
    CVeltrameter1& operator=(const CVeltrameter1&) = delete;

    // Makes a new control by the control's class id as a child of parent, at
    // rect, with windowName as its object name, and binds it. False when no
    // control library serves the class. The templates make the controls of
    // the views; this is for a control without one.
    bool Create(const QString& windowName, const QRect& rect, QWidget* parent);

    // Binds the wrapper to a control (nullptr unbinds it); the key events of
    // a front-panel control then reach the wrapper's signals.
    void Attach(QWidget* control);
    // The control the wrapper is bound to (for moving, showing and raising
    // it); nullptr when there is none.
    QWidget* GetControl() const { return m_control; }
    bool IsBound() const;

    // --- Properties (by dispatch id) -------------------------------------------------
    void SetUnitNo(short unitNo);
    void SetValue(const QString& value);
    void SetQZ5PMode(long mode);
    long GetQZ5PMode() const;
    void SetQZ3TMode(long mode);
    long GetQZ3TMode() const;
    void SetQZ2EMode(long mode);
    long GetQZ2EMode() const;
    void SetQZ9HMode(long mode);
    long GetQZ9HMode() const;
    void SetQZ6DMode(long mode);
    long GetQZ6DMode() const;
    void SetQZ6CMode(long mode);
    long GetQZ6CMode() const;
    void SetVeltraType(long type);
    long GetVeltraType() const;
    void SetOnline(bool online);
    void SetButtonEnabled(short mask);
    void SetUnit(short unit);
    void SetNotRedraw(bool notRedraw);

    // The mode property of a face (QZ2EMode serves both QZ2E faces); a face
    // outside 0..6 has none: the put is ignored and the get gives 0.
    void SetModeOfFace(int face, long mode);
    long GetModeOfFace(int face) const;

signals:
    // A key of the current face was clicked, went down or came up (the
    // down and up events come from the QZ3T and QZ5P faces only).
    void BtnClick(int key);
    void BtnDown(int key);
    void BtnUp(int key);

private:
    void Put(int dispId, const QVariant& value);
    long Get(int dispId) const;
    void ConnectEvents();

    QPointer<QWidget> m_control;
};
