#include "app/RunOutcome.h"
#include "app/TarnbyApp.h"
#include "platform/GraphicalPresenter.h"

#include <clocale>

namespace {

// The program's arguments as one text, as the main application hands them.
CString JoinArguments(int argc, char** argv)
{
    CString commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += L' ';
        commandLine += CString::FromUtf8(argv[i]);
    }
    return commandLine;
}

}

// Exit status 0 when the run met no failure (an empty run log), 1 otherwise.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    RegisterGraphicalPresenter();
    AfxWinMain(theApp, JoinArguments(argc, argv));
    return RunHadFailures() ? 1 : 0;
}
