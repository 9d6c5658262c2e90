#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace ado {

struct NullValue {
    friend bool operator==(const NullValue&, const NullValue&) = default;
};

struct BlobValue {
    std::string bytes;
    friend bool operator==(const BlobValue&, const BlobValue&) = default;
};

// A column value as SQLite holds it. std::monostate is "no value yet": the
// AutoNumber of a row that has not been saved.
using StoredValue = std::variant<std::monostate, NullValue, std::int64_t, double, std::string, BlobValue>;

}
