#include "platform/common/help_view.h"

namespace sirelle {

// Mixes the colour channels by the page's alpha, leaving the top byte 0.
void BlendHelpPage(const uint32_t* page, const uint32_t* frame, uint32_t* out) {
    for (size_t i = 0; i < kHelpPagePixels; ++i) {
        const uint32_t h = page[i], g = frame[i];
        const uint32_t a = h >> 24;
        uint32_t blended = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t hc = (h >> shift) & 0xFF, gc = (g >> shift) & 0xFF;
            // Adding 127 rounds to nearest: page 200 over frame 100 at alpha 128 gives 38427 / 255
            // = 150.
            blended |= ((hc * a + gc * (255 - a) + 127) / 255) << shift;
        }
        out[i] = blended;
    }
}

} // namespace sirelle
