// agpwrt: AUTOGRAPH's text writer, drawn with PCHIQU a tenth smaller than
// asked, justified texts at constant spacing.
#include <algorithm>
#include <cstddef>

#include "contour/hooks.h"
#include "graphics/ncarg.h"

namespace kestrel {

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
