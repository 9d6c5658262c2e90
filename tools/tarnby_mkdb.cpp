// Creates an empty database with the application's layout: the template
// Main.emp, an empty application database, or a package of the older layout.
#include "records/DatabaseLayout.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Parses the command line into a database layout and one file path, then hands both to
// CreateEmptyDatabase. It turns the outcome into an exit code: 0 after creating the file or
// printing help, 1 with the reported error when creation fails, and 2 for any usage error.
void PrintUsage(std::FILE* out)
{
    std::fputs("usage: tarnby_mkdb [--older] FILE\n"
               "Creates FILE as an empty database with the [Clients] and [Sessions] tables.\n"
               "  --older  [Sessions] without FavouriteBased, FavouriteFileName,\n"
               "           PrescriptionID and IsReported, as in older client packages.\n"
               "FILE must not exist.\n",
               out);
}

}

int main(int argc, char** argv)
{
    DatabaseLayout layout = DatabaseLayout::Current;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        // --older may appear anywhere and more than once. The first argument not starting with '-'
        // is taken as the path, and a second such argument or any other dash option is a usage
        // error.
        if (std::strcmp(argv[i], "--older") == 0)
            layout = DatabaseLayout::Older;
        else if (!path && argv[i][0] != '-')
            path = argv[i];
        else {
            PrintUsage(stderr);
            return 2;
        }
    }
    if (!path) {
        PrintUsage(stderr);
        return 2;
    }
    std::string error;
    if (!CreateEmptyDatabase(path, layout, error)) {
        std::fprintf(stderr, "tarnby_mkdb: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
