/*
 * Tests CTarnbyDlg. Its constructor splits the command line into source and application folders at
 * the first '*'. LoadLanguageLibrary loads a resource library from g_szWorkingFolder and keeps its
 * handle, and DoModal runs the import once against a temporary common data folder. The
 * LanguageLibrary fixture saves and restores the global g_szWorkingFolder around each test,
 * because the dialog reads it.
 */
#include "FileHelpers.h"
#include "app/ProgramResources.h"
#include "app/RunLog.h"
#include "app/TarnbyDlg.h"
#include "app/WorkingFolder.h"
#include "platform/Graphics.h"
#include "platform/ResourceStrings.h"
#include "platform/WindowMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace fs = std::filesystem;

namespace {

struct SplitCase {
    const wchar_t* commandLine;
    const wchar_t* source;
    const wchar_t* app;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << '"' << CString(c.commandLine).ToUtf8() << '"';
}

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, SplitsAtTheFirstStarOnly)
{
    CTarnbyDlg dlg(GetParam().commandLine);

    EXPECT_EQ(dlg.m_strSourceFolder, GetParam().source);
    EXPECT_EQ(dlg.m_strAppFolder, GetParam().app);
    // The constructor leaves the data folder empty; DoModal fills it in, as the last test checks.
    EXPECT_TRUE(dlg.m_strDataFolder.IsEmpty());
}

// A line without a star gives two empty folders, a later star stays in the app folder, and spaces
// and quotes on either side are kept as they stand, not trimmed.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineSplit, ::testing::Values(
    SplitCase{L"/media/cdrom*/opt/lumivex", L"/media/cdrom", L"/opt/lumivex"},
    SplitCase{L"/media/cdrom*/opt/lumi*vex", L"/media/cdrom", L"/opt/lumi*vex"},
    SplitCase{L"*/opt/lumivex", L"", L"/opt/lumivex"},
    SplitCase{L"/media/cdrom*", L"/media/cdrom", L""},
    SplitCase{L"*", L"", L""},
    SplitCase{L"/media/cdrom /opt/lumivex", L"", L""},
    SplitCase{L"", L"", L""},
    SplitCase{L" \"/media/my cd\" * /opt/lumivex/ ", L" \"/media/my cd\" ", L" /opt/lumivex/ "}));

class LanguageLibrary : public ::testing::Test {
protected:
    // wcsncpy copies at most MAX_PATH characters; restoring the saved value in TearDown keeps a
    // changed working folder from reaching later tests.
    void SetUp() override { std::wcsncpy(m_saved, g_szWorkingFolder, MAX_PATH); }
    void TearDown() override { std::wcsncpy(g_szWorkingFolder, m_saved, MAX_PATH); }

    void UseWorkingFolder(const fs::path& folder)
    {
        std::wcsncpy(g_szWorkingFolder, CString::FromUtf8(folder.string()).GetString(), MAX_PATH);
    }

    TempDir m_folder;
    wchar_t m_saved[MAX_PATH];
};

#ifdef TARNBY_TEST_LANGUAGE_LIBRARY
TEST_F(LanguageLibrary, IsLoadedOnceFromTheWorkingFolder)
{
    // The built library is copied into the temporary folder under the file name that the dialog is
    // then asked to load.
    fs::copy_file(TARNBY_TEST_LANGUAGE_LIBRARY, m_folder / "LumivexLang.dll");
    UseWorkingFolder(m_folder.Path());
    CTarnbyDlg dlg(L"");

    ASSERT_TRUE(dlg.LoadLanguageLibrary(L"LumivexLang.dll"));
    const HMODULE loaded = dlg.m_hLangModule;
    ASSERT_NE(loaded, nullptr);
    // m_hSavedResource keeps the instance handle that was current before the library was loaded.
    EXPECT_EQ(dlg.m_hSavedResource, AfxGetInstanceHandle());
    // Removing the file before the second call shows that the second call reuses the handle it
    // already has instead of loading the file from disk again.
    fs::remove(m_folder / "LumivexLang.dll");

    EXPECT_TRUE(dlg.LoadLanguageLibrary(L"LumivexLang.dll"));
    EXPECT_EQ(dlg.m_hLangModule, loaded);
    wchar_t caption[64] = L"";
    EXPECT_GT(LoadString(loaded, 584, caption, 64), 0);
    EXPECT_STREQ(caption, L"Klient(en) importieren");
    // A string ID that the library lacks yields zero characters.
    EXPECT_EQ(LoadString(loaded, 9999, caption, 64), 0);
}
#endif

TEST_F(LanguageLibrary, MissingLibraryLeavesTheHandleNull)
{
    UseWorkingFolder(m_folder.Path());
    CTarnbyDlg dlg(L"");

    EXPECT_FALSE(dlg.LoadLanguageLibrary(L"LumivexLang.dll"));
    EXPECT_EQ(dlg.m_hLangModule, nullptr);
}

TEST(TarnbyDialog, ModalRunHidesTheDialogRunsOnceAndPutsEverythingBack)
{
    TempDir root;
    // TARNBY_COMMON_APPDATA points at the temporary root, so the data folder appears under it as
    // Quillmere/Lumivex.
    EnvironmentScope common("TARNBY_COMMON_APPDATA", root.Path().c_str());
    RegisterProgramStrings();
    const HCURSOR before = GetCursor();
    // Neither the cd nor the app folder exists, so the run writes a single error line to
    // import.log, yet DoModal still returns 0.
    CTarnbyDlg dlg(CString::FromUtf8((root / "cd").string() + "*" + (root / "app").string()));

    EXPECT_EQ(dlg.DoModal(), 0);

    // After the run the dialog is hidden, at the bottom, shrunk to zero size at 110,110 and
    // without WS_EX_APPWINDOW.
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.IsAtBottom());
    const CRect rect = dlg.GetWindowRect();
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 110);
    EXPECT_EQ(rect.Width(), 0);
    EXPECT_EQ(rect.Height(), 0);
    EXPECT_EQ(dlg.GetExStyle() & WS_EX_APPWINDOW, 0u);
    EXPECT_EQ(dlg.GetIcon(true), dlg.m_hIcon);
    EXPECT_EQ(dlg.GetIcon(false), dlg.m_hIcon);
    EXPECT_EQ(dlg.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LRESULT>(dlg.m_hIcon));
    EXPECT_EQ(dlg.m_nTimer, 1u);

    // The system menu holds exactly two items: a separator and then the About entry with command
    // ID 16.
    const CMenu* menu = dlg.GetSystemMenu(false);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 2);
    EXPECT_EQ(menu->Items()[0].m_nFlags, MF_SEPARATOR);
    EXPECT_EQ(menu->Items()[1].m_nID, 16u);
    EXPECT_EQ(menu->Items()[1].m_strText, L"&About Tarnby...");

    EXPECT_EQ(dlg.m_strDataFolder, CString::FromUtf8((root / "Quillmere/Lumivex").string()));
    EXPECT_TRUE(fs::is_directory(root / "Quillmere/Lumivex/Clients"));
    EXPECT_EQ(ReadBytes(root / "Quillmere/Lumivex/import.log"), "Internal error number 3. Cannot copy file.\n");
    // The run closes the log and puts back the cursor that was current before it started.
    EXPECT_FALSE(g_pLogFile);
    EXPECT_EQ(GetCursor(), before);
}

}
