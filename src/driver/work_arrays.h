// The static work space of the contour and shading sequence, sized for the
// largest plot and reused by every plot.
#pragma once

#include <array>

namespace kestrel {

constexpr int kLrwk = 15000;       // RWRK
constexpr int kLiwk = 7000;        // IWRK
constexpr int kLxyw = 15000;       // XWRK, YWRK
constexpr int kLids = 5;           // IAREA, IGRP
constexpr int kLama = 2000000;     // kst_area

extern std::array<float, kLrwk> RWRK;
extern std::array<int, kLiwk> IWRK;
extern std::array<float, kLxyw> XWRK;
extern std::array<float, kLxyw> YWRK;
extern std::array<int, kLids> IAREA;
extern std::array<int, kLids> IGRP;
// 28 hue, saturation, value triples handed to dfclrs; never filled: the
// negative band count the sequence passes tells dfclrs not to read it.
extern std::array<float, 3 * 28> HSVV;
// The area map of every plot that contours.
extern std::array<int, kLama> kst_area;

}  // namespace kestrel
