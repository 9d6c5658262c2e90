#pragma once
#include "platform/Variant.h"

#include <string_view>

namespace ado {

// How a column's values become VARIANTs, from its declared type (case does not
// matter, a size in parentheses is ignored). VT_EMPTY: by the stored value.
VARTYPE VariantTypeOfDeclared(std::string_view declaredType);

// The ADO data type code a schema rowset reports for the declared type.
int AdoTypeOfDeclared(std::string_view declaredType);

// The size written in parentheses after the type name, 0 when there is none.
int DeclaredLength(std::string_view declaredType);

}
