/*
 * Ring-buffer bookkeeping: `head_` is the slot of the oldest message, and an index given to At
 * counts from there, wrapping round the array.
 */
#include "platform/common/message_queue.h"

namespace sirelle {

void MessageQueue::RemoveAt(size_t i) {
    for (size_t j = i; j + 1 < count_; ++j) At(j) = At(j + 1);
    --count_;
}

void MessageQueue::Push(const Message& m) {
    // Runs before the capacity test: taking the old move out frees a slot, so even a full queue
    // accepts its replacement.
    if (m.kind == MsgKind::MouseMove) {
        for (size_t i = 0; i < count_; ++i) {
            if (At(i).kind == MsgKind::MouseMove) {
                RemoveAt(i);
                break; // there is never more than one
            }
        }
    }
    if (count_ == kCapacity) {
        if (m.kind != MsgKind::Destroy && m.kind != MsgKind::Quit) return;
        head_ = (head_ + 1) % kCapacity;
        --count_;
    }
    At(count_) = m;
    ++count_;
}

bool MessageQueue::Pop(Message& out) {
    if (count_ == 0) return false;
    out = items_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return true;
}

} // namespace sirelle
