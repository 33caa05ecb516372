/*
 * Drives a chart widget without knowing its class: properties go through CControlHost by dispatch
 * id, while cells, rows and painting are called by name through Qt's meta-object system. Attach
 * must succeed first, directly or through Create, since it binds the widget and looks up the cell
 * methods. The widget is held by a QPointer, which turns null when the widget is destroyed, so
 * later calls do nothing.
 */
#include "graphs/plot/CPlotrix.h"

#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <QPainter>

namespace {

// These follow the normalized form that indexOfMethod compares: no space after a comma and no
// const reference.
const char* const kDispatchPutSignature = "dispatchPut(int,QVariant)";
const char* const kSetDataSignature = "SetData1(int,int,double)";
const char* const kSetRowsLabelledSignature = "SetRowsLabelledBy(int,QList<double>,int,std::function<QString(int)>)";

QMetaMethod FindMethod(const QWidget* control, const char* signature)
{
    const int index = control->metaObject()->indexOfMethod(signature);
    return index >= 0 ? control->metaObject()->method(index) : QMetaMethod();
}

} // namespace

// Having dispatchPut is what makes a widget a chart here. The two cell methods may be absent; they
// then stay invalid and are tested at each use.
bool CPlotrix::Attach(QWidget* control)
{
    if (!control || control->metaObject()->indexOfMethod(kDispatchPutSignature) < 0) {
        m_control.clear();
        m_setData = QMetaMethod();
        m_setRowsLabelled = QMetaMethod();
        return false;
    }
    m_control = control;
    m_setData = FindMethod(control, kSetDataSignature);
    m_setRowsLabelled = FindMethod(control, kSetRowsLabelledSignature);
    return true;
}

// A controlId of 5 names the widget "ctl5"; 0 leaves it unnamed.
bool CPlotrix::Create(QWidget* parent, const QRect& rect, int controlId)
{
    QWidget* control = CControlHost::TryCreateControl(QString::fromLatin1(kClassId), parent, nullptr);
    if (!control)
        return false;
    control->setGeometry(rect);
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

bool CPlotrix::SetRows(int columnCount, const QList<double>& cells, int rows, const RowLabelSource& labels)
{
    // The product is computed in qsizetype so that large counts do not overflow an int.
    if (!m_control || columnCount < 0 || rows < 0 || !labels || cells.size() != qsizetype(rows) * columnCount)
        return false;
    if (m_setRowsLabelled.isValid()) {
        // Stays false if the call itself fails.
        bool written = false;
        m_setRowsLabelled.invoke(m_control, Qt::DirectConnection, Q_RETURN_ARG(bool, written), Q_ARG(int, columnCount),
                                 Q_ARG(QList<double>, cells), Q_ARG(int, rows), Q_ARG(RowLabelSource, labels));
        return written;
    }
    // SetRow must come before SetRowLabel, which acts on the selected row. With two columns, row 2
    // column 1 is cell 5.
    for (int row = 0; row < rows; ++row) {
        SetRow(row);
        SetRowLabel(labels(row));
        for (int column = 0; column < columnCount; ++column)
            SetData1(column, row, cells[qsizetype(row) * columnCount + column]);
    }
    return true;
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
    return m_control && receiver
           && QObject::connect(m_control, SIGNAL(Command(quint32, QWidget*, QPoint)), receiver, slot);
}

void CPlotrix::Repaint()
{
    if (m_control)
        m_control->update();
}

// The direct connection finishes painting before returning, so painter need only live that long.
bool CPlotrix::Draw(QPainter* painter, const QRect& bounds) const
{
    return m_control && painter
           && QMetaObject::invokeMethod(m_control, "OnDraw", Qt::DirectConnection, Q_ARG(QPainter*, painter),
                                        Q_ARG(QRect, bounds));
}
