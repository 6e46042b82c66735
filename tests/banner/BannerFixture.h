// Runs the real calculator dialog (offscreen) with banner files of the test's making in the
// program directory, which is the test executable's own directory. Tests of this executable
// take turns on that directory (a lock file), so that parallel runs never see each other's
// banner lists.
#pragma once

#include "DialogFixture.h"
#include "Shell.h"
#include "TestHooks.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

class BannerTest : public DialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the program directory (subdirectories are made) and removes it again
    // after the test.
    void WriteProgramFile(const std::string& name, const std::string& bytes);
    // A JPEG of the given size; pixel(x, y) gives its colour as 0xRRGGBB.
    void WriteJpeg(const std::string& name, int width, int height, const std::function<unsigned(int, int)>& pixel);
    void WriteSolidJpeg(const std::string& name, int width, int height, unsigned rgb = 0x3366CC);
    void RemoveProgramFile(const std::string& name);

    // The interval the banner timer runs with now, -1 when it is not set.
    static long long BannerTimer(const CQuorvelDlg& dlg);
    // The text the banner area's tool holds.
    static std::string BannerTip(const CQuorvelDlg& dlg);
    // One rotation tick as the timer delivers it.
    static void Tick(CQuorvelDlg& dlg);
    // What the banner area shows now, painted afresh: its 79 x 550 client pixels.
    static QImage BannerAreaImage(CQuorvelDlg& dlg);

    // The shell requests made since the test began.
    std::vector<platform::testing::ShellRequest> m_requests;

private:
    std::vector<std::string> m_written;
    int m_lockFd = -1;
};

// A banner line: free text, picture, target, display time, date, tooltip, a number.
std::string BannerLine(const std::string& picture, const std::string& target, const std::string& time,
                       const std::string& tip = "Tip");
