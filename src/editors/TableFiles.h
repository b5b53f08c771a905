// The whole-table reads and writes as the editors call them: from inside a button's click, where
// nothing may escape, so a failure of any kind comes back as a result to report.
#pragma once

#include <exception>
#include <string>

// A read's byte count, or -1 when the file could not be read at all.
template <typename Read>
long GuardedRead(Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return -1;
    }
}

// Whether the write went through; when not, `reason` says why.
template <typename Write>
bool GuardedWrite(Write write, std::string& reason) {
    try {
        return write();
    } catch (const std::exception& e) {
        reason = e.what();
        return false;
    }
}
