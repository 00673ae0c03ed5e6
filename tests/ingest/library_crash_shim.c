/* Preloaded into kestrel-rec to stand for a netCDF library that crashes on
 * a damaged file, as the netCDF and HDF5 libraries do on some: opening a
 * file whose name ends in "crash.nc" dies by SIGSEGV inside nc_open. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <string.h>

int nc_open(const char* path, int mode, int* ncidp) {
  const size_t n = strlen(path);
  if (n >= 8 && strcmp(path + n - 8, "crash.nc") == 0) raise(SIGSEGV);
  int (*real)(const char*, int, int*) =
      (int (*)(const char*, int, int*))dlsym(RTLD_NEXT, "nc_open");
  return real(path, mode, ncidp);
}
