// bfcrdf: the background and foreground colours of workstation 1.
#pragma once

namespace kestrel {

// K = 0: background (index 0) white, foreground (index 1) black; any other
// K the reverse. Solid fill-area style in both cases.
void bfcrdf(int k);

}  // namespace kestrel
