// The calculator window's icon on scaled screens: the desktop gets the larger pictures as well,
// so that the icon is not a blurred enlargement of the 32 x 32 picture at twice the scale.
#include "DialogFixture.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>

namespace {

QWidget* CalculatorWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Mehrwertsteuerberechnung"))
            return widget;
    return nullptr;
}

TEST_F(DialogTest, WindowIconHasTheLargeSizes)
{
    RunDialog([&](CQuorvelDlg&) {
        QWidget* window = CalculatorWindow();
        ASSERT_NE(window, nullptr);
        const QIcon icon = window->windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        for (int size : {16, 32, 48, 64, 128, 256})
            EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        // At twice the scale the 32-pixel icon is the 64-pixel picture, not an enlargement.
        const QImage twice = icon.pixmap(QSize(32, 32), 2.0).toImage();
        EXPECT_EQ(twice.size(), QSize(64, 64));
        const QImage drawn = QImage(QStringLiteral(QUORVEL_TEST_SOURCE_DIR "/../../res/icons/64.png"));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(twice.convertToFormat(QImage::Format_ARGB32), drawn.convertToFormat(QImage::Format_ARGB32));
    });
}

} // namespace
