#pragma once

#include "tools/metersim/FrameAssembler.h"
#include "tools/metersim/ProtocolEngine.h"

#include <QObject>
#include <functional>

namespace metersim {

// Runs one request frame through the meters; called on the simulator's thread.
using FrameHandler = std::function<std::vector<Reply>(QByteArrayView frame)>;

// A place where the program reaches the meters: a pseudo-terminal or a TCP
// port. Lives on the simulator's thread.
class Endpoint : public QObject {
    Q_OBJECT
public:
    explicit Endpoint(FrameHandler handler, QObject* parent = nullptr);

    // Breaks every link now, as a pulled cable would.
    virtual void dropLinks() = 0;

protected:
    // Bytes that arrived on a link. Replies go out through write, or close
    // the link, each at its time and in the order the line carries them;
    // both are cancelled when linkContext is destroyed first.
    void receive(FrameAssembler& assembler, QByteArrayView bytes, QObject* linkContext,
                 const std::function<void(const QByteArray&)>& write, const std::function<void()>& close);

private:
    FrameHandler m_handler;
};

} // namespace metersim
