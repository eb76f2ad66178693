#pragma once

// What a sanitized build (scripts/sanitize.sh) cannot measure.

namespace lexarion::testing {

// AddressSanitizer keeps freed blocks aside and adds its shadow and red zones to every block, so
// the resident size of a sanitized build says nothing of the program's own: bounds on it are
// held in the plain build (scripts/test.sh), and the sanitized build checks the rest.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool ResidentSizeIsTheProgramsOwn = false;
#else
inline constexpr bool ResidentSizeIsTheProgramsOwn = true;
#endif

} // namespace lexarion::testing
