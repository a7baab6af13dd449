/*
 * Stamps a set of facts with program version, host, UTC time and kernel release; CollectionNow()
 * passes the current time to CollectionAt(), which takes the moment as an argument.
 */
#include "Collection.h"

#include "Version.h"

#include <sys/utsname.h>

namespace {

// ISO 8601 in UTC to the second: "2026-12-15T20:31:13Z".
std::string IsoTimeUtc(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

} // namespace

Collection CollectionAt(std::time_t when) {
    Collection collection;
    collection.programVersion = TALMIRO_VERSION;
    collection.timeUtc = IsoTimeUtc(when);
    utsname system{};
    // Where uname() fails, host and kernelRelease stay empty strings.
    if (uname(&system) == 0) {
        collection.host = system.nodename;
        collection.kernelRelease = system.release;
    }
    return collection;
}

Collection CollectionNow() {
    return CollectionAt(std::time(nullptr));
}
