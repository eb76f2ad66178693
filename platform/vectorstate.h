#pragma once

// The state of the processor's vector registers, which long runs of floating-point work depend
// on for their speed.

namespace lexarion::platform {

// On x86 processors with AVX: clears the upper halves of the vector registers. Library code
// built for the wider registers can leave them in use (Qt's hashing of a QString does, at every
// QHash lookup by a string); every plain SSE instruction after that, which is all of this
// program's floating-point code and the math library's exp and log, then waits on a merge with
// them, and a loop of them runs ten to thirty times slower. Called at the start of a long
// floating-point loop, on the thread that runs it. Does nothing on other processors.
void ClearUpperVectorState();

} // namespace lexarion::platform
