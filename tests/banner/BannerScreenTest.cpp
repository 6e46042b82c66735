// The banner area on screen: what it paints, and real pointer input over it.
#include "BannerFixture.h"

#include "BannerArea.h"
#include "BannerList.h"
#include "TestHooks.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// The widget under a point of the dialog's client area, and that point in its coordinates.
struct WidgetPoint {
    QWidget* widget = nullptr;
    QPoint local;
};

WidgetPoint WidgetAt(CQuorvelDlg& dlg, CPoint client)
{
    CPoint screen = client;
    dlg.ClientToScreen(&screen);
    QWidget* widget = QApplication::widgetAt(screen.x, screen.y);
    if (widget == nullptr)
        return {};
    return {widget, widget->mapFromGlobal(QPoint(screen.x, screen.y))};
}

bool Near(QRgb pixel, unsigned rgb)
{
    return std::abs(qRed(pixel) - int(rgb >> 16 & 0xFF)) <= 12 && std::abs(qGreen(pixel) - int(rgb >> 8 & 0xFF)) <= 12 &&
           std::abs(qBlue(pixel) - int(rgb & 0xFF)) <= 12;
}

TEST_F(BannerTest, APictureOfAnySizeFillsExactly79By550PixelsOfTheClientArea)
{
    // Quadrants, so that the corners of the stretched picture show where it ends.
    // The quadrants meet on JPEG block edges, so that every block is one flat colour.
    WriteJpeg("quad.jpg", 32, 64, [](int x, int y) {
        return y < 32 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kYellow);
    });
    WriteProgramFile("banner1.txt", BannerLine("quad.jpg", "https://quad.example/", "5000"));
    RunDialog([&](CQuorvelDlg& dlg) {
        Tick(dlg);
        CRect rcClient;
        dlg.m_picBanner.GetClientRect(&rcClient);
        EXPECT_EQ(rcClient.Width(), 79);
        EXPECT_EQ(rcClient.Height(), 550);

        CPoint origin(0, 0);
        dlg.m_picBanner.ClientToScreen(&origin);
        const WidgetPoint at = WidgetAt(dlg, CPoint(dlg.m_rcBanner.left + 5, dlg.m_rcBanner.top + 5));
        ASSERT_NE(at.widget, nullptr);
        QWidget* top = at.widget->window();
        const QImage image = top->grab().toImage();
        const QPoint o = top->mapFromGlobal(QPoint(origin.x, origin.y)) * image.devicePixelRatio();
        auto pixel = [&](int x, int y) { return image.pixel(o.x() + x, o.y() + y); };

        EXPECT_TRUE(Near(pixel(0, 0), kRed)) << std::hex << pixel(0, 0);
        EXPECT_TRUE(Near(pixel(78, 0), kGreen)) << std::hex << pixel(78, 0);
        EXPECT_TRUE(Near(pixel(0, 549), kBlue)) << std::hex << pixel(0, 549);
        EXPECT_TRUE(Near(pixel(78, 549), kYellow)) << std::hex << pixel(78, 549);
        // The quadrants meet in the middle of the stretched picture.
        EXPECT_TRUE(Near(pixel(37, 272), kRed));
        EXPECT_TRUE(Near(pixel(41, 277), kYellow));
        // One pixel further the picture has ended.
        EXPECT_FALSE(Near(pixel(79, 0), kGreen)) << std::hex << pixel(79, 0);
        EXPECT_FALSE(Near(pixel(79, 549), kYellow)) << std::hex << pixel(79, 549);
        EXPECT_FALSE(Near(pixel(0, 550), kBlue)) << std::hex << pixel(0, 550);
        EXPECT_FALSE(Near(pixel(-1, 0), kRed)) << std::hex << pixel(-1, 0);
        EXPECT_FALSE(Near(pixel(0, -1), kRed)) << std::hex << pixel(0, -1);
    });
}

// The pointer over the picture: its moves and clicks reach the dialog (the area is a plain
// static, not a notifying one), the tooltip shows the current text, a click opens the target.
TEST_F(BannerTest, RealPointerOverTheAreaShowsTheTipAndClicksOpenTheTarget)
{
    WriteSolidJpeg("a.jpg", 8, 8);
    WriteProgramFile("banner1.txt", BannerLine("a.jpg", "https://a.example/", "60000", "Kestrum Kasse – für Ihr Geschäft"));
    RunDialog([&](CQuorvelDlg& dlg) {
        const CPoint inside((dlg.m_rcBanner.left + dlg.m_rcBanner.right) / 2, dlg.m_rcBanner.top + 40);
        const WidgetPoint at = WidgetAt(dlg, inside);
        ASSERT_NE(at.widget, nullptr);

        QTest::mouseMove(at.widget, at.local);
        platform::testing::ProcessEvents(50);
        EXPECT_EQ(g_ptMouse, inside);
        for (int i = 0; i < 30 && platform::testing::GetShownToolTipText(*dlg.m_pToolTip).empty(); ++i)
            platform::testing::ProcessEvents(100);
        EXPECT_EQ(platform::testing::GetShownToolTipText(*dlg.m_pToolTip), "Kestrum's Homepage");
        QTest::mouseClick(at.widget, Qt::LeftButton, Qt::NoModifier, at.local);
        ASSERT_EQ(m_requests.size(), 1u);
        EXPECT_EQ(m_requests[0].file, QUORVEL_CLIENT_URL);

        // A click puts the tip away until the pointer leaves the area; coming back shows the
        // text of the banner that has replaced the start-up picture meanwhile.
        Tick(dlg);
        const WidgetPoint outside = WidgetAt(dlg, CPoint(dlg.m_rcBanner.right + 4, inside.y));
        ASSERT_NE(outside.widget, nullptr);
        QTest::mouseMove(outside.widget, outside.local);
        platform::testing::ProcessEvents(50);
        EXPECT_EQ(platform::testing::GetShownToolTipText(*dlg.m_pToolTip), "");
        QTest::mouseMove(at.widget, at.local + QPoint(1, 1));
        for (int i = 0; i < 30 && platform::testing::GetShownToolTipText(*dlg.m_pToolTip) !=
                                      "Kestrum Kasse – für Ihr Geschäft"; ++i)
            platform::testing::ProcessEvents(100);
        EXPECT_EQ(platform::testing::GetShownToolTipText(*dlg.m_pToolTip), "Kestrum Kasse – für Ihr Geschäft");
        QTest::mouseClick(at.widget, Qt::LeftButton, Qt::NoModifier, at.local + QPoint(1, 1));
        ASSERT_EQ(m_requests.size(), 2u);
        EXPECT_EQ(m_requests[1].file, "https://a.example/");
    });
}

} // namespace
