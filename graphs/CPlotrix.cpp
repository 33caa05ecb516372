/*
 * Drives a chart control as a plain QWidget, through dispatch ids and through methods found by
 * name in its meta-object. Create makes the control and hands it to Attach, which can also take an
 * existing one. The other calls act on the attached control; without one, reads and writes have no
 * effect and GetFont falls back to a default font.
 */
#include "graphs/CPlotrix.h"

#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <QPainter>

namespace {

const char* const kDispatchPutSignature = "dispatchPut(int,QVariant)";
const char* const kSetDataSignature = "SetData1(int,int,double)";

} // namespace

bool CPlotrix::Attach(QWidget* control)
{
    // A control without dispatchPut is refused and any earlier one is let go, so a failed Attach
    // leaves nothing attached.
    if (!control || control->metaObject()->indexOfMethod(kDispatchPutSignature) < 0) {
        m_control.clear();
        m_setData = QMetaMethod();
        return false;
    }
    m_control = control;
    const int setData = control->metaObject()->indexOfMethod(kSetDataSignature);
    // SetData1 is optional: a control that lacks it is still attached, and cell writes are then
    // ignored.
    m_setData = setData >= 0 ? control->metaObject()->method(setData) : QMetaMethod();
    return true;
}

bool CPlotrix::Create(QWidget* parent, const QRect& rect, int controlId)
{
    QWidget* control = CControlHost::TryCreateControl(QString::fromLatin1(kClassId), parent, nullptr);
    if (!control)
        return false;
    control->setGeometry(rect);
    // A control id of 12 gives the object name "ctl12"; 0 leaves the name alone.
    if (controlId != 0)
        control->setObjectName(QStringLiteral("ctl%1").arg(controlId));
    return Attach(control);
}

bool CPlotrix::SetProperty(int dispId, const QVariant& value)
{
    return m_control && CControlHost::DispatchPut(m_control, dispId, value);
}

QVariant CPlotrix::GetProperty(int dispId) const
{
    return m_control ? CControlHost::DispatchGet(m_control, dispId) : QVariant();
}

void CPlotrix::SetData1(int column, int row, double value)
{
    // The method is looked up once: a graph writes tens of thousands of cells.
    if (m_control && m_setData.isValid())
        m_setData.invoke(m_control, Qt::DirectConnection, Q_ARG(int, column), Q_ARG(int, row), Q_ARG(double, value));
}

CPlotrixFont CPlotrix::GetFont(int dispId) const
{
    const QVariant font = GetProperty(dispId);
    if (font.canConvert<QFont>() && font.isValid())
        return CPlotrixFont(font.value<QFont>());
    // A member that holds no font yet draws with the chart's own.
    return CPlotrixFont(m_control ? m_control->font() : QFont());
}

bool CPlotrix::ConnectCommand(QObject* receiver, const char* slot) const
{
    // The connection is matched by signature text at run time, so slot has to come from the SLOT
    // macro, and a mismatch returns false.
    return m_control && receiver
           && QObject::connect(m_control, SIGNAL(Command(quint32, QWidget*, QPoint)), receiver, slot);
}

void CPlotrix::Repaint()
{
    if (m_control)
        m_control->update();
}

bool CPlotrix::Draw(QPainter* painter, const QRect& bounds) const
{
    // The direct call finishes before Draw returns, so the painter needs to live no longer than
    // that.
    return m_control && painter
           && QMetaObject::invokeMethod(m_control, "OnDraw", Qt::DirectConnection, Q_ARG(QPainter*, painter),
                                        Q_ARG(QRect, bounds));
}
