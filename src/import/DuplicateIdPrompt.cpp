/*
 * Builds the question asked when a package's client has the ID of a client already in the
 * application database. The caption and message template come from the loaded language module, or
 * from the built-in English text when that yields nothing. The client's ID goes in place of the
 * template's first "%s".
 */
#include "import/DuplicateIdPrompt.h"

#include "app/TarnbyDlg.h"
#include "platform/MessageBox.h"
#include "platform/ResourceStrings.h"

namespace {

constexpr UINT IDS_IMPORT_CAPTION = 584;
constexpr UINT IDS_DUPLICATE_ID = 594;

constexpr const wchar_t* kCaption = L"Import Client(s)";
constexpr const wchar_t* kTemplate =
    L"A Client with the same ID %s was found. Do you want to overwrite this client?\n"
    L"If you choose Yes, this client with all his/her sessions will be overwritten.\n"
    L"If you choose No, a new client ID will be assigned.";

// The template comes from the language library: only its first "%s" takes
// the ID, and any other '%' stands for itself.
CString InsertId(const CString& templateText, const CString& idText)
{
    const std::wstring& text = templateText.Str();
    // Example: for "ID %s or %s" and ID "7", at is 3, so the result is "ID 7 or %s".
    const auto at = text.find(L"%s");
    if (at == std::wstring::npos)
        return templateText;
    // at + 2 skips just the two characters of "%s".
    return CString(text.substr(0, at)) + idText + CString(text.substr(at + 2));
}

}

CString CTarnbyDlg::LoadLanguageString(unsigned int id)
{
    if (!m_hLangModule)
        return CString();
    AfxSetResourceHandle(m_hLangModule);
    const CString text = LoadResourceString(id);
    // The saved handle is put back only while ours is still set, so a handle the load changed is
    // left as it stands.
    if (AfxGetResourceHandle() == m_hLangModule)
        AfxSetResourceHandle(m_hSavedResource);
    return text;
}

bool AskToOverwriteClient(CTarnbyDlg& dlg, const CString& idText)
{
    CString caption = dlg.LoadLanguageString(IDS_IMPORT_CAPTION);
    // Empty when there is no language module or it lacks the string.
    if (caption.IsEmpty())
        caption = kCaption;
    CString templateText = dlg.LoadLanguageString(IDS_DUPLICATE_ID);
    if (templateText.IsEmpty())
        templateText = kTemplate;
    return MessageBox(InsertId(templateText, idText), caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}
