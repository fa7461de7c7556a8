#include "export/processSettings.h"

#include <malloc.h>
#include <sys/resource.h>

void setUpProcess()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
}
