/*
 * Reads in-memory schema rows forward, with the current row an index into them that starts at the
 * first row.
 */
#include "ado/SchemaRowset.h"

#include "ado/AdoErrors.h"

namespace ado {

void SchemaRowset::MoveNext()
{
    if (IsEOF())
        FailNoCurrentRecord();
    ++m_current;
}

VARIANT SchemaRowset::GetCollect(const CString& field) const
{
    // Names match case-insensitively; an unknown field fails with item not found even at EOF,
    // because the EOF check runs only once a name has matched.
    for (std::size_t i = 0; i < m_fieldNames.size(); ++i) {
        if (!m_fieldNames[i].EqualsNoCase(field))
            continue;
        if (IsEOF())
            FailNoCurrentRecord();
        return m_rows[m_current][i];
    }
    FailItemNotFound(field);
}

void SchemaRowset::Close()
{
    // Emptying the rows makes IsEOF true from then on.
    m_rows.clear();
    m_current = 0;
}

}
