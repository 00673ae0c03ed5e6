// fillco: the 8 x 8 dot pattern DOTPAT that dot fills hand to SOFTFILL.
#pragma once

namespace kestrel {

struct Fillco {
  // DOTPAT(i, j) is dotpat[j-1][i-1]: the first index runs fastest in
  // memory, as SFSETP reads the pattern. 1 draws a dot.
  int dotpat[8][8];

  Fillco() { fill(1); }  // all cells 1 until the first dot fill
  void fill(int v) {
    for (auto& column : dotpat)
      for (int& cell : column) cell = v;
  }
  // DOTPAT(i, j) with the 1-based indices of the pattern.
  int& at(int i, int j) { return dotpat[j - 1][i - 1]; }
  int at(int i, int j) const { return dotpat[j - 1][i - 1]; }
};

}  // namespace kestrel
