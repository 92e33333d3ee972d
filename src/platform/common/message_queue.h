// A bounded message queue with the mouse-move coalescing of a desktop window:
// at most one move is ever pending, and a new move replaces it with the latest
// position (taking its place behind any button messages queued meanwhile), so
// the game never runs several frames behind the pointer. Buttons and all
// other messages keep their order.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstddef>

namespace sirelle {

class MessageQueue {
  public:
    static constexpr size_t kCapacity = 256;

    // Adds a message. When the queue is full the message is dropped, except
    // Destroy and Quit, which replace the oldest entry so that closing the
    // window is never lost.
    void Push(const Message& m);
    // Takes the oldest message; false when empty.
    bool Pop(Message& out);
    size_t Size() const { return count_; }
    bool Empty() const { return count_ == 0; }
    void Clear() { head_ = count_ = 0; }

  private:
    Message& At(size_t i) { return items_[(head_ + i) % kCapacity]; }
    void RemoveAt(size_t i);

    std::array<Message, kCapacity> items_{};
    size_t head_ = 0;
    size_t count_ = 0;
};

} // namespace sirelle
