/*
 * Declares the HRESULTs, source names and throwing helpers shared by the connection, recordset and
 * fields code. Each failure they raise carries a code and source text that the layer above matches
 * on.
 */
#pragma once
#include "platform/ComError.h"
#include "platform/CString.h"
#include "platform/HResult.h"

// Failures of the stand-in's own objects, with the codes and descriptions the
// layer above expects of ADO.
namespace ado {

constexpr HRESULT adErrInvalidConnection = MakeHResult(0x800A0E7D);
// Connection raises XACT_E_NOTRANSACTION when CommitTrans, RollbackTrans or BeginSavepoint find no
// open transaction. It raises XACT_E_XTIONEXISTS when BeginTrans finds one already open.
constexpr HRESULT XACT_E_NOTRANSACTION = MakeHResult(0x8004D00E);
constexpr HRESULT XACT_E_XTIONEXISTS = MakeHResult(0x8004D013);

inline constexpr const wchar_t* kConnectionSource = L"ADODB.Connection";
inline constexpr const wchar_t* kRecordsetSource = L"ADODB.Recordset";
inline constexpr const wchar_t* kFieldsSource = L"ADODB.Fields";

// Each of these helpers is marked noreturn and always throws, so the compiler accepts it as a
// function's last statement.
[[noreturn]] void Fail(HRESULT code, const wchar_t* source, const CString& description);
[[noreturn]] void FailNoCurrentRecord();
[[noreturn]] void FailItemNotFound(const CString& name);
[[noreturn]] void FailObjectClosed(const wchar_t* source);
[[noreturn]] void FailObjectOpen(const wchar_t* source);
[[noreturn]] void FailInvalidArgument(const wchar_t* source, const CString& detail);

}
