#include "platform/vectorstate.h"

namespace lexarion::platform {

void ClearUpperVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    // The lower halves, which hold every value this program's code keeps there, stay as they
    // are.
    if (hasAvx)
        __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

} // namespace lexarion::platform
