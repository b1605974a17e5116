// The listing of active routines that follows a report: one line per
// routine, innermost first, in aligned columns.
#pragma once

#include <string_view>

#include "runtime/routine_stack.h"

namespace kavenor {

// The routine's name as a reader looks for it: `full` as the compiler
// names a function ("void kavenor::openSlot(Slot, std::string_view,
// OpenStatus)") without its return type, parameters, this project's
// namespace and anonymous namespaces ("openSlot"; "Dialogue::run" for a
// member). A view into `full`.
std::string_view shortRoutineName(std::string_view full);

// Writes the heading "module  routine  source  address" and one line per
// routine of `routines` to `fd`, each column as wide as its longest entry;
// the source is "file:line", the line where the routine was entered.
// Async-signal-safe: uses write(2) and no allocation.
void writeRoutineListing(int fd, const RoutineSnapshot& routines);

}  // namespace kavenor
