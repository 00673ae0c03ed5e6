#include "shading/setpat.h"

#include "shading/fillco.h"

namespace kestrel {
namespace {

// The order in which the 16 cells of a 4 x 4 tile take dots, (row, column):
// spread so that every density looks even.
constexpr int IFOT[16] = {1, 3, 3, 1, 2, 4, 4, 2, 2, 4, 4, 2, 3, 1, 1, 3};
constexpr int JFOT[16] = {1, 3, 1, 3, 2, 4, 2, 4, 1, 3, 1, 3, 2, 4, 2, 4};

}  // namespace

void setpat(Fillco& fillco, int ndens) {
  fillco.fill(0);
  if (ndens >= 1 && ndens <= 16) {
    for (int k = 1; k <= 17 - ndens; ++k) {
      const int i = IFOT[k - 1];
      const int j = JFOT[k - 1];
      fillco.at(i, j) = 1;
      fillco.at(i + 4, j) = 1;
      fillco.at(i, j + 4) = 1;
      fillco.at(i + 4, j + 4) = 1;
    }
  } else if (ndens == 17) {
    fillco.at(1, 1) = 1;
  }
}

}  // namespace kestrel
