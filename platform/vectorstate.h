#pragma once

// The state of the processor's vector registers, which long runs of floating-point work depend
// on for their speed.

namespace lexarion::platform {

// On x86 processors with AVX: clears the upper halves of the vector registers. Code elsewhere in
// the process (libraries built for wider registers) can leave them in use; every plain SSE
// instruction after that, which is all of this program's floating-point code and the math
// library's calls into it, then waits on a merge with them and runs up to ten times slower.
// Called at the start of a long floating-point loop, on the thread that runs it. Does nothing
// on other processors.
void ClearUpperVectorState();

} // namespace lexarion::platform
