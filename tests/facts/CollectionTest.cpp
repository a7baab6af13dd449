#include "Collection.h"
#include "EnvScope.h"

#include <ctime>
#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace {

// The time is UTC whatever the local zone, to the second, as ISO 8601 writes it.
TEST(Collection, TimeInUtcAsIso8601AndTheKernelsNames) {
    {
        const EnvScope zone("TZ", "Pacific/Chatham"); // +12:45 or +13:45: no slip of whole hours
        tzset();
        const std::pair<std::time_t, const char*> cases[] = {
            {0, "1970-01-01T00:00:00Z"},
            {951782399, "2000-02-28T23:59:59Z"},
            {1797366673, "2026-12-15T20:31:13Z"},
        };
        for (const auto& [when, text] : cases)
            EXPECT_EQ(CollectionAt(when).timeUtc, text) << when;
    }
    tzset();
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    const Collection collection = CollectionAt(0);
    EXPECT_EQ(collection.host, system.nodename);
    EXPECT_EQ(collection.kernelRelease, system.release);
    EXPECT_FALSE(collection.programVersion.empty());
}

} // namespace
