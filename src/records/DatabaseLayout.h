#pragma once
#include <string>

// The layouts of the databases this system reads and writes.
enum class DatabaseLayout {
    Current,  // [Clients] and [Sessions] as the application keeps them
    Older,    // a package whose [Sessions] predates the four newer columns
};

// Creates a new, empty database file with the tables of the layout. Fails,
// with a message in `error`, when the file exists already or cannot be made.
bool CreateEmptyDatabase(const std::string& path, DatabaseLayout layout, std::string& error);
