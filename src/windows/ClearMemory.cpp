// ClearMemory: glibc keeps freed memory for reuse; trimming returns it.
#include "windows/ClearMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ClearMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
