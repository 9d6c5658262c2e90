#include "platform/PathContainment.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

bool ResolvedPath(const CString& path, std::string& resolved)
{
    std::unique_ptr<char, decltype(&std::free)> real(realpath(path.ToUtf8().c_str(), nullptr), &std::free);
    if (!real)
        return false;
    resolved = real.get();
    return true;
}

}

bool IsInsideFolder(const CString& path, const CString& folder)
{
    std::string target;
    std::string root;
    if (!ResolvedPath(path, target) || !ResolvedPath(folder, root))
        return false;
    if (target == root)
        return true;
    if (root.back() != '/')
        root += '/';
    return target.compare(0, root.size(), root) == 0;
}
