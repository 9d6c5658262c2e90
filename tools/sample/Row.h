#pragma once
#include "platform/OleDateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sample {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// One row to insert: column names and values, in the order the columns are
// set. Rows of one table set the same columns in the same order.
class Row {
public:
    void Clear() { m_columns.clear(); m_values.clear(); }

    void Integer(const char* column, std::int64_t value) { Set(column, value); }
    void Real(const char* column, double value) { Set(column, value); }
    void Null(const char* column) { Set(column, std::monostate{}); }

    void Text(const char* column, std::optional<std::string_view> text)
    {
        if (text)
            Set(column, std::string(*text));
        else
            Null(column);
    }

    // Dates are stored as the application stores them: ISO text.
    void Date(const char* column, std::optional<DATE> date)
    {
        if (date)
            Set(column, DateToStorageText(*date));
        else
            Null(column);
    }

    const std::vector<const char*>& Columns() const { return m_columns; }
    const std::vector<Value>& Values() const { return m_values; }

private:
    void Set(const char* column, Value value)
    {
        m_columns.push_back(column);
        m_values.push_back(std::move(value));
    }

    std::vector<const char*> m_columns;
    std::vector<Value> m_values;
};

}
