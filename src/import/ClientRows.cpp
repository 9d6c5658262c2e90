/*
 * Fingerprints a client's stored Clients and Sessions rows so that two states of them can be told
 * apart, and checks whether a Clients row exists. Both functions run parameterized statements on
 * the database's connection, binding the ID parsed from its text. The fingerprint is a 64-bit
 * FNV-1a digest returned as 16 hex digits.
 */
#include "import/ClientRows.h"

#include "ado/ADODatabase.h"
#include "ado/Connection.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace {

// FNV-1a, 64 bits: enough to tell two states of one client apart.
class CDigest {
public:
    void AddNumber(std::uint64_t number)
    {
        // Bytes go in low byte first: 0x0102 adds 02, then 01, then six zero bytes.
        for (int shift = 0; shift < 64; shift += 8)
            AddByte(static_cast<unsigned char>(number >> shift));
    }
    // Every value carries its type and length, so that no two sequences of
    // values run together into the same bytes.
    void AddValue(const ado::StoredValue& value)
    {
        // index() tags which variant alternative this is; any alternative other than the four
        // below adds only this tag.
        AddNumber(value.index());
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            AddNumber(static_cast<std::uint64_t>(*integer));
        else if (const auto* real = std::get_if<double>(&value))
            AddNumber(std::bit_cast<std::uint64_t>(*real));
        else if (const auto* text = std::get_if<std::string>(&value))
            AddBytes(*text);
        else if (const auto* blob = std::get_if<ado::BlobValue>(&value))
            AddBytes(blob->bytes);
    }
    CString Hex() const
    {
        return CString::Formatted(L"%016llx", static_cast<unsigned long long>(m_state));
    }

private:
    void AddByte(unsigned char byte)
    {
        m_state ^= byte;
        m_state *= 0x100000001b3ULL;
    }
    void AddBytes(std::string_view bytes)
    {
        AddNumber(bytes.size());
        for (const char byte : bytes)
            AddByte(static_cast<unsigned char>(byte));
    }

    std::uint64_t m_state = 0xcbf29ce484222325ULL;
};

std::int64_t ClientIdOf(const CString& idText)
{
    // std::stoll throws for text that does not start with a number, or whose number is out of
    // range.
    return std::stoll(idText.ToUtf8());
}

ado::Connection& ConnectionOf(CADODatabase& db)
{
    const auto connection = db.GetConnection();
    // A database without a connection raises a COM error with E_POINTER instead of returning.
    if (!connection)
        ThrowComError(E_POINTER);
    return *connection;
}

// Runs a query on the client's ID and feeds every value of every row to `digest`.
int DigestRows(ado::Connection& connection, const std::string& sql, std::int64_t clientId, CDigest& digest)
{
    auto statement = connection.Prepare(sql);
    statement->Bind(1, clientId);
    int rows = 0;
    while (statement->Step()) {
        ++rows;
        // Each row starts with its column count.
        digest.AddNumber(static_cast<std::uint64_t>(statement->ColumnCount()));
        for (int column = 0; column < statement->ColumnCount(); ++column)
            digest.AddValue(statement->Column(column));
    }
    return rows;
}

}

CString FingerprintClientRows(CADODatabase& db, const CString& idText)
{
    ado::Connection& connection = ConnectionOf(db);
    const std::int64_t clientId = ClientIdOf(idText);
    CDigest digest;
    // The row count follows each table's values and marks where the Clients rows end and the
    // Sessions rows begin.
    digest.AddNumber(static_cast<std::uint64_t>(
        DigestRows(connection, "SELECT * FROM Clients WHERE ClientID = ?1", clientId, digest)));
    digest.AddNumber(static_cast<std::uint64_t>(
        DigestRows(connection, "SELECT * FROM Sessions WHERE ClientID = ?1 ORDER BY rowid", clientId, digest)));
    return digest.Hex();
}

bool ClientRowExists(CADODatabase& db, const CString& idText)
{
    auto statement = ConnectionOf(db).Prepare("SELECT 1 FROM Clients WHERE ClientID = ?1");
    statement->Bind(1, ClientIdOf(idText));
    // True when the query yields at least one row.
    return statement->Step();
}
