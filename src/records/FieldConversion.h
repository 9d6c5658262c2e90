#pragma once
#include "platform/CString.h"
#include "platform/OleDateTime.h"
#include "platform/Variant.h"

// The conversions of a column's value into the typed members of a record.
// Each returns false, leaving the output alone, for a value type it does not
// take; a failed in-place conversion (currency) raises CComError.
bool ConvertToDouble(VARIANT& value, double& output);
bool ConvertToLong(const VARIANT& value, long& output);
// A 16-bit column held in an int.
bool ConvertToShortInt(const VARIANT& value, int& output);
// An empty date format means "%Y-%m-%d %H:%M:%S". Text is moved out of the value.
bool ConvertToText(VARIANT& value, CString& output, const CString& dateFormat);
bool ConvertToDate(VARIANT& value, COleDateTime& output);
bool ConvertToBool(const VARIANT& value, bool& output);

// The value a typed member is stored as: empty text and an invalid date as
// NULL, an int as its low 16 bits.
VARIANT FieldVariantOf(const CString& value);
VARIANT FieldVariantOf(int value);
VARIANT FieldVariantOf(long value);
VARIANT FieldVariantOf(double value);
VARIANT FieldVariantOf(const COleDateTime& value);
VARIANT FieldVariantOf(bool value);
