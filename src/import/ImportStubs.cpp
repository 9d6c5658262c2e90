#include "app/TarnbyDlg.h"

// Stand-ins until the import operations land in this folder: the package is
// left as it is and the import pass reports that it did not complete.

void CTarnbyDlg::PreparePackageDatabase(CString)
{
}

bool CTarnbyDlg::MergeClientPackage()
{
    return false;
}
