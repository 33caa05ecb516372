/*
 * Turns typed property calls into dispatch puts and gets on a widget known only through its
 * meta-object. Create and Attach both set m_control, and ConnectEvents then links the key signals
 * by signature. Put and Get are the common path for the property methods and check the pointer on
 * each call, since the QPointer clears itself when the widget is destroyed elsewhere.
 */
#include "platform/CVeltrameter1.h"

#include "platform/FrontPanelCodes.h"
#include "platform/CControlHost.h"

#include <QMetaObject>
#include <QRect>
#include <QWidget>

namespace {

using namespace FrontPanel;

// The control's key events and the wrapper's signals of the same names.
constexpr const char* kEventSignatures[] = {"BtnClick(int)", "BtnDown(int)", "BtnUp(int)"};

int ModeDispIdOfFace(int face)
{
    // Two faces share one mode property; 0 means no property, which both callers test before they
    // dispatch.
    switch (face) {
    case kFaceQZ6C: return DISPID_QZ6CMode;
    case kFaceQZ6D: return DISPID_QZ6DMode;
    case kFaceQZ9H: return DISPID_QZ9HMode;
    case kFaceQZ2E:
    case kFaceQZ2ESmall: return DISPID_QZ2EMode;
    case kFaceQZ3T: return DISPID_QZ3TMode;
    case kFaceQZ5P: return DISPID_QZ5PMode;
    default: return 0;
    }
}

} // namespace

CVeltrameter1::CVeltrameter1(QObject* parent) : QObject(parent) {}

CVeltrameter1::~CVeltrameter1()
{
    // If the parent window has already destroyed the control, the pointer is null and the delete
    // does nothing.
    delete m_control.data();
}

bool CVeltrameter1::Create(const QString& windowName, const QRect& rect, QWidget* parent)
{
    QWidget* control = CControlHost::CreateControl(QString::fromLatin1(kClassId), parent);
    if (!control)
        return false;
    control->setObjectName(windowName);
    control->move(rect.topLeft());
    Attach(control);
    return true;
}

void CVeltrameter1::Attach(QWidget* control)
{
    // Without this the old control would go on firing the wrapper's signals, and attaching the
    // same control twice would deliver each key twice. The old control is only released, not
    // deleted.
    if (m_control)
        m_control->disconnect(this);
    m_control = control;
    ConnectEvents();
}

bool CVeltrameter1::IsBound() const
{
    // Stricter than a null test: a plain placeholder widget can be attached, but it has no
    // dispatchPut and so does not count as bound.
    return m_control && m_control->metaObject()->indexOfMethod("dispatchPut(int,QVariant)") >= 0;
}

void CVeltrameter1::ConnectEvents()
{
    if (!m_control)
        return;
    const QMetaObject* control = m_control->metaObject();
    const QMetaObject* wrapper = metaObject();
    for (const char* signature : kEventSignatures) {
        // An index of -1 means that side lacks the signal; that event is skipped and the others
        // are still connected.
        const int from = control->indexOfSignal(signature);
        const int to = wrapper->indexOfSignal(signature);
        if (from >= 0 && to >= 0)
            QMetaObject::connect(m_control, from, this, to);
    }
}

void CVeltrameter1::Put(int dispId, const QVariant& value)
{
    if (m_control)
        CControlHost::DispatchPut(m_control, dispId, value);
}

long CVeltrameter1::Get(int dispId) const
{
    if (!m_control)
        return 0;
    // A value that does not convert to a number comes back as 0, the same as with no control.
    return static_cast<long>(CControlHost::DispatchGet(m_control, dispId).toLongLong());
}

// fromValue keeps the variant a short; passing the argument directly would promote it to int.
void CVeltrameter1::SetUnitNo(short unitNo) { Put(DISPID_UnitNo, QVariant::fromValue(unitNo)); }
void CVeltrameter1::SetValue(const QString& value) { Put(DISPID_Value, value); }
// QVariant has no constructor for long, so the cast selects the int one; a mode must therefore fit
// in an int.
void CVeltrameter1::SetQZ5PMode(long mode) { Put(DISPID_QZ5PMode, static_cast<int>(mode)); }
long CVeltrameter1::GetQZ5PMode() const { return Get(DISPID_QZ5PMode); }
void CVeltrameter1::SetQZ3TMode(long mode) { Put(DISPID_QZ3TMode, static_cast<int>(mode)); }
long CVeltrameter1::GetQZ3TMode() const { return Get(DISPID_QZ3TMode); }
void CVeltrameter1::SetQZ2EMode(long mode) { Put(DISPID_QZ2EMode, static_cast<int>(mode)); }
long CVeltrameter1::GetQZ2EMode() const { return Get(DISPID_QZ2EMode); }
void CVeltrameter1::SetQZ9HMode(long mode) { Put(DISPID_QZ9HMode, static_cast<int>(mode)); }
long CVeltrameter1::GetQZ9HMode() const { return Get(DISPID_QZ9HMode); }
void CVeltrameter1::SetQZ6DMode(long mode) { Put(DISPID_QZ6DMode, static_cast<int>(mode)); }
long CVeltrameter1::GetQZ6DMode() const { return Get(DISPID_QZ6DMode); }
void CVeltrameter1::SetQZ6CMode(long mode) { Put(DISPID_QZ6CMode, static_cast<int>(mode)); }
long CVeltrameter1::GetQZ6CMode() const { return Get(DISPID_QZ6CMode); }
void CVeltrameter1::SetVeltraType(long type) { Put(DISPID_VeltraType, static_cast<int>(type)); }
long CVeltrameter1::GetVeltraType() const { return Get(DISPID_VeltraType); }
void CVeltrameter1::SetOnline(bool online) { Put(DISPID_Online, online); }
void CVeltrameter1::SetButtonEnabled(short mask) { Put(DISPID_ButtonEnabled, QVariant::fromValue(mask)); }
void CVeltrameter1::SetUnit(short unit) { Put(DISPID_Unit, QVariant::fromValue(unit)); }
void CVeltrameter1::SetNotRedraw(bool notRedraw) { Put(DISPID_NotRedraw, notRedraw); }

void CVeltrameter1::SetModeOfFace(int face, long mode)
{
    if (const int dispId = ModeDispIdOfFace(face))
        Put(dispId, static_cast<int>(mode));
}

long CVeltrameter1::GetModeOfFace(int face) const
{
    const int dispId = ModeDispIdOfFace(face);
    return dispId ? Get(dispId) : 0;
}
