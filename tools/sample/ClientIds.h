#pragma once
#include "Random.h"

#include <set>
#include <vector>

namespace sample {

// K percent of M, rounded to the nearest client.
inline long ClashingClients(long packageClients, long clashPercent)
{
    return (packageClients * clashPercent + 50) / 100;
}

// Which ClientIDs the two databases hold. The application's IDs ascend with
// a few gaps (deleted clients). The package's clashing IDs are drawn from the
// application's; its other IDs lie above every ID the application has or will
// give to the imported clients, so that no client clashes by accident.
struct ClientIds {
    std::vector<long> app;
    std::vector<long> package;
    long clashing = 0;

    ClientIds(Random& random, long appClients, long packageClients, long clashPercent)
        : clashing(ClashingClients(packageClients, clashPercent))
    {
        long id = 0;
        for (long i = 0; i < appClients; ++i) {
            id += random.Percent(5) ? random.Between(2, 4) : 1;
            app.push_back(id);
        }
        for (long index : DistinctIndexes(random, clashing, appClients))
            package.push_back(app[static_cast<std::size_t>(index)]);
        id += packageClients;
        for (long i = clashing; i < packageClients; ++i) {
            id += random.Percent(5) ? random.Between(2, 4) : 1;
            package.push_back(id);
        }
    }

private:
    // `count` different numbers below `bound`, ascending (Floyd's sampling).
    static std::set<long> DistinctIndexes(Random& random, long count, long bound)
    {
        std::set<long> chosen;
        for (long j = bound - count; j < bound; ++j) {
            const long t = random.Between(0, j);
            chosen.insert(chosen.contains(t) ? j : t);
        }
        return chosen;
    }
};

}
