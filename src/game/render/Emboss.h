#pragma once
// A bevelled copy of a picture: the top and left edges lightened, the bottom
// edge darkened and a dark vertical line at a chosen column, so that a filled
// area (the power bar) looks raised.
#include "platform/Picture.h"

namespace Emboss {

// Returns a new picture of the source's size; the source is not changed.
// Column depth - 1 receives the dark line; a depth outside 1 to the width
// draws no line. Each pass reads what the earlier ones wrote, and every
// channel is held within 0 to 255 after each pass.
PicturePtr EmbossPict(const Picture &picture, int depth);

}
