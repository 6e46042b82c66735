// Runs the real calculator dialog modally (offscreen) with a fresh settings store per test, and
// drives it the way a user does: focus, keys, clicks. The dialog's and the banner area's tests
// share it.
#pragma once

#include "CQuorvelDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and shows the dialog, runs body once it stands, then cancels it (unless body or the
    // dialog itself ended it). Returns DoModal's result; a dialog that never stands fails the test.
    INT_PTR RunDialog(const std::function<void(CQuorvelDlg&)>& body);
    // The same, but leaves the ending to the dialog itself; a watchdog ends it with
    // kWatchdogResult if it does not end within a few seconds.
    INT_PTR RunDialogUntilItEnds();
    static constexpr INT_PTR kWatchdogResult = 4711;

    // Focuses the field, selects its text and types text over it; an empty text deletes it.
    static void Type(CWnd& field, const char* text);
    static void PressKey(int qtKey);
    static CString Text(const CWnd& wnd);
    // Picks a country as the user does: the list's selection changes and it notifies the dialog.
    static void PickCountry(CQuorvelDlg& dlg, int index);
    // Sets the hidden thousands checkbox and notifies the dialog as a click on it would.
    static void ClickThousands(CQuorvelDlg& dlg, bool checked);
    // Focus id of the focused window, 0 when none.
    static int FocusId();

    static void Store(const char* key, const char* value);
    static void StoreInt(const char* key, int value);
    // The stored text, or "<none>" when the key is absent.
    static CString Stored(const char* key);
    static int StoredInt(const char* key, int def = -12345);

    static std::string ProgramDir();
    std::string m_strSettingsFile;
};
