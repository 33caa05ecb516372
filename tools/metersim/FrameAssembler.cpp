/*
 * Splits a byte stream into request frames, keeping an unfinished one between calls, so that a
 * frame may arrive in several pieces.
 */
#include "tools/metersim/FrameAssembler.h"

#include "tools/metersim/Wire.h"

namespace metersim {

std::vector<QByteArray> FrameAssembler::feed(QByteArrayView bytes)
{
    std::vector<QByteArray> frames;
    for (char c : bytes) {
        if (c == wire::kStart) {
            m_pending = QByteArray(1, c);
            m_inFrame = true;
        } else if (!m_inFrame) {
            continue;
        } else if (c == wire::kCr) {
            frames.push_back(m_pending);
            m_pending.clear();
            m_inFrame = false;
        } else if (m_pending.size() >= kMaxFrame) {
            // The rest of the overlong frame is skipped until the next start byte.
            m_pending.clear();
            m_inFrame = false;
        } else {
            m_pending += c;
        }
    }
    return frames;
}

} // namespace metersim
