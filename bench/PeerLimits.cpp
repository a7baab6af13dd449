// Writes the limits table's queries as the rows of a C array, for the plain
// EGL program (HeadlessPeer.cpp): it asks what the program asks, without
// sharing a line of the program's code at run time.
#include "LimitTable.h"

#include <cstdio>

int main() {
    std::printf("// Written by talmiro_peer_limits from the limits table: the queries a context answers.\n");
    for (const LimitRow& row : LimitTable()) {
        const bool desktop = row.sinceVersion != kExtensionOnly || !row.extension.empty();
        std::printf("{0x%04X, %d, %s, %s, %d, %s, %s}, // %.*s\n", row.glEnum, row.count,
                    row.type == LimitType::Float ? "true" : "false", row.indexed ? "true" : "false",
                    int(row.program), desktop ? "true" : "false", row.InEs() ? "true" : "false",
                    int(row.glName.size()), row.glName.data());
    }
    return 0;
}
