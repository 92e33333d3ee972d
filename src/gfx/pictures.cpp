#include "gfx/pictures.h"

namespace sirelle {

// The pictures come from the resource archive; until the archive reader is in,
// every sheet keeps the white it was created with.
int LoadSheets(int /*restore*/) {
    return 1;
}

} // namespace sirelle
