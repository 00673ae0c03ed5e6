// The fill hooks: `pattern`, handed to ARSCAM, and `lbfill`, LABELBAR's box
// fill replaced by the program.
#pragma once

namespace kestrel {

// The area-scan callback (library convention: every argument by reference).
void pattern(float* xcra, float* ycra, int* ncra, int* iarea, int* igrp,
             int* nids);
// LABELBAR's box fill for one legend box.
void lbfill(int lbtype, float* xbox, float* ybox, int nvert, int indx);

}  // namespace kestrel
