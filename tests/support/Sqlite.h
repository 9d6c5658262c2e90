#pragma once
#include <string>

// Direct access to a database file with a connection of the test's own, as
// another program would have.
void RunSql(const std::string& path, const std::string& sql);
// The first column of the first row as text; "<null>" for NULL, "<no row>"
// when the query gives nothing, "<error: ...>" when it fails.
std::string QueryText(const std::string& path, const std::string& sql);
