// The program's versions of CONPACK's line-label hook and AUTOGRAPH's
// replaceable hooks (the high/low label hook is in cpchhl.h).
// The library calls them through the entry points in driver/library_hooks.cpp.
#pragma once

#include <string_view>

namespace kestrel {

// Line labels: changes nothing.
void cpchil(int iflg);
// Numeric axis labels: changes nothing.
void agchnl(int iaxs, float vils, char* chrm, int mcim, int& ncim, int& ipxm,
            char* chre, int mcie, int& ncie);
// AUTOGRAPH text writer: PCHIQU at 0.9 x ISIZ, "CS" saved and restored.
void agpwrt(float xpos, float ypos, std::string_view chrs, int nchs, int isiz,
            int iori, int icen);

}  // namespace kestrel
