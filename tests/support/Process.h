#pragma once
#include <map>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

struct ProcessOptions {
    std::vector<std::string> args;             // args[0] is the program
    std::map<std::string, std::string> env;    // added to (or replacing in) the test's environment; an empty value removes the variable
    std::string input;                         // written to standard input, then closed
    std::string workingFolder;                 // empty: the test's own
};

// Runs a program to its end with pipes for its standard streams.
ProcessResult RunProcess(const ProcessOptions& options);
