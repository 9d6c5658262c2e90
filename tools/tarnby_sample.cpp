// Writes sample data for the import: a template database, an application data
// folder with clients, and a client package, the same for the same seed.
#include "records/DatabaseLayout.h"
#include "sample/ClientIds.h"
#include "sample/Options.h"
#include "sample/Random.h"
#include "sample/Side.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Random streams of one seed; their numbers must stay the same for the same
// seed to give the same sample.
enum Stream : std::uint64_t { kIds = 1, kAppValues, kAppBytes, kPackageValues, kPackageBytes };

// Builds a sample folder in a fixed order: it checks the output folder, makes its subfolders,
// writes an empty template, draws the client IDs for both sides, and then writes the application
// side and the package side with WriteSide before printing their counts. Each part uses its own
// Random built from the seed and a fixed stream number. Bad options end with exit 2, any exception
// while writing ends with exit 1, and success ends with 0.
void PrepareOutputFolder(const fs::path& out)
{
    // A folder that already exists but is empty is reused, while a missing one is created by
    // create_directories below together with all of its parent folders.
    if (fs::exists(out) && !fs::is_empty(out))
        throw std::runtime_error("'" + out.string() + "' is not empty; give a new folder");
    fs::create_directories(out / "app");
    fs::create_directories(out / "appdata/Quillmere/Lumivex/Clients");
    fs::create_directories(out / "package");
}

void WriteTemplate(const fs::path& path)
{
    std::string error;
    if (!CreateEmptyDatabase(path.string(), DatabaseLayout::Current, error))
        throw std::runtime_error(error);
}

void Report(const char* what, const sample::SideCounts& counts, const std::string& detail)
{
    // The format pads the name to 38 columns so that the counts of the separate lines line up.
    std::printf("  %-38s %ld clients, %ld sessions, %ld files%s\n", what, counts.clients, counts.sessions,
                counts.files, detail.c_str());
}

void WriteSample(const sample::Options& options)
{
    const fs::path out = options.out;
    PrepareOutputFolder(out);
    WriteTemplate(out / "app/Main.emp");

    // IDs for both sides are drawn together from the kIds stream, so the package can get IDs that
    // clash with the application's, and ids.clashing reports how many did.
    sample::Random idRandom(options.seed, kIds);
    const sample::ClientIds ids(idRandom, options.appClients, options.packageClients, options.clashPercent);

    sample::Side app;
    app.database = out / "appdata/Quillmere/Lumivex/csdb.qmr";
    app.clientFolders = out / "appdata/Quillmere/Lumivex/Clients";
    app.clientIds = ids.app;
    app.sessionsPerClient = options.sessions;
    // The second argument is 0 here, where the package passes subfolderFiles, so application
    // clients get no subfolder files.
    app.files = sample::ClientFiles(options.appFiles, 0);
    app.fileSize = sample::kAppFileSize;
    sample::Random appValues(options.seed, kAppValues), appBytes(options.seed, kAppBytes);
    const auto appCounts = sample::WriteSide(app, appValues, appBytes);

    sample::Side package;
    package.database = out / "package/Clients.dat";
    package.layout = options.older ? DatabaseLayout::Older : DatabaseLayout::Current;
    package.clientFolders = out / "package";
    package.clientIds = ids.package;
    package.sessionsPerClient = options.sessions;
    package.files = sample::ClientFiles(options.files, options.subfolderFiles);
    package.fileSize = options.fileSize;
    package.readOnlyFiles = true;
    sample::Random packageValues(options.seed, kPackageValues), packageBytes(options.seed, kPackageBytes);
    const auto packageCounts = sample::WriteSide(package, packageValues, packageBytes);
    // Read-only as on a CD, unless the import has to add the newer columns to it.
    if (!options.older)
        fs::permissions(package.database, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    std::printf("tarnby_sample: wrote %s (seed %ld)\n", out.c_str(), options.seed);
    std::printf("  %-38s empty template\n", "app/Main.emp");
    Report("appdata/Quillmere/Lumivex/csdb.qmr", appCounts, "");
    Report("package/Clients.dat", packageCounts,
           "; " + std::to_string(ids.clashing) + " with an ID the application has" + (options.older ? "; older layout" : ""));
}

}

int main(int argc, char** argv)
{
    sample::Options options;
    try {
        // Only invalid_argument is treated as a usage error, which prints the message and the
        // usage and returns 2.
        options = sample::ParseOptions(argc, argv);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tarnby_sample: %s\n", e.what());
        sample::PrintUsage(stderr);
        return 2;
    }
    if (options.help) {
        sample::PrintUsage(stdout);
        return 0;
    }
    try {
        WriteSample(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnby_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
