/*
 * Checks the modal loop of CDialog through a dialog that starts zero-delay timers in OnInitDialog
 * and records each identifier that reaches OnTimer. Once a chosen count is reached, OnTimer ends
 * the dialog with 42. The tests expect DoModal to return that result. They expect -1 when every
 * timer has fired and nothing ended the dialog, and they expect a timer killed before the loop
 * never to be delivered.
 */
#include "platform/Dialog.h"
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A dialog that starts the given timers and records what reaches OnTimer.
class TimerDialog : public CDialog {
public:
    // endAfter is the delivery count at which OnTimer ends the dialog. A value of 0 never matches,
    // because the first delivery already makes the size 1, so the dialog then runs until its
    // timers are spent.
    TimerDialog(std::vector<UINT_PTR> timers, int endAfter)
        : CDialog(CDialogTemplate{1, L"test", WS_POPUP | WS_VISIBLE, {0, 0, 10, 10}}, nullptr),
          m_aTimers(std::move(timers)),
          m_nEndAfter(endAfter)
    {
    }

    bool OnInitDialog() override
    {
        for (UINT_PTR id : m_aTimers)
            SetTimer(id, 0, nullptr);
        return true;
    }

    std::vector<UINT_PTR> m_aDelivered;

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        m_aDelivered.push_back(nIDEvent);
        // Ends with 42 only on exactly the m_nEndAfter-th delivery; later deliveries do not call
        // EndDialog again.
        if (static_cast<int>(m_aDelivered.size()) == m_nEndAfter)
            EndDialog(42);
    }

private:
    std::vector<UINT_PTR> m_aTimers;
    int m_nEndAfter;
};

TEST(ModalDialog, EndsWithTheResultGivenInOnTimer)
{
    TimerDialog dialog({1}, 1);

    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.m_aDelivered, std::vector<UINT_PTR>{1});
}

TEST(ModalDialog, DeliversEachTimerOnceAndEndsWhenNoneIsLeft)
{
    TimerDialog dialog({1, 2}, 0);

    EXPECT_EQ(dialog.DoModal(), -1);
    ASSERT_EQ(dialog.m_aDelivered.size(), 2u);
    // Only 1 and 2 were started, so a sum of 3 over two deliveries comes only from one of each, in
    // either order.
    EXPECT_EQ(dialog.m_aDelivered[0] + dialog.m_aDelivered[1], 3u);
}

TEST(ModalDialog, KilledTimerIsNotDelivered)
{
    class KillingDialog : public TimerDialog {
    public:
        KillingDialog() : TimerDialog({1, 2}, 1) {}
        bool OnInitDialog() override
        {
            TimerDialog::OnInitDialog();
            // Timer 2 is killed after both were started but before the loop runs, so only timer 1
            // reaches OnTimer and ends the dialog.
            return KillTimer(2);
        }
    } dialog;

    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_EQ(dialog.m_aDelivered, std::vector<UINT_PTR>{1});
}

}
