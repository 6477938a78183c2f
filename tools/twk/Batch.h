// twk --batch: one call a line from standard input, fields separated by TAB.
#pragma once

namespace twktool {

class Caller;

// Runs every line's call; 0 when all succeeded, 1 when any line failed.
int runBatch(Caller& caller);

} // namespace twktool
