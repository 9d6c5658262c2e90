#pragma once
#include "ado/StoredValue.h"

#include <string_view>

namespace ado {

// How SQLite converts a value written into a column, chosen by the words of
// the column's declared type.
enum class ColumnAffinity { Text, Numeric, Integer, Real, Blob };

ColumnAffinity AffinityOfDeclared(std::string_view declaredType);

// True when the value a statement binds is certain to read back, after the
// column's affinity, as AsStored(value) gives it. False where SQLite may turn
// it into another value (number-like text, text of a number, NaN, -0.0, ...):
// then only the database can say what it holds.
bool IsStoredAsPredicted(ColumnAffinity affinity, const StoredValue& value);
// For a value IsStoredAsPredicted accepts.
StoredValue AsStored(ColumnAffinity affinity, StoredValue value);

}
