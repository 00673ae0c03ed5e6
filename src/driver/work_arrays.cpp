#include "driver/work_arrays.h"

namespace kestrel {

std::array<float, kLrwk> RWRK;
std::array<int, kLiwk> IWRK;
std::array<float, kLxyw> XWRK;
std::array<float, kLxyw> YWRK;
std::array<int, kLids> IAREA;
std::array<int, kLids> IGRP;
std::array<float, 3 * 28> HSVV;
std::array<int, kLama> kst_area;

}  // namespace kestrel
