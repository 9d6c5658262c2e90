#pragma once
#include "platform/CString.h"
#include "platform/Variant.h"

#include <cstddef>
#include <vector>

namespace ado {

// The rows of a schema query (tables or columns), read forward.
class SchemaRowset {
public:
    explicit SchemaRowset(std::vector<CString> fieldNames) : m_fieldNames(std::move(fieldNames)) {}

    void AddRow(std::vector<VARIANT> values) { m_rows.push_back(std::move(values)); }

    bool IsEOF() const { return m_current >= m_rows.size(); }
    void MoveNext();
    // The current row's value of the field; adErrItemNotFound for a field the
    // rowset lacks, adErrNoCurrentRecord at EOF.
    VARIANT GetCollect(const CString& field) const;
    void Close();

private:
    std::vector<CString> m_fieldNames;
    std::vector<std::vector<VARIANT>> m_rows;
    std::size_t m_current = 0;
};

}
