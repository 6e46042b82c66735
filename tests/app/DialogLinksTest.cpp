// The dialog's three links: what each shows, opens and says in its tooltip, and that a real
// click on a visible one opens its address.
#include "DialogFixture.h"

#include "Shell.h"
#include "TestHooks.h"
#include "resource.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cctype>
#include <vector>

namespace {

std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

CString ToolTipText(CVeltLinkCtrl& link)
{
    CString text = "<unread>";
    link.GetToolTip().GetText(text, &link, 1);
    return text;
}

} // namespace

TEST_F(DialogTest, LinksShowOpenAndExplainTheirAddresses)
{
    std::vector<platform::testing::ShellRequest> launches;
    platform::testing::SetShellHandler([&](const platform::testing::ShellRequest& request) {
        launches.push_back(request);
        return kShellExecuteOk;
    });
    RunDialog([&](CQuorvelDlg& dlg) {
        struct {
            CVeltLinkCtrl& link;
            int id;
            std::string caption;
            std::string url;
            std::string tip;
            bool visible;
        } const rows[] = {
            {dlg.m_linkHome, IDC_LINK_HOME, QUORVEL_CLIENT_URL, QUORVEL_CLIENT_URL, "Kestrum's Homepage", true},
            {dlg.m_linkSponsor, IDC_LINK_SPONSOR, QUORVEL_SPONSOR_HOST, QUORVEL_SPONSOR_URL, Lower(QUORVEL_SPONSOR_HOST),
             false},
            {dlg.m_linkMaker, IDC_LINK_MAKER, QUORVEL_MAKER_HOST, QUORVEL_MAKER_URL, "Vornhag Gmbh", true},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.id);
            ASSERT_EQ(dlg.GetDlgItem(row.id), &row.link);
            EXPECT_EQ(std::string(row.link.GetCaption()), row.caption);
            EXPECT_EQ(std::string(row.link.GetURL()), row.url);
            EXPECT_EQ(std::string(ToolTipText(row.link)), row.tip);
            EXPECT_EQ(row.link.IsWindowVisible() != FALSE, row.visible);
            if (!row.visible)
                continue;
            // A click on the caption, as a user makes it.
            launches.clear();
            CPoint point{6, 6};
            row.link.ClientToScreen(&point);
            QWidget* top = QApplication::activeWindow();
            ASSERT_NE(top, nullptr);
            QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFromGlobal(QPoint(point.x, point.y)));
            platform::testing::ProcessEvents(20);
            ASSERT_EQ(launches.size(), 1u);
            EXPECT_EQ(launches[0].verb, "open");
            EXPECT_EQ(launches[0].file, row.url);
            EXPECT_EQ(launches[0].parent, row.link.GetSafeHwnd());
        }
    });
    platform::testing::SetShellHandler(nullptr);
}
