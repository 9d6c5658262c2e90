/*
 * Reads the sample tool's command line into Options. ParseOptions builds the getopt_long table
 * from kNumberOptions, whose index doubles as the option's return code, and parses each count or
 * size through ParseNumber. It then checks the combination in CheckConsistency; --help returns at
 * once and skips that check. Every failure is a std::invalid_argument whose message is meant for
 * the user.
 */
#pragma once
#include "ClientIds.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <getopt.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sample {

struct Options {
    // Required; CheckConsistency rejects an empty value.
    std::string out;
    long appClients = 20;
    long sessions = 5;
    long packageClients = 10;
    long files = 3;
    long subfolderFiles = 2;
    // Bytes of each package file, 16 KiB by default.
    long fileSize = 16 * 1024;
    long appFiles = 2;
    long clashPercent = 10;
    bool older = false;
    long seed = 1;
    bool help = false;
};

// Size of each application client file, the 1 KiB that the usage text gives for --app-files.
inline constexpr long kAppFileSize = 1024;

inline void PrintUsage(std::FILE* stream)
{
    std::fputs(
        "usage: tarnby_sample --out DIR [options]\n"
        "Writes sample data for trying and measuring the import, the same for the same seed:\n"
        "  DIR/app/Main.emp                          the empty template database\n"
        "  DIR/appdata/Quillmere/Lumivex/csdb.qmr    an application database, with a folder\n"
        "                                            Clients/<id>/ of small files per client\n"
        "  DIR/package/Clients.dat                   a client package, with a folder <id>/ of\n"
        "                                            read-only files per client, as on a CD\n"
        "Run the import on it with TARNBY_COMMON_APPDATA=DIR/appdata and 'DIR/package*DIR/app'.\n"
        "\n"
        "  --out DIR              folder to write; it must be missing or empty\n"
        "  --app-clients N        clients of the application database (default 20)\n"
        "  --sessions S           sessions of every client, both databases (default 5)\n"
        "  --package-clients M    clients of the package (default 10)\n"
        "  --files F              files in each package client's folder (default 3)\n"
        "  --subfolder-files B    how many of those lie in a subfolder (default 2)\n"
        "  --file-size BYTES      size of each package file; K and M suffixes (default 16K)\n"
        "  --app-files A          files of 1 KiB in each application client's folder (default 2)\n"
        "  --clash K              percent of package clients whose ID the application\n"
        "                         database has too (default 10); the others have IDs it\n"
        "                         neither has nor will give to imported clients\n"
        "  --older                package [Sessions] without FavouriteBased, FavouriteFileName,\n"
        "                         PrescriptionID and IsReported; its Clients.dat stays writable,\n"
        "                         since the import adds those columns to it in place\n"
        "  --seed N               seed of every value, name and byte (default 1)\n"
        "  --help                 show this text\n",
        stream);
}

// A count or size: decimal digits, for sizes with an optional K (KiB) or M (MiB).
inline long ParseNumber(std::string_view option, std::string_view text, bool sizeSuffix)
{
    long multiplier = 1;
    // Only K, k and M count as suffixes; a lower-case m stays in the text and fails the digit
    // check below.
    if (sizeSuffix && !text.empty() && (text.back() == 'K' || text.back() == 'k' || text.back() == 'M')) {
        multiplier = text.back() == 'M' ? 1024 * 1024 : 1024;
        text.remove_suffix(1);
    }
    long value = 0;
    // from_chars accepts a leading minus but not a plus, so "-3" reaches the negative check and
    // "+3" fails at once.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The bound keeps the product at most 1e9: with M the largest count is 953, since
    // 1'000'000'000 / 1'048'576 truncates to 953. A bare "K" leaves empty text and fails too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0
        || value > 1'000'000'000 / multiplier)
        throw std::invalid_argument(std::string(option) + ": '" + std::string(text) + "' is not a count");
    // "16K" gives 16 * 1024 = 16384.
    return value * multiplier;
}

inline void CheckConsistency(const Options& options)
{
    if (options.out.empty())
        throw std::invalid_argument("--out is required");
    if (options.clashPercent > 100)
        throw std::invalid_argument("--clash: a percentage is at most 100");
    if (options.subfolderFiles > options.files)
        throw std::invalid_argument("--subfolder-files: more than --files");
    // Clashing IDs are drawn without repetition from the application's, so there must be at least
    // that many application clients. For example, 10 percent of 25 package clients is (250 + 50) /
    // 100 = 3.
    const long clashing = ClashingClients(options.packageClients, options.clashPercent);
    if (clashing > options.appClients)
        throw std::invalid_argument("--clash: " + std::to_string(clashing) + " clashing clients need as many"
                                    " application clients, there are " + std::to_string(options.appClients));
    // IDs grow by up to four per client, and the package's start above the
    // IDs that the import gives.
    if (4 * (options.appClients + 2 * options.packageClients) > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("too many clients for 32-bit client IDs");
}

// The options that take a count or a size, in the order of the usage text.
struct NumberOption {
    const char* name;
    // Pointer to the Options member that receives the parsed value.
    long Options::*field;
    bool sizeSuffix;
};

// Each entry's index is its getopt_long return code, 0 to 8, which lies below the character codes
// used for --out, --older and --help.
inline constexpr NumberOption kNumberOptions[] = {
    {"app-clients", &Options::appClients, false},
    {"sessions", &Options::sessions, false},
    {"package-clients", &Options::packageClients, false},
    {"files", &Options::files, false},
    {"subfolder-files", &Options::subfolderFiles, false},
    {"file-size", &Options::fileSize, true},
    {"app-files", &Options::appFiles, false},
    {"clash", &Options::clashPercent, false},
    {"seed", &Options::seed, false},
};

// Throws std::invalid_argument with a message for the user.
inline Options ParseOptions(int argc, char** argv)
{
    enum { kOut = 'o', kOlder = 'O', kHelp = 'h' };
    std::vector<option> longOptions;
    for (int i = 0; const auto& number : kNumberOptions)
        longOptions.push_back({number.name, required_argument, nullptr, i++});
    longOptions.push_back({"out", required_argument, nullptr, kOut});
    longOptions.push_back({"older", no_argument, nullptr, kOlder});
    longOptions.push_back({"help", no_argument, nullptr, kHelp});
    // getopt_long needs an entry of nulls and zeros to end the table.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    Options options;
    // Silences getopt's own messages; unknown options and missing values come back as a code that
    // the last branch turns into an exception.
    opterr = 0;
    // Restarts the scan at argv[1].
    optind = 1;
    // The short option string only adds -h, as a synonym of --help.
    for (int code; (code = getopt_long(argc, argv, "h", longOptions.data(), nullptr)) != -1;) {
        if (code >= 0 && code < static_cast<int>(std::size(kNumberOptions))) {
            const auto& number = kNumberOptions[code];
            options.*number.field = ParseNumber(std::string("--") + number.name, optarg, number.sizeSuffix);
        } else if (code == kOut) {
            options.out = optarg;
        } else if (code == kOlder) {
            options.older = true;
        } else if (code == kHelp) {
            options.help = true;
            // Returns before the consistency check, so --help works without --out.
            return options;
        } else {
            throw std::invalid_argument(std::string("unknown option or missing value: ") + argv[optind - 1]);
        }
    }
    // Arguments that are not options are refused.
    if (optind < argc)
        throw std::invalid_argument(std::string("unexpected argument: ") + argv[optind]);
    CheckConsistency(options);
    return options;
}

}
