// How the window scales the 640x480 picture to its area (--scaling): by whole numbers
// only, always to the exact fit, or by whole numbers unless that leaves much of the area
// empty (the default).
#pragma once

namespace pc::host {

enum class ScalingMode { integer, sharp, automatic };

}  // namespace pc::host
