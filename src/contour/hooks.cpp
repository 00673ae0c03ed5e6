// The small hooks: cpchil and agchnl, which keep the library's texts, and
// agpwrt, AUTOGRAPH's text writer. cpchhl, the high/low labels, has a file
// of its own.
#include "contour/hooks.h"

#include <algorithm>
#include <cstddef>

#include "graphics/ncarg.h"

namespace kestrel {

// CONPACK's line-label hook. Line labels keep the texts that conls gave
// them.
void cpchil(int) {}

// AUTOGRAPH's numeric-label hook. The labels stay as AUTOGRAPH builds them;
// the hook exists so that the library's default is replaced by the
// program's own.
void agchnl(int, float, char*, int, int&, int&, char*, int, int&) {}

// AUTOGRAPH's text writer, drawn with PCHIQU a tenth smaller than asked,
// justified texts at constant spacing.
void agpwrt(float xpos, float ypos, std::string_view chrs, int nchs, int isiz,
            int iori, int icen) {
  // "CS" is saved and restored so that the constant spacing the high/low
  // hook leaves on survives an AUTOGRAPH text.
  const float cs = ncarg::pcgetr("CS - CONSTANT SPACING FLAG");
  ncarg::pcsetr("CS - CONSTANT SPACING FLAG", icen != 0 ? 1.25f : 0.0f);
  const std::size_t n =
      std::min(chrs.size(), static_cast<std::size_t>(std::max(nchs, 0)));
  ncarg::pchiqu(xpos, ypos, chrs.substr(0, n), 0.9f * static_cast<float>(isiz),
                static_cast<float>(iori), static_cast<float>(icen));
  ncarg::pcsetr("CS - CONSTANT SPACING FLAG", cs);
}

}  // namespace kestrel
