#include "data/preload.h"

#include "core/big_pages.h"
#include "data/pack.h"

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace sirelle {

namespace {

// Queued: nobody has started it. Working: one thread reads it, outside the
// lock. Done: its outcome waits here. Gone: handed out (or its last use
// drawn); the read-ahead no longer holds it.
enum class SlotState { Queued, Working, Done, Gone };

struct Slot {
    PreloadItem item;
    SlotState state = SlotState::Queued;
    bool read = false;
    int error = 0; // errno after a failed read, as the direct read leaves it
    uint8_t* data = nullptr;
    size_t size = 0;
    uint8_t* file = nullptr; // a picture's bytes, from BigPagesAllocate
    PictResult result = PictResult::Ok;
    PictRecord record; // its headers; the pixels stay in the file's bytes
    PictRows rows;
    int usesLeft = 0;
};

struct ReadAhead {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<Slot> slots; // never resized while the worker runs
    std::thread worker;
    bool stopping = false;
    bool active = false;

    // The process may end without the archive being closed, when a library
    // calls exit() (Xlib does when the display goes away under the game). The worker is then
    // stopped and waited for here, rather than left running, which would end the process in
    // std::terminate. Whatever it still holds goes with the process.
    ~ReadAhead() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (!worker.joinable()) return;
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach(); // the worker itself ended the process
        else
            worker.join();
    }
};
ReadAhead gAhead;

// Reads (and for a picture decodes) one entry. The caller has marked the
// slot Working, so no other thread touches it meanwhile.
void Fill(Slot& slot) {
    uint8_t* bytes = nullptr;
    size_t size = 0;
    errno = 0;
    if (!slot.item.picture) {
        slot.read = PackReadEntryFromFile(slot.item.name.c_str(), &bytes, &size);
        slot.error = errno;
        slot.data = bytes;
        slot.size = size;
        return;
    }
    // A picture is drawn straight from the file's bytes, which are kept (in
    // memory that fills cheaply) until its last drawing.
    slot.read = PackReadEntryToBigPages(slot.item.name.c_str(), &bytes, &size);
    slot.error = errno;
    if (!slot.read) return;
    slot.file = bytes;
    slot.result = ParsePict(slot.record, bytes, size, slot.rows);
}

void WorkerMain() {
    std::unique_lock lock(gAhead.mutex);
    for (Slot& slot : gAhead.slots) {
        if (gAhead.stopping) return;
        if (slot.state != SlotState::Queued) continue;
        slot.state = SlotState::Working;
        lock.unlock();
        Fill(slot);
        lock.lock();
        slot.state = SlotState::Done;
        gAhead.done.notify_all();
    }
}

// The slot of `name` with its outcome ready, or null when the read-ahead
// does not hold it. An entry still queued is read here and now rather than
// waited for; one in the worker's hands is waited for.
Slot* Claim(const char* name, std::unique_lock<std::mutex>& lock) {
    if (!gAhead.active) return nullptr;
    Slot* found = nullptr;
    for (Slot& slot : gAhead.slots)
        if (slot.item.name == name) {
            found = &slot;
            break;
        }
    if (!found || found->state == SlotState::Gone) return nullptr;
    if (found->state == SlotState::Queued) {
        found->state = SlotState::Working;
        lock.unlock();
        Fill(*found);
        lock.lock();
        found->state = SlotState::Done;
        gAhead.done.notify_all();
    }
    gAhead.done.wait(lock, [found] { return found->state != SlotState::Working; });
    return found->state == SlotState::Done ? found : nullptr;
}

void Release(Slot& slot) {
    std::free(slot.data);
    slot.data = nullptr;
    BigPagesFree(slot.file);
    slot.file = nullptr;
    slot.state = SlotState::Gone;
}

} // namespace

void PreloadStart(std::vector<PreloadItem> plan) {
    PreloadStop();
    std::lock_guard lock(gAhead.mutex);
    gAhead.slots.clear();
    gAhead.slots.reserve(plan.size());
    for (PreloadItem& item : plan) {
        Slot slot;
        slot.usesLeft = item.uses;
        slot.item = std::move(item);
        gAhead.slots.push_back(std::move(slot));
    }
    gAhead.stopping = false;
    gAhead.active = true;
    try {
        gAhead.worker = std::thread(WorkerMain);
    } catch (const std::system_error&) {
        // No thread to be had: each entry is then read when it is asked for.
    }
}

void PreloadStop() {
    {
        std::lock_guard lock(gAhead.mutex);
        if (!gAhead.active) return;
        gAhead.stopping = true;
    }
    if (gAhead.worker.joinable()) gAhead.worker.join();
    std::lock_guard lock(gAhead.mutex);
    for (Slot& slot : gAhead.slots) Release(slot);
    gAhead.slots.clear();
    gAhead.active = false;
    gAhead.stopping = false;
}

bool PreloadTakeEntry(const char* name, bool* read, uint8_t** outData, size_t* outSize) {
    std::unique_lock lock(gAhead.mutex);
    Slot* slot = Claim(name, lock);
    if (!slot || slot->item.picture) return false;
    *read = slot->read;
    if (slot->read) {
        if (outData)
            *outData = slot->data;
        else
            std::free(slot->data);
        if (outSize) *outSize = slot->size;
        slot->data = nullptr;
    } else {
        errno = slot->error;
    }
    slot->state = SlotState::Gone;
    return true;
}

PreloadedPicture PreloadBorrowPicture(const char* name) {
    std::unique_lock lock(gAhead.mutex);
    Slot* slot = Claim(name, lock);
    if (!slot || !slot->item.picture) return {};
    PreloadedPicture lent;
    lent.held = true;
    lent.read = slot->read;
    lent.result = slot->result;
    lent.record = &slot->record;
    lent.rows = slot->rows;
    return lent;
}

void PreloadReturnPicture(const char* name) {
    std::lock_guard lock(gAhead.mutex);
    for (Slot& slot : gAhead.slots)
        if (slot.item.name == name && slot.state == SlotState::Done) {
            if (--slot.usesLeft <= 0) Release(slot);
            return;
        }
}

} // namespace sirelle
