#pragma once

// A stable name for this computer, for the files that each computer sharing a synced user folder
// keeps of its own (its study log, its snapshot): the same at every start, different on two
// computers, and telling nothing about the computer itself.

#include <QString>

namespace lexarion {

// The environment variable that, when set to a valid id, names this computer instead.
inline constexpr char ComputerIdVariable[] = "LEXARION_COMPUTER_ID";

// The computer's id: LEXARION_COMPUTER_ID when it is a valid id, else twelve lowercase
// hexadecimal digits hashed from the system's machine id (/etc/machine-id, or D-Bus's), else from
// the host name when the system has no machine id.
QString ComputerId();

// True for an id that can stand in a file name on every system a synced folder may reach: 1 to
// 32 characters of ASCII letters, digits, '_' and '-'.
bool IsValidComputerId(const QString& id);

} // namespace lexarion
