/*
 * Runs a modal dialog without a screen. DoModal creates the window state, resets the result, calls
 * OnInitDialog, and then delivers timers until EndDialog sets the flag or no timer is left.
 */
#include "platform/Dialog.h"

#include "platform/WindowMessages.h"

#include <thread>

CDialog::CDialog(CDialogTemplate dialogTemplate, CWnd* pParentWnd)
    : m_template(std::move(dialogTemplate)), m_pParentWnd(pParentWnd)
{
}

std::intptr_t CDialog::DoModal()
{
    CreateState(m_template.m_strCaption, m_template.m_dwStyle, 0, m_template.m_rect, m_pParentWnd);
    // The reset lets one dialog object run DoModal again.
    m_bEnded = false;
    m_nResult = -1;
    OnInitDialog();
    RunModalLoop();
    DestroyState();
    return m_nResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nResult = nResult;
    m_bEnded = true;
}

void CDialog::RunModalLoop()
{
    while (!m_bEnded) {
        // Nothing but a timer can reach a headless dialog; without one it
        // would wait for ever.
        const auto timer = NextTimer();
        if (!timer)
            return;
        std::this_thread::sleep_until(timer->m_due);
        // Killing the timer before sending WM_TIMER means a handler that sets the timer again
        // keeps it.
        KillTimer(timer->m_nID);
        SendMessage(WM_TIMER, timer->m_nID, 0);
    }
}
