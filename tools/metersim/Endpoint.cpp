#include "tools/metersim/Endpoint.h"

#include "tools/metersim/LinkOutbox.h"

#include <QPointer>

namespace metersim {

Endpoint::Endpoint(FrameHandler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

void Endpoint::receive(FrameAssembler& assembler, QByteArrayView bytes, QObject* linkContext,
                       const std::function<void(const QByteArray&)>& write, const std::function<void()>& close)
{
    // Closing waits for the event loop, so that no link is torn down
    // inside its own read notification.
    const auto closeLater = [this, close, guard = QPointer<QObject>(linkContext)] {
        QMetaObject::invokeMethod(this, [close, guard] {
            if (guard)
                close();
        }, Qt::QueuedConnection);
    };
    for (const QByteArray& frame : assembler.feed(bytes)) {
        for (const Reply& reply : m_handler(frame)) {
            if (reply.closeLink && reply.delayMs <= 0) {
                closeLater();
                return;   // the meter hears nothing more on this link
            }
            LinkOutbox::of(linkContext, write, closeLater)->post(reply);
        }
    }
}

} // namespace metersim
