// The Linux side of the POSIX file code (also the web build's, whose C library is Linux's).
#include "files/posix_files.h"

timespec ModificationTime(const struct stat& st) { return st.st_mtim; }
