#pragma once
#include "ado/StoredValue.h"
#include "platform/CString.h"
#include "platform/Variant.h"

namespace ado {

// A stored value as the VARIANT of its column's type (VariantTypeOfDeclared):
// VT_NULL for NULL, VT_EMPTY for no value yet. A stored value the type cannot
// carry fails with DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW naming the column.
VARIANT VariantOfStored(const StoredValue& value, VARTYPE columnType, const CString& column);

// A VARIANT as the column stores it: dates as ISO text, yes/no as 1 and 0,
// VT_EMPTY and VT_NULL as NULL. Values the column cannot take fail as above.
StoredValue StoredOfVariant(const VARIANT& value, VARTYPE columnType, const CString& column);

}
