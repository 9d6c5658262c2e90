/*
 * Defines HRESULT and DWORD as fixed-width integers, along with the status codes the program
 * compares against. Failure codes have the top bit set, so as signed 32-bit values they are
 * negative, which is exactly what SUCCEEDED and FAILED test.
 */
#pragma once
#include <cstdint>

// Status codes of the component layer, with the values the system reports.
using HRESULT = std::int32_t;
using DWORD = std::uint32_t;

// Reinterprets the unsigned code as signed, so 0x80004005 becomes a negative HRESULT.
constexpr HRESULT MakeHResult(std::uint32_t code) { return static_cast<HRESULT>(code); }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// From here on every code has its top bit set and so counts as a failure.
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005);
constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);
constexpr HRESULT DB_E_ERRORSINCOMMAND = MakeHResult(0x80040E14);
constexpr HRESULT DB_E_NOTABLE = MakeHResult(0x80040E37);
constexpr HRESULT DB_E_INTEGRITYVIOLATION = MakeHResult(0x80040E2F);
constexpr HRESULT DB_E_DATAOVERFLOW = MakeHResult(0x80040E57);
// The database file is locked by another process.
constexpr HRESULT DB_E_TABLEINUSE = MakeHResult(0x80040E40);
// Jet: "Unrecognized database format" (a file that is not a database).
constexpr HRESULT JET_E_UNRECOGNIZED_FORMAT = MakeHResult(0x80004005);
constexpr HRESULT adErrInvalidArgument = MakeHResult(0x800A0BB9);
constexpr HRESULT adErrNoCurrentRecord = MakeHResult(0x800A0BCD);
constexpr HRESULT adErrItemNotFound = MakeHResult(0x800A0CC1);
constexpr HRESULT adErrObjectClosed = MakeHResult(0x800A0E78);
constexpr HRESULT adErrObjectOpen = MakeHResult(0x800A0E79);
constexpr HRESULT adErrFeatureNotAvailable = MakeHResult(0x800A0CB3);

// S_FALSE is 1 and so passes SUCCEEDED, though it is not S_OK.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
