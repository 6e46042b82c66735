// The banner area in the running dialog: start-up state, the rotation's choices and timing,
// failures of single banners, the hit rectangle, the cursor, the click and the tooltip.
#include "BannerFixture.h"

#include "BannerArea.h"
#include "BannerList.h"
#include "Crt.h"
#include "TestHooks.h"
#include "_TDIB.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kHomeTip = "Kestrum's Homepage";

// Pixels within a few steps of the colour 0xRRGGBB (JPEG rounds solid colours slightly).
int CountNear(const QImage& image, unsigned rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::abs(qRed(p) - int(rgb >> 16 & 0xFF)) <= 12 && std::abs(qGreen(p) - int(rgb >> 8 & 0xFF)) <= 12 &&
                     std::abs(qBlue(p) - int(rgb & 0xFF)) <= 12;
        }
    }
    return count;
}

LPARAM At(int x, int y)
{
    return MAKELPARAM_POINT(x, y);
}

CPoint Middle(const CRect& rc)
{
    return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

TEST_F(BannerTest, StartUpStateShowsTheStartUpPictureUntilTheFirstChange)
{
    WriteSolidJpeg("berechnung13.dat", 20, 30);
    WriteSolidJpeg("one.jpg", 12, 14);
    WriteProgramFile("banner1.txt", BannerLine("one.jpg", "https://one.example/", "1000", "Eins") + "\n" +
                                        BannerLine("one.jpg", "https://one.example/", "1000", "Eins"));
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(dlg.m_rcBanner.Width(), 83);
        EXPECT_EQ(dlg.m_rcBanner.Height(), 554);
        CRect rcWindow;
        dlg.m_picBanner.GetWindowRect(&rcWindow);
        dlg.ScreenToClient(&rcWindow);
        EXPECT_EQ(rcWindow, dlg.m_rcBanner);

        ASSERT_NE(dlg.m_picBanner.m_pDib, nullptr);
        EXPECT_EQ(dlg.m_picBanner.m_pDib->m_nWidth, 20);
        EXPECT_EQ(dlg.m_picBanner.m_pDib->m_nHeight, 30);
        EXPECT_STREQ(dlg.m_picBanner.m_strUrl, QUORVEL_CLIENT_URL);
        EXPECT_EQ(BannerTip(dlg), kHomeTip);
        EXPECT_EQ(BannerTimer(dlg), 3000);

        dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(Middle(dlg.m_rcBanner).x, Middle(dlg.m_rcBanner).y));
        ASSERT_EQ(m_requests.size(), 1u);
        EXPECT_EQ(m_requests[0].verb, "open");
        EXPECT_EQ(m_requests[0].file, QUORVEL_CLIENT_URL);
        EXPECT_EQ(m_requests[0].parent, dlg.m_hWnd);
        EXPECT_EQ(m_requests[0].showCommand, SW_SHOWNORMAL);

        Tick(dlg);
        ASSERT_NE(dlg.m_picBanner.m_pDib, nullptr);
        EXPECT_EQ(dlg.m_picBanner.m_pDib->m_nWidth, 12);
        EXPECT_STREQ(dlg.m_picBanner.m_strUrl, "https://one.example/");
        EXPECT_EQ(BannerTip(dlg), "Eins");
        dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(Middle(dlg.m_rcBanner).x, Middle(dlg.m_rcBanner).y));
        ASSERT_EQ(m_requests.size(), 2u);
        EXPECT_EQ(m_requests[1].file, "https://one.example/");
    });
}

class StartUpPictureTest : public BannerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartUpPictureTest, WithoutADecodableStartUpPictureTheAreaIsPlain)
{
    if (std::string(GetParam()) == "garbage")
        WriteProgramFile("berechnung13.dat", "this is not a JPEG file at all");
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(dlg.m_picBanner.m_pDib, nullptr);
        EXPECT_EQ(BannerTip(dlg), kHomeTip);
        dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(dlg.m_rcBanner.left, dlg.m_rcBanner.top));
        ASSERT_EQ(m_requests.size(), 1u);
        EXPECT_EQ(m_requests[0].file, QUORVEL_CLIENT_URL);
    });
}

INSTANTIATE_TEST_SUITE_P(Pictures, StartUpPictureTest, ::testing::Values("missing", "garbage"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "garbage" ? "NotAJpeg" : "Missing";
                         });

// Under a fixed seed the choices are the program generator's numbers modulo the number of
// banners, and each change arms the timer with the display time of the banner just shown.
TEST_F(BannerTest, OrderAndTimingFollowTheGeneratorAndTheDisplayTimes)
{
    const std::vector<std::string> targets = {"https://a.example/", "https://b.example/", "https://c.example/"};
    const std::vector<long long> times = {1111, 2222, 3333};
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        WriteSolidJpeg(name, 8, 8);
    WriteProgramFile("banner1.txt", BannerLine("a.jpg", targets[0], "1111", "A") + "\n" +
                                        BannerLine("b.jpg", targets[1], "2222", "B") + "\n" +
                                        BannerLine("c.jpg", targets[2], "3333", "C") + "\n");
    constexpr unsigned kSeed = 20240301;
    constexpr int kSteps = 24;
    platform::srand(kSeed);
    std::vector<int> expected;
    for (int i = 0; i < kSteps; ++i)
        expected.push_back(platform::rand() % 3);

    std::vector<int> shown;
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(BannerTimer(dlg), 3000);
        platform::srand(kSeed);
        for (int i = 0; i < kSteps; ++i) {
            Tick(dlg);
            const std::string url = dlg.m_picBanner.m_strUrl.str();
            int index = -1;
            for (int k = 0; k < 3; ++k)
                if (url == targets[k])
                    index = k;
            ASSERT_NE(index, -1) << url;
            shown.push_back(index);
            EXPECT_EQ(BannerTip(dlg), std::string(1, char('A' + index)));
            EXPECT_EQ(BannerTimer(dlg), times[index]) << "after change " << i;
        }
    });
    EXPECT_EQ(shown, expected);
    // Not the file order, and every banner gets its turn.
    EXPECT_NE(shown, std::vector<int>({0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(std::find(shown.begin(), shown.end(), k), shown.end()) << k;
}

TEST_F(BannerTest, TheFirstChangeComesFromTheRunningTimer)
{
    WriteSolidJpeg("a.jpg", 8, 8);
    WriteProgramFile("banner1.txt", BannerLine("a.jpg", "https://a.example/", "60000") + "\n" +
                                        BannerLine("a.jpg", "https://a.example/", "60000"));
    RunDialog([&](CQuorvelDlg& dlg) {
        platform::testing::ProcessEvents(2500);
        EXPECT_STREQ(dlg.m_picBanner.m_strUrl, QUORVEL_CLIENT_URL) << "changed before 3000 ms";
        for (int i = 0; i < 40 && dlg.m_picBanner.m_strUrl != "https://a.example/"; ++i)
            platform::testing::ProcessEvents(100);
        EXPECT_STREQ(dlg.m_picBanner.m_strUrl, "https://a.example/");
        EXPECT_EQ(BannerTimer(dlg), 60000);
    });
}

TEST_F(BannerTest, ASingleBannerReplacesTheStartUpPictureAndStays)
{
    WriteSolidJpeg("berechnung13.dat", 20, 30);
    WriteSolidJpeg("only.jpg", 9, 11);
    WriteProgramFile("banner1.txt", "x;y\n" + BannerLine("only.jpg", "https://only.example/", "500", "Nur") + "\n");
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(BannerTimer(dlg), 3000);
        Tick(dlg);
        ASSERT_NE(dlg.m_picBanner.m_pDib, nullptr);
        EXPECT_EQ(dlg.m_picBanner.m_pDib->m_nWidth, 9);
        EXPECT_STREQ(dlg.m_picBanner.m_strUrl, "https://only.example/");
        EXPECT_EQ(BannerTip(dlg), "Nur");
        EXPECT_EQ(BannerTimer(dlg), -1);
    });
}

struct DisplayTimeCase {
    const char* name;
    const char* text;
    long long interval; // as the timer runs it
};

void PrintTo(const DisplayTimeCase& row, std::ostream* os)
{
    *os << "display time \"" << row.text << "\" -> interval " << row.interval;
}

class DisplayTimeTest : public BannerTest, public ::testing::WithParamInterface<DisplayTimeCase> {};

TEST_P(DisplayTimeTest, DisplayTimeIsReadAsAWholeNumberOfMilliseconds)
{
    const DisplayTimeCase& row = GetParam();
    WriteSolidJpeg("a.jpg", 8, 8);
    const std::string line = BannerLine("a.jpg", "https://a.example/", row.text);
    WriteProgramFile("banner1.txt", line + "\n" + line + "\n");
    RunDialog([&](CQuorvelDlg& dlg) {
        Tick(dlg);
        EXPECT_EQ(BannerTimer(dlg), row.interval);
    });
}

// 0 and text without digits give the platform's shortest interval (10 ms); a negative time,
// taken as unsigned, is clamped to the longest one, so that banner in effect stays.
INSTANTIATE_TEST_SUITE_P(
    Times, DisplayTimeTest,
    ::testing::Values(DisplayTimeCase{"Plain", "4500", 4500}, DisplayTimeCase{"Unit", "1500ms", 1500},
                      DisplayTimeCase{"Zero", "0", 10}, DisplayTimeCase{"NoDigits", "bald", 10},
                      DisplayTimeCase{"Empty", "", 10}, DisplayTimeCase{"Negative", "-1", 0x7FFFFFFF},
                      DisplayTimeCase{"Huge", "99999999999", 0x7FFFFFFF}),
    [](const ::testing::TestParamInfo<DisplayTimeCase>& info) { return std::string(info.param.name); });

TEST_F(BannerTest, MissingPicturesLeaveEverythingButTheTimer)
{
    WriteSolidJpeg("berechnung13.dat", 20, 30);
    WriteProgramFile("banner1.txt", BannerLine("gone.jpg", "https://gone.example/", "700", "Weg") + "\n" +
                                        BannerLine("gone.jpg", "https://gone.example/", "700", "Weg"));
    RunDialog([&](CQuorvelDlg& dlg) {
        const _TDIB* startup = dlg.m_picBanner.m_pDib;
        ASSERT_NE(startup, nullptr);
        for (int i = 0; i < 3; ++i) {
            Tick(dlg);
            EXPECT_EQ(dlg.m_picBanner.m_pDib, startup);
            EXPECT_STREQ(dlg.m_picBanner.m_strUrl, QUORVEL_CLIENT_URL);
            EXPECT_EQ(BannerTip(dlg), kHomeTip);
            EXPECT_EQ(BannerTimer(dlg), 700);
        }
    });
}

TEST_F(BannerTest, AnUndecodablePictureLeavesThePlainAreaWithTheBannersTargetAndTip)
{
    WriteSolidJpeg("berechnung13.dat", 20, 30);
    WriteProgramFile("broken.jpg", std::string("\xFF\xD8\xFF\xE0 truncated", 14));
    WriteProgramFile("banner1.txt", BannerLine("broken.jpg", "https://broken.example/", "800", "Kaputt") + "\n" +
                                        BannerLine("broken.jpg", "https://broken.example/", "800", "Kaputt"));
    RunDialog([&](CQuorvelDlg& dlg) {
        ASSERT_NE(dlg.m_picBanner.m_pDib, nullptr);
        const QImage before = BannerAreaImage(dlg);
        ASSERT_EQ(before.size(), QSize(79, 550));
        EXPECT_EQ(CountNear(before, 0x3366CC), 79 * 550) << "the start-up picture fills the area";
        Tick(dlg);
        EXPECT_EQ(dlg.m_picBanner.m_pDib, nullptr);
        EXPECT_STREQ(dlg.m_picBanner.m_strUrl, "https://broken.example/");
        EXPECT_EQ(BannerTip(dlg), "Kaputt");
        EXPECT_EQ(BannerTimer(dlg), 800);
        // The plain static: no trace of the old picture, the background with the template's
        // short text in one corner.
        const QImage after = BannerAreaImage(dlg);
        ASSERT_EQ(after.size(), QSize(79, 550));
        EXPECT_EQ(CountNear(after, 0x3366CC), 0);
        const QRgb background = after.pixel(78, 549);
        EXPECT_GT(CountNear(after, background & 0xFFFFFF), 79 * 550 * 95 / 100);
        EXPECT_LT(CountNear(after, background & 0xFFFFFF), 79 * 550) << "the text \"Static\" shows";
    });
}

TEST_F(BannerTest, PictureNamesMayUseBackslashesForSubdirectories)
{
    WriteSolidJpeg("bilder/werbung/sub.jpg", 7, 5);
    WriteProgramFile("banner1.txt", BannerLine("bilder\\werbung\\sub.jpg", "https://sub.example/", "900"));
    RunDialog([&](CQuorvelDlg& dlg) {
        Tick(dlg);
        ASSERT_NE(dlg.m_picBanner.m_pDib, nullptr);
        EXPECT_EQ(dlg.m_picBanner.m_pDib->m_nWidth, 7);
        EXPECT_STREQ(dlg.m_picBanner.m_strUrl, "https://sub.example/");
    });
}

struct TipCase {
    const char* name;
    std::string tip; // as the list holds it
};

void PrintTo(const TipCase& row, std::ostream* os)
{
    *os << row.name << " tooltip " << ::testing::PrintToString(row.tip);
}

class TipEncodingTest : public BannerTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipEncodingTest, UmlautsShowWhetherTheListIsUtf8OrWindows1252)
{
    WriteSolidJpeg("a.jpg", 8, 8);
    WriteProgramFile("banner1.txt", BannerLine("a.jpg", "https://a.example/", "1000", GetParam().tip));
    RunDialog([&](CQuorvelDlg& dlg) {
        Tick(dlg);
        EXPECT_EQ(BannerTip(dlg), "Lohnabrechnung für Ihr Büro – ab 4,90 €");
    });
}

INSTANTIATE_TEST_SUITE_P(Encodings, TipEncodingTest,
                         ::testing::Values(TipCase{"Utf8", "Lohnabrechnung für Ihr Büro – ab 4,90 €"},
                                           TipCase{"Windows1252", "Lohnabrechnung f\xFCr Ihr B\xFCro \x96 ab 4,90 \x80"}),
                         [](const ::testing::TestParamInfo<TipCase>& info) { return std::string(info.param.name); });

// Points relative to the hit rectangle: left and top edges are inside, right and bottom ones
// outside. Each row first rests the pointer in the middle of the area, so "outside" also shows
// that the hand goes away again.
enum class Edge { Left, Right, Top, Bottom };

struct EdgeCase {
    Edge xFrom;
    int dx;
    Edge yFrom;
    int dy;
    bool inside;
};

const char* EdgeName(Edge edge)
{
    switch (edge) {
    case Edge::Left:
        return "Left";
    case Edge::Right:
        return "Right";
    case Edge::Top:
        return "Top";
    case Edge::Bottom:
        return "Bottom";
    }
    return "?";
}

std::string Offset(int d)
{
    return d < 0 ? "Minus" + std::to_string(-d) : "Plus" + std::to_string(d);
}

// "x = Right + 0, y = Top + 5: outside" rather than the row's bytes.
void PrintTo(const EdgeCase& row, std::ostream* os)
{
    *os << "x = " << EdgeName(row.xFrom) << (row.dx < 0 ? " - " : " + ") << std::abs(row.dx) << ", y = "
        << EdgeName(row.yFrom) << (row.dy < 0 ? " - " : " + ") << std::abs(row.dy) << ": "
        << (row.inside ? "inside" : "outside");
}

std::string EdgeRowName(const ::testing::TestParamInfo<EdgeCase>& info)
{
    const EdgeCase& row = info.param;
    return std::string(EdgeName(row.xFrom)) + Offset(row.dx) + "_" + EdgeName(row.yFrom) + Offset(row.dy) + "_" +
           (row.inside ? "Inside" : "Outside");
}

class HitRectangleTest : public BannerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(HitRectangleTest, ClickAndHandCursorOnlyInsideTheArea)
{
    const EdgeCase& row = GetParam();
    RunDialog([&](CQuorvelDlg& dlg) {
        const CRect rc = dlg.m_rcBanner;
        ASSERT_FALSE(rc.IsRectEmpty());
        const int x = (row.xFrom == Edge::Right ? rc.right : rc.left) + row.dx;
        const int y = (row.yFrom == Edge::Bottom ? rc.bottom : rc.top) + row.dy;
        const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
        const LPARAM setCursor = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);

        dlg.SendMessage(WM_MOUSEMOVE, 0, At(Middle(rc).x, Middle(rc).y));
        EXPECT_EQ(dlg.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg.m_hWnd), setCursor), FALSE);
        EXPECT_EQ(GetCursor(), hand);

        dlg.SendMessage(WM_MOUSEMOVE, 0, At(x, y));
        EXPECT_EQ(g_ptMouse, CPoint(x, y));
        dlg.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg.m_hWnd), setCursor);
        EXPECT_EQ(GetCursor() == hand, row.inside);

        dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        dlg.SendMessage(WM_LBUTTONUP, 0, At(x, y));
        EXPECT_EQ(m_requests.size(), row.inside ? 1u : 0u);
    });
}

INSTANTIATE_TEST_SUITE_P(Edges, HitRectangleTest,
                         ::testing::Values(EdgeCase{Edge::Left, 0, Edge::Top, 0, true},
                                           EdgeCase{Edge::Right, -1, Edge::Bottom, -1, true},
                                           EdgeCase{Edge::Right, 0, Edge::Top, 5, false},
                                           EdgeCase{Edge::Left, 5, Edge::Bottom, 0, false},
                                           EdgeCase{Edge::Left, -1, Edge::Top, 5, false},
                                           EdgeCase{Edge::Left, 5, Edge::Top, -1, false}),
                         EdgeRowName);

} // namespace
