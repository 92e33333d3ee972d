#include "game/name_entry.h"

namespace sirelle {

void GlyphCaught(Game&, char) {}

} // namespace sirelle
