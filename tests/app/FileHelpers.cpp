/*
 * Small file and process helpers for the tests: whole-file reads and writes in binary mode. There
 * are also two guards that change the current directory or one environment variable and restore
 * the earlier state when destroyed.
 */
#include "FileHelpers.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps carriage returns and every other byte as stored.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Truncates any existing file; a failed open writes nothing and reports nothing.
    std::ofstream(path, std::ios::binary) << bytes;
}

CurrentDirectoryScope::CurrentDirectoryScope(const std::filesystem::path& folder)
    : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

CurrentDirectoryScope::~CurrentDirectoryScope()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when the earlier folder is gone.
    std::filesystem::current_path(m_previous, ignored);
}

EnvironmentScope::EnvironmentScope(std::string name, const char* value) : m_name(std::move(name))
{
    // A variable that is set but empty still counts as having a value and is restored as empty.
    if (const char* previous = std::getenv(m_name.c_str())) {
        m_bHadValue = true;
        m_previous = previous;
    }
    if (value != nullptr)
        setenv(m_name.c_str(), value, 1);
    else
        unsetenv(m_name.c_str());
}

EnvironmentScope::~EnvironmentScope()
{
    if (m_bHadValue)
        setenv(m_name.c_str(), m_previous.c_str(), 1);
    else
        unsetenv(m_name.c_str());
}
