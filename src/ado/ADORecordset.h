#pragma once
#include "platform/ComError.h"
#include "platform/CString.h"
#include "platform/HResult.h"
#include "platform/OleDateTime.h"
#include "platform/Variant.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CADODatabase;
namespace ado { class Connection; class Recordset; }

// A scrollable, updatable view of one table or query with one current row.
// Record classes derive from it, declare one member per column and bind them
// in ExchangeFields; the recordset loads the members after every move and
// stores them before every save.
class CADORecordset {
public:
    explicit CADORecordset(CADODatabase* pDatabase);
    virtual ~CADORecordset();
    CADORecordset(const CADORecordset&) = delete;
    CADORecordset& operator=(const CADORecordset&) = delete;

    virtual CString GetDefaultSource() const { return CString(); }
    virtual void ExchangeFields(bool& bLoad) { (void)bLoad; }
    void LoadFields();
    void StoreFields();

    bool Open(const wchar_t* source = nullptr, int option = 0, bool bReadOnly = false);
    void Close();
    bool IsOpen() const;
    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    long GetRecordCount();
    bool AddNew();
    void Edit() {}
    bool Update();
    bool Delete();
    bool SetFilter(const CString& criteria);
    bool SetBookmark(VARIANT bookmark);
    bool LocateRecord(const CString& criteria);

    [[noreturn]] void RaiseComError(const CComError& error, const CString& otherInfo);

    // Typed access to one column of the current row, by bare column name.
    // These and the binders below live with the records (src/records).
    bool GetFieldValue(const CString& column, double& value);
    bool GetFieldValue(const CString& column, long& value);
    bool GetFieldValue(const CString& column, int& value);
    bool GetFieldValue(const CString& column, CString& value, CString dateFormat);
    bool GetFieldValue(const CString& column, COleDateTime& value);
    bool GetFieldValue(const CString& column, bool& value);
    bool SetFieldValue(const CString& column, const CString& value);
    bool SetFieldValue(const CString& column, int value);
    bool SetFieldValue(const CString& column, long value);
    bool SetFieldValue(const CString& column, double value);
    bool SetFieldValue(const CString& column, const COleDateTime& value);
    bool SetFieldValue(const CString& column, bool value);
    bool PutFieldVariant(const CString& column, const VARIANT& value);

    const CString& GetSource() const { return m_strSource; }
    const CString& GetLastErrorText() const { return m_strLastError; }
    DWORD GetLastError() const { return m_dwLastError; }
    CADODatabase* GetDatabase() const { return m_pDatabase; }

protected:
    void ExchangeString(bool& bLoad, const wchar_t* column, CString& member);
    void ExchangeLong(bool& bLoad, const wchar_t* column, long& member, bool bReadOnly);
    void ExchangeShort(bool& bLoad, const wchar_t* column, short& member);
    void ExchangeFloat(bool& bLoad, const wchar_t* column, float& member);
    void ExchangeDateTime(bool& bLoad, const wchar_t* column, COleDateTime& member);
    void ExchangeBool(bool& bLoad, const wchar_t* column, int& member);

private:
    // A column a binder of ExchangeFields names, looked up in the open table
    // once: a record names every column on every row, always in one order.
    struct BoundColumn {
        std::wstring bracketedName;
        CString name;
        std::size_t index = 0;
    };
    // The recordset of the layer below; E_POINTER when there is none.
    ado::Recordset& Layer() const;
    // bColumnInErrors: a failure tells the column, as a read into an int does.
    const BoundColumn& BindColumn(const wchar_t* bracketedName, bool bColumnInErrors);
    std::size_t FieldIndex(const CString& column, bool bColumnInErrors);
    VARIANT ReadField(std::size_t index, const CString& column, bool bColumnInErrors);
    bool LoadField(std::size_t index, const CString& column, double& value);
    bool LoadField(std::size_t index, const CString& column, long& value);
    bool LoadField(std::size_t index, const CString& column, int& value);
    bool LoadField(std::size_t index, const CString& column, CString& value, const CString& dateFormat);
    bool LoadField(std::size_t index, const CString& column, COleDateTime& value);
    bool LoadField(std::size_t index, const CString& column, bool& value);
    bool StoreField(std::size_t index, const VARIANT& value);

    std::shared_ptr<ado::Recordset> m_pRecordset;
    CADODatabase* m_pDatabase;
    std::shared_ptr<ado::Connection> m_pConnection;
    VARIANT m_varBookmark;
    CString m_strLastError;
    DWORD m_dwLastError = 0;
    CString m_strSource;
    std::vector<BoundColumn> m_boundColumns;
    std::size_t m_nextBinder = 0;
};

// The bare column name: the bracketed name without its first and last character.
CString StripBrackets(const wchar_t* bracketedName);
