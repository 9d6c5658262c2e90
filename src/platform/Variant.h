/*
 * Defines the tagged value that carries one column: vt names which union member holds the value,
 * and text lives apart in bstrVal. Each From factory sets the tag and its member together, so a
 * value built through them reads back under its own tag; Clear returns any value to VT_EMPTY with
 * empty text.
 */
#pragma once
#include "platform/CString.h"

#include <cstdint>

using VARTYPE = std::uint16_t;
using DATE = double;
using VARIANT_BOOL = std::int16_t;

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_DECIMAL = 14,
    VT_UI1 = 17,
    VT_UI4 = 19,
    VT_INT = 22,
};

// Booleans are stored as all bits set or zero; the record converters compare with VARIANT_TRUE
// exactly, so any other non-zero boolVal reads as false.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// Currency: a 64-bit count of ten-thousandths.
struct CY {
    std::int64_t int64;
};

// 96-bit scaled integer; negative exactly when sign is DECIMAL_NEG.
struct DECIMAL {
    std::uint8_t scale;
    std::uint8_t sign;
    std::uint32_t Hi32;
    std::uint64_t Lo64;
};
// Only this exact byte marks a negative DECIMAL; any other sign value reads as positive.
constexpr std::uint8_t DECIMAL_NEG = 0x80;

// The value that carries a column between the database and the records.
// The scalar alternatives share storage as the platform's union does; text
// is held by value.
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        std::uint8_t bVal;
        std::int16_t iVal;
        std::int32_t lVal;
        float fltVal;
        double dblVal;
        CY cyVal;
        DATE date;
        VARIANT_BOOL boolVal;
        std::uint32_t ulVal;
        std::int32_t intVal;
        DECIMAL decVal;
    };
    CString bstrVal;

    // Value-initialises decVal, at 16 bytes the widest member, so a new value starts with the
    // whole union zeroed.
    VARIANT() : decVal() {}

    static VARIANT Null() { VARIANT v; v.vt = VT_NULL; return v; }
    static VARIANT FromI2(std::int16_t value) { VARIANT v; v.vt = VT_I2; v.iVal = value; return v; }
    static VARIANT FromI4(std::int32_t value) { VARIANT v; v.vt = VT_I4; v.lVal = value; return v; }
    static VARIANT FromR4(float value) { VARIANT v; v.vt = VT_R4; v.fltVal = value; return v; }
    static VARIANT FromR8(double value) { VARIANT v; v.vt = VT_R8; v.dblVal = value; return v; }
    static VARIANT FromDate(DATE value) { VARIANT v; v.vt = VT_DATE; v.date = value; return v; }
    static VARIANT FromBool(bool value) { VARIANT v; v.vt = VT_BOOL; v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; return v; }
    static VARIANT FromText(CString value) { VARIANT v; v.vt = VT_BSTR; v.bstrVal = std::move(value); return v; }
    static VARIANT FromCurrency(std::int64_t tenThousandths) { VARIANT v; v.vt = VT_CY; v.cyVal.int64 = tenThousandths; return v; }

    bool IsNullOrEmpty() const { return vt == VT_NULL || vt == VT_EMPTY; }
    void Clear() { *this = VARIANT(); }
};
