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

// A sanitized build's programs run several times slower: a case that times its steps to land
// within a program's run stretches them by this much.
#ifdef __SANITIZE_ADDRESS__
inline constexpr int SlowerBy = 4;
#else
inline constexpr int SlowerBy = 1;
#endif

} // namespace lexarion::testing
