#pragma once
#include <clocale>
#include <string>

// Switches the whole process locale for one test and restores the previous
// one afterwards. Active() is false when the locale is not installed.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool Active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};

#define SKIP_UNLESS_LOCALE(scoped, name) \
    if (!(scoped).Active()) \
        GTEST_SKIP() << "locale " << (name) << " is not installed"
