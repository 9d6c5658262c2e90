/*
 * Wraps a name in double quotes and doubles each quote inside: a"b becomes "a""b".
 */
#include "ado/Identifier.h"

namespace ado {

std::string QuoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char ch : name) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    quoted += '"';
    return quoted;
}

}
