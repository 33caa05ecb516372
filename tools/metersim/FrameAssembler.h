#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace metersim {

// Cuts the bytes of one link into request frames, as a meter's receiver
// does: a frame starts at "%" and ends before CR. Bytes outside a frame are
// line noise; a "%" inside a frame starts it again; a frame that grows past
// any request's length is dropped.
class FrameAssembler {
public:
    static constexpr int kMaxFrame = 256;

    std::vector<QByteArray> feed(QByteArrayView bytes);

private:
    QByteArray m_pending;
    bool m_inFrame = false;
};

} // namespace metersim
