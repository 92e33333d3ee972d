// The help the player opens with F1 or a controller's Back, as every back end
// shows it: its pages (800x600 A8R8G8B8 pictures, drawn by the shell) laid
// over the last frame, and the rule by which presses turn them.
#pragma once

#include "platform/platform.h"

#include <cstddef>
#include <cstdint>

namespace sirelle {

constexpr size_t kHelpPagePixels = size_t(kFrameWidth) * kFrameHeight;

// `page` laid over `frame` by the page's alpha, into `out` (opaque, the
// frame's own layout); each of the three takes kHelpPagePixels.
void BlendHelpPage(const uint32_t* page, const uint32_t* frame, uint32_t* out);

// Which page shows: the first when opened; a press (a key, a click, a
// button) turns to the next, and the last returns to the game; Escape
// returns at once.
class HelpPager {
  public:
    explicit HelpPager(size_t pages) : pages_(pages) {}
    bool Showing() const { return page_ < pages_; }
    size_t Page() const { return page_; }
    void Press(bool escape) { page_ = escape ? pages_ : page_ + 1; }

  private:
    size_t pages_;
    size_t page_ = 0;
};

} // namespace sirelle
