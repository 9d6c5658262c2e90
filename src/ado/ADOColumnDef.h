#pragma once
#include "platform/CString.h"

#include <cstdint>

// One column to add to a table. The ADO type code selects the SQL type.
struct CADOColumnDef {
    CString m_strName;
    std::int16_t m_nType = 0;
    std::int32_t m_lSize = 0;
    CString m_strDefault;
    int m_bNotNull = 0;
};

// ADO DataTypeEnum values the schema operations know.
enum ADODataType : std::int16_t {
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adDecimal = 14,
    adUnsignedTinyInt = 17,
    adWChar = 130,
    adVarWChar = 202,
    adLongVarWChar = 203,
};
