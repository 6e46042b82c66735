// What the link control reports to its parent, opens and drags for sequences of mouse and
// keyboard messages.
#include "LinkTestSupport.h"

#include "GlobalMemory.h"
#include "TrackMouseEvent.h"

#include <QTest>
#include <QWidget>

#include <algorithm>

#include <ostream>

namespace {

struct Step {
    UINT message;
    CPoint point;
    WPARAM wParam = 0;
};

Step LDown(CPoint p) { return {WM_LBUTTONDOWN, p, MK_LBUTTON}; }
Step LUp(CPoint p) { return {WM_LBUTTONUP, p}; }
Step LDbl(CPoint p) { return {WM_LBUTTONDBLCLK, p, MK_LBUTTON}; }
Step RDown(CPoint p) { return {WM_RBUTTONDOWN, p, MK_RBUTTON}; }
Step RUp(CPoint p) { return {WM_RBUTTONUP, p}; }
Step RDbl(CPoint p) { return {WM_RBUTTONDBLCLK, p, MK_RBUTTON}; }
Step MDown(CPoint p) { return {WM_MBUTTONDOWN, p, MK_MBUTTON}; }
Step MUp(CPoint p) { return {WM_MBUTTONUP, p}; }
Step MDbl(CPoint p) { return {WM_MBUTTONDBLCLK, p, MK_MBUTTON}; }
Step Move(CPoint p) { return {WM_MOUSEMOVE, p}; }
Step Key(UINT vk) { return {WM_KEYDOWN, {}, vk}; }
Step Hover() { return {WM_MOUSEHOVER, {5, 5}}; }
Step Leave() { return {WM_MOUSELEAVE, {}}; }

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    std::map<UINT, LONG> answers;
    std::vector<UINT> codes;
    int launches;
    int drags;
};

std::ostream& operator<<(std::ostream& out, const SequenceCase& c) { return out << c.name; }

const SequenceCase kSequences[] = {
    {"ClickOnTextLaunches", {LDown(kOnText), LUp(kOnText)}, {}, {LCN_BEFORELAUNCH}, 1, 0},
    {"ParentRefusesLaunch", {LDown(kOnText), LUp(kOnText)}, {{LCN_BEFORELAUNCH, 0}}, {LCN_BEFORELAUNCH}, 0, 0},
    {"ParentAnswersOtherThanZeroAllows", {LDown(kOnText), LUp(kOnText)}, {{LCN_BEFORELAUNCH, 7}}, {LCN_BEFORELAUNCH}, 1, 0},
    {"PressOffTextReleasedInsideLaunches", {LDown(kOffText), LUp(kOffText)}, {}, {LCN_BEFORELAUNCH}, 1, 0},
    {"PressOnTextReleasedOutsideOpensNothing", {LDown(kOnText), LUp(kOutside)}, {}, {}, 0, 0},
    {"ReleaseWithoutPressOpensNothing", {LUp(kOnText)}, {}, {}, 0, 0},
    {"SmallMoveThenReleaseLaunches", {LDown(kOnText), Move({6, 6}), LUp({6, 6})}, {},
     {LCN_MOUSEENTER, LCN_BEFORELAUNCH}, 1, 0},
    {"PressOffTextNeverDrags", {LDown(kOffText), Move({kOffText.x - 60, kOffText.y - 20}), LUp(kOffText)}, {},
     {LCN_MOUSEENTER, LCN_BEFORELAUNCH}, 1, 0},
    {"DragEndsThePressWithoutLaunch", {LDown(kOnText), Move(kFar), LUp(kFar)}, {},
     {LCN_MOUSEENTER, LCN_BEGINDRAG, LCN_ENDDRAG}, 0, 1},
    {"RefusedDragStillLaunchesOnRelease", {LDown(kOnText), Move(kFar), Move(kFar), LUp(kFar)}, {{LCN_BEGINDRAG, 0}},
     {LCN_MOUSEENTER, LCN_BEGINDRAG, LCN_BEFORELAUNCH}, 1, 0},
    {"RefusedRightDragAsksOnce", {RDown(kOnText), Move(kFar), Move(kFar), RUp(kFar)}, {{LCN_BEGINRDRAG, 0}},
     {LCN_MOUSEENTER, LCN_BEGINRDRAG, NM_RCLICK}, 0, 0},
    {"RightDrag", {RDown(kOnText), Move(kFar)}, {}, {LCN_MOUSEENTER, LCN_BEGINRDRAG, LCN_ENDRDRAG}, 0, 1},
    {"LeftDoubleClickLaunchesOnce", {LDown(kOnText), LUp(kOnText), LDbl(kOnText), LUp(kOnText)}, {},
     {LCN_BEFORELAUNCH, NM_DBLCLK}, 1, 0},
    {"RightClick", {RDown(kOnText), RUp(kOnText)}, {}, {NM_RCLICK}, 0, 0},
    {"RightClickOffText", {RDown(kOffText), RUp(kOffText)}, {}, {NM_RCLICK}, 0, 0},
    {"RightDoubleClick", {RDown(kOnText), RUp(kOnText), RDbl(kOnText), RUp(kOnText)}, {}, {NM_RCLICK, NM_RDBLCLK}, 0, 0},
    {"MiddleClick", {MDown(kOnText), MUp(kOnText)}, {}, {LCN_MCLICK}, 0, 0},
    {"MiddleDoubleClick", {MDown(kOnText), MUp(kOnText), MDbl(kOnText), MUp(kOnText)}, {}, {LCN_MCLICK, LCN_MDBLCLK}, 0, 0},
    {"MiddleDoubleClickMarksTheNextRightRelease",
     {MDown(kOnText), MUp(kOnText), MDbl(kOnText), RUp(kOnText), MUp(kOnText)}, {},
     {LCN_MCLICK, LCN_MDBLCLK, LCN_MCLICK}, 0, 0},
    {"RightClickEndsItsPress", {RDown(kOnText), RUp(kOnText), Move(kFar)}, {}, {NM_RCLICK, LCN_MOUSEENTER}, 0, 0},
    {"LeftPressAfterRightPressDragsWithTheLeftButton", {RDown(kOnText), LDown(kOnText), Move(kFar)}, {},
     {LCN_MOUSEENTER, LCN_BEGINDRAG, LCN_ENDDRAG}, 0, 1},
    {"RightPressOffTextEndsAnEarlierPressOnText", {LDown(kOnText), RDown(kOffText), Move(kFar)}, {},
     {LCN_MOUSEENTER}, 0, 0},
    {"EnterLaunches", {Key(VK_RETURN)}, {}, {LCN_BEFORELAUNCH}, 1, 0},
    {"EachRepeatedEnterLaunches", {Key(VK_RETURN), Key(VK_RETURN), Key(VK_RETURN)}, {},
     {LCN_BEFORELAUNCH, LCN_BEFORELAUNCH, LCN_BEFORELAUNCH}, 3, 0},
    {"OtherKeysDoNothing", {Key(VK_SPACE), Key('A'), Key(VK_ESCAPE)}, {}, {}, 0, 0},
    {"EnterRefused", {Key(VK_RETURN)}, {{LCN_BEFORELAUNCH, 0}}, {LCN_BEFORELAUNCH}, 0, 0},
    {"EnterOnceAndLeave", {Move(kOnText), Move(kFar), Hover(), Leave()}, {},
     {LCN_MOUSEENTER, LCN_MOUSEHOVER, LCN_MOUSELEAVE}, 0, 0},
    {"EveryEntryAfterALeaveIsReported", {Move(kOnText), Leave(), Move(kOnText)}, {},
     {LCN_MOUSEENTER, LCN_MOUSELEAVE, LCN_MOUSEENTER}, 0, 0},
    {"ClickEndsTheEntry", {Move(kOnText), LDown(kOnText), LUp(kOnText), Move(kOnText)}, {},
     {LCN_MOUSEENTER, LCN_BEFORELAUNCH, LCN_MOUSEENTER}, 1, 0},
    {"DragEndsTheEntry", {LDown(kOnText), Move(kFar), Move(kFar)}, {},
     {LCN_MOUSEENTER, LCN_BEGINDRAG, LCN_ENDDRAG, LCN_MOUSEENTER}, 0, 1},
};

class LinkSequenceTest : public LinkTest, public ::testing::WithParamInterface<SequenceCase> {};

} // namespace

TEST_P(LinkSequenceTest, ReportsOpensAndDrags)
{
    const SequenceCase& c = GetParam();
    CreateLink();
    m_parent.m_answers = c.answers;
    for (const Step& step : c.steps)
        Send(step.message, step.point, step.wParam);
    EXPECT_EQ(m_parent.Codes(), c.codes);
    EXPECT_EQ(int(m_launches.size()), c.launches);
    EXPECT_EQ(int(m_drags.size()), c.drags);
    for (const RecordedNotification& n : m_parent.m_notifications) {
        EXPECT_EQ(n.id, UINT_PTR(kLinkId));
        EXPECT_EQ(n.from, m_link.GetSafeHwnd());
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, LinkSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// A parent written against the documented numbers: what arrives in WM_NOTIFY's code for each
// thing the user does, as raw values rather than through this program's own names.
TEST_F(LinkTest, ParentReceivesTheDocumentedCodeNumbers)
{
    CreateLink();
    m_parent.m_answers = {{LCN_BEFORELAUNCH, 0}}; // nothing is opened
    const std::vector<Step> steps = {Move(kOnText), Hover(),          Leave(),          LDown(kOnText), LUp(kOnText),
                                     LDown(kOnText), Move(kFar),      LUp(kFar),        RDown(kOnText), Move(kFar),
                                     MDown(kOnText), MUp(kOnText),    MDbl(kOnText),    MUp(kOnText)};
    for (const Step& step : steps)
        Send(step.message, step.point, step.wParam);
    std::vector<int> received;
    for (const UINT code : m_parent.Codes())
        received.push_back(int(code));
    // enter, hover, leave; launch; enter, begin and end of a drag; enter again, begin and end of
    // a right drag; middle click and middle double click.
    EXPECT_EQ(received, (std::vector<int>{-89, -88, -87, -90, -89, -86, -85, -89, -84, -83, -82, -81}));
}

TEST_F(LinkTest, QuestionsProposeOneAndReportsProposeZero)
{
    CreateLink();
    m_dropEffect = DROPEFFECT_LINK;
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kFar);
    Send(WM_KEYDOWN, {}, VK_RETURN);
    ASSERT_EQ(m_parent.Codes(), (std::vector<UINT>{LCN_MOUSEENTER, LCN_BEGINDRAG, LCN_ENDDRAG, LCN_BEFORELAUNCH}));
    EXPECT_EQ(m_parent.m_notifications[0].value, 0);
    EXPECT_EQ(m_parent.m_notifications[1].value, 1);
    EXPECT_EQ(m_parent.m_notifications[2].value, LONG(DROPEFFECT_LINK));
    EXPECT_EQ(m_parent.m_notifications[3].value, 1);
}

TEST_F(LinkTest, LaunchOpensTheAddressWithTheShell)
{
    CreateLink();
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_LBUTTONUP, kOnText);
    ASSERT_EQ(m_launches.size(), 1u);
    EXPECT_EQ(m_launches[0].verb, "open");
    EXPECT_EQ(m_launches[0].file, kUrl);
    EXPECT_EQ(m_launches[0].parameters, "");
    EXPECT_EQ(m_launches[0].showCommand, SW_SHOWNORMAL);
    EXPECT_EQ(m_launches[0].parent, m_link.GetSafeHwnd());
}

TEST_F(LinkTest, EmptyUrlLaunchesAndDragsTheCaption)
{
    CreateLink();
    m_link.SetURL(nullptr);
    Send(WM_KEYDOWN, {}, VK_RETURN);
    ASSERT_EQ(m_launches.size(), 1u);
    EXPECT_EQ(m_launches[0].file, kCaption);
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kFar);
    ASSERT_EQ(m_drags.size(), 1u);
    EXPECT_EQ(m_drags[0].DataFor("text/plain"), kCaption);
}

TEST_F(LinkTest, WithoutSetUrlNothingOpens)
{
    CreateLink(true, false);
    m_link.SetCaption(kCaption);
    Send(WM_KEYDOWN, {}, VK_RETURN);
    EXPECT_EQ(m_parent.Codes(), std::vector<UINT>{LCN_BEFORELAUNCH});
    EXPECT_TRUE(m_launches.empty());
}

TEST_F(LinkTest, WithoutParentNothingIsSentOpenedOrDragged)
{
    CreateLink(false);
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kFar);
    Send(WM_LBUTTONUP, kOnText);
    Send(WM_KEYDOWN, {}, VK_RETURN);
    EXPECT_TRUE(m_launches.empty());
    EXPECT_TRUE(m_drags.empty());
}

TEST_F(LinkTest, EnterWithoutFocusOpensNothing)
{
    CreateLink();
    GiveFocusElsewhere();
    m_parent.m_notifications.clear();
    Send(WM_KEYDOWN, {}, VK_RETURN);
    EXPECT_TRUE(m_parent.Codes().empty());
    EXPECT_TRUE(m_launches.empty());
}

// The drag starts once the pointer has moved the system's drag distance in either direction.
TEST_F(LinkTest, DragDistanceBoundary)
{
    CreateLink();
    const int cx = GetSystemMetrics(SM_CXDRAG);
    const int cy = GetSystemMetrics(SM_CYDRAG);
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, 0);
    const CPoint start{kOnText.x + cx, kOnText.y + cy}; // room on every side
    struct {
        CPoint offset;
        bool drags;
    } const rows[] = {
        {{cx - 1, cy - 1}, false}, {{-(cx - 1), -(cy - 1)}, false}, {{cx, 0}, true},
        {{-cx, 0}, true},          {{0, cy}, true},                 {{0, -cy}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "offset " << row.offset.x << "," << row.offset.y);
        m_drags.clear();
        Send(WM_LBUTTONDOWN, start, MK_LBUTTON);
        Send(WM_MOUSEMOVE, start + row.offset);
        EXPECT_EQ(m_drags.size(), row.drags ? 1u : 0u);
        Send(WM_LBUTTONUP, kOutside);
    }
}

TEST_F(LinkTest, LeftDragOffersTheAddressAndFreesItsBlock)
{
    CreateLink();
    const std::size_t blocksBefore = platform::LiveGlobalBlocks();
    m_dropEffect = DROPEFFECT_LINK;
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kFar);
    ASSERT_EQ(m_drags.size(), 1u);
    const platform::testing::DragOffer& offer = m_drags[0];
    EXPECT_EQ(offer.allowedEffects, DROPEFFECT_LINK | DROPEFFECT_SCROLL);
    EXPECT_EQ(offer.allowedEffects, 0x80000004u);
    ASSERT_EQ(offer.formats.size(), 1u);
    EXPECT_EQ(offer.formats[0].cfFormat, CVeltLinkCtrl::m_cfURL);
    EXPECT_EQ(offer.formats[0].dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(offer.formats[0].lindex, -1);
    EXPECT_EQ(offer.formats[0].ptd, nullptr);
    EXPECT_EQ(offer.formats[0].tymed, TYMED_HGLOBAL);

    const std::string block = offer.DataFor("application/x-qt-windows-mime;value=\"UniformResourceLocator\"");
    ASSERT_EQ(block.size(), 4097u);
    EXPECT_EQ(block.substr(0, block.find('\0')), kUrl);
    EXPECT_EQ(block.find_first_not_of('\0', std::string(kUrl).size()), std::string::npos);
    EXPECT_EQ(offer.DataFor("text/uri-list"), std::string(kUrl) + "\r\n");
    const std::u16string mozUrl = u"http://www.kestrum.example/";
    EXPECT_EQ(offer.DataFor("text/x-moz-url"),
              std::string(reinterpret_cast<const char*>(mozUrl.data()), mozUrl.size() * 2));
    EXPECT_EQ(offer.DataFor("text/plain"), kUrl);

    EXPECT_EQ(m_parent.m_notifications.back().code, LCN_ENDDRAG);
    EXPECT_EQ(m_parent.m_notifications.back().value, LONG(DROPEFFECT_LINK));
    EXPECT_EQ(platform::LiveGlobalBlocks(), blocksBefore);
}

TEST_F(LinkTest, RightDragAllowsCopyMoveAndLinkAndReportsTheEffect)
{
    CreateLink();
    m_dropEffect = DROPEFFECT_COPY;
    Send(WM_RBUTTONDOWN, kOnText, MK_RBUTTON);
    Send(WM_MOUSEMOVE, kFar);
    ASSERT_EQ(m_drags.size(), 1u);
    EXPECT_EQ(m_drags[0].allowedEffects, 0x80000007u);
    EXPECT_EQ(m_drags[0].DataFor("text/plain"), kUrl);
    EXPECT_EQ(m_parent.m_notifications.back().code, LCN_ENDRDRAG);
    EXPECT_EQ(m_parent.m_notifications.back().value, LONG(DROPEFFECT_COPY));
}

TEST_F(LinkTest, GivenUpDragReportsNoEffect)
{
    CreateLink();
    m_dropEffect = DROPEFFECT_NONE;
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kFar);
    Send(WM_LBUTTONUP, kFar);
    EXPECT_EQ(m_parent.m_notifications.back().code, LCN_ENDDRAG);
    EXPECT_EQ(m_parent.m_notifications.back().value, 0);
    EXPECT_TRUE(m_launches.empty());
}

TEST_F(LinkTest, LongAddressIsDraggedCutButLaunchedWhole)
{
    CreateLink();
    const std::string address = "http://www.kestrum.example/?q=" + std::string(5000, 'x');
    m_link.SetURL(address.c_str());
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_MOUSEMOVE, kFar);
    ASSERT_EQ(m_drags.size(), 1u);
    const std::string block = m_drags[0].DataFor("application/x-qt-windows-mime;value=\"UniformResourceLocator\"");
    ASSERT_EQ(block.size(), 4097u);
    EXPECT_EQ(block.substr(0, 4096), address.substr(0, 4096));
    EXPECT_EQ(block[4096], '\0');
    Send(WM_KEYDOWN, {}, VK_RETURN);
    ASSERT_EQ(m_launches.size(), 1u);
    EXPECT_EQ(m_launches[0].file, address);
}

// The block holds at most 4096 bytes of text and never half of a UTF-8 character.
TEST(LinkAddressBlock, CutsAtCharacterBoundaries)
{
    struct {
        const char* name;
        std::string address;
        std::size_t kept;
    } const rows[] = {
        {"short", "http://a.example/", 17},
        {"exactly 4096", std::string(4096, 'a'), 4096},
        {"4097 ASCII", std::string(4097, 'a'), 4096},
        {"two-byte character across the end", std::string(4095, 'a') + "\xC3\xA4" + "b", 4095},
        {"two-byte character ending at the end", std::string(4094, 'a') + "\xC3\xA4" + "b", 4096},
        {"three-byte character, one byte inside", std::string(4095, 'a') + "\xE2\x82\xAC", 4095},
        {"three-byte character, two bytes inside", std::string(4094, 'a') + "\xE2\x82\xAC", 4094},
        {"four-byte character, three bytes inside", std::string(4093, 'a') + "\xF0\x9F\x98\x80", 4093},
        {"four-byte character ending at the end", std::string(4092, 'a') + "\xF0\x9F\x98\x80" + "z", 4096},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string block(CVeltLinkCtrl::kAddressBlockSize, '\x55');
        CVeltLinkCtrl::CopyAddressIntoBlock(block.data(), row.address.c_str());
        EXPECT_EQ(block.substr(0, row.kept), row.address.substr(0, row.kept));
        EXPECT_EQ(block.find_first_not_of('\0', row.kept), std::string::npos);
    }
}

TEST_F(LinkTest, DisabledControlIgnoresButtonsMovesAndKeys)
{
    CreateLink();
    m_link.EnableWindow(FALSE);
    ASSERT_TRUE(m_link.GetStyle() & WS_DISABLED);
    m_parent.m_notifications.clear();
    const Step ignored[] = {LDown(kOnText), Move(kFar), LUp(kOnText), LDbl(kOnText), RDown(kOnText), RUp(kOnText),
                            RDbl(kOnText), MUp(kOnText), MDbl(kOnText), Key(VK_RETURN)};
    for (const Step& step : ignored)
        Send(step.message, step.point, step.wParam);
    EXPECT_TRUE(m_parent.Codes().empty());
    EXPECT_TRUE(m_launches.empty());
    EXPECT_TRUE(m_drags.empty());
}

// A disabled window cannot hold the keyboard focus: a middle press sent to the disabled control
// takes the mouse capture, but its request for the focus leaves the focus where it was. Hover,
// leave and the loss of the focus are still reported.
TEST_F(LinkTest, DisabledControlStillTakesMiddlePressAndReportsHoverLeaveAndFocus)
{
    CreateLink();
    m_link.EnableWindow(FALSE);
    EXPECT_NE(CWnd::GetFocus(), &m_link);
    EXPECT_EQ(m_parent.Codes(), std::vector<UINT>{NM_KILLFOCUS});

    GiveFocusElsewhere();
    m_parent.m_notifications.clear();
    Send(WM_MBUTTONDOWN, kOnText, MK_MBUTTON);
    EXPECT_EQ(::GetCapture(), m_link.GetSafeHwnd());
    EXPECT_EQ(CWnd::GetFocus(), &m_other);
    Send(WM_MOUSEHOVER, {5, 5});
    Send(WM_MOUSELEAVE);
    EXPECT_EQ(m_parent.Codes(), (std::vector<UINT>{LCN_MOUSEHOVER, LCN_MOUSELEAVE}));
    ReleaseCapture();
}

// Disabling takes the focus away; once enabled again, the control takes clicks and, focused
// again, Enter.
TEST_F(LinkTest, EnablingAgainRestoresInput)
{
    CreateLink();
    m_link.EnableWindow(FALSE);
    m_link.EnableWindow(TRUE);
    EXPECT_FALSE(m_link.GetStyle() & WS_DISABLED);
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_LBUTTONUP, kOnText);
    EXPECT_EQ(m_launches.size(), 1u);
    EXPECT_EQ(CWnd::GetFocus(), &m_link);
    Send(WM_KEYDOWN, {}, VK_RETURN);
    EXPECT_EQ(m_launches.size(), 2u);
}

TEST_F(LinkTest, FocusChangesAreReported)
{
    CreateLink();
    GiveFocusElsewhere();
    m_link.SetFocus();
    platform::testing::ProcessEvents();
    EXPECT_EQ(m_parent.Codes(), (std::vector<UINT>{NM_KILLFOCUS, NM_SETFOCUS}));
}

TEST_F(LinkTest, PressTakesFocusAndCaptureAndReleaseGivesCaptureBack)
{
    CreateLink();
    GiveFocusElsewhere();
    m_parent.m_notifications.clear();
    Send(WM_LBUTTONDOWN, kOffText, MK_LBUTTON);
    EXPECT_EQ(CWnd::GetFocus(), &m_link);
    EXPECT_EQ(::GetCapture(), m_link.GetSafeHwnd());
    Send(WM_LBUTTONUP, kOutside);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(m_parent.Codes(), std::vector<UINT>{NM_SETFOCUS});
}

// Losing the focus while the pointer is inside ends the press: the release launches nothing.
TEST_F(LinkTest, FocusLossWhilePointerInsideEndsThePress)
{
    CreateLink();
    Send(WM_LBUTTONDOWN, kOnText, MK_LBUTTON);
    Send(WM_MOUSEMOVE, {5, 5});
    GiveFocusElsewhere();
    EXPECT_EQ(::GetCapture(), nullptr);
    Send(WM_MOUSEMOVE, kFar);
    Send(WM_LBUTTONUP, kOnText);
    EXPECT_EQ(m_parent.Codes(), (std::vector<UINT>{LCN_MOUSEENTER, NM_KILLFOCUS, LCN_MOUSEENTER}));
    EXPECT_TRUE(m_launches.empty());
    EXPECT_TRUE(m_drags.empty());
}

TEST_F(LinkTest, HoverAndLeaveAnswerZero)
{
    CreateLink();
    EXPECT_EQ(Send(WM_MOUSEHOVER, {5, 5}), 0);
    EXPECT_EQ(Send(WM_MOUSELEAVE), 0);
}

TEST_F(LinkTest, ToolTipTextComesOnlyFromSetToolTipText)
{
    CreateLink(true, false);
    CString text = "unset";
    m_link.GetToolTip().GetText(text, &m_link, 1);
    EXPECT_EQ(text, "");
    m_link.SetURL(kUrl);
    m_link.SetCaption(kCaption);
    m_link.GetToolTip().GetText(text, &m_link, 1);
    EXPECT_EQ(text, "");
    m_link.SetToolTipText("Vornhag Gmbh");
    m_link.GetToolTip().GetText(text, &m_link, 1);
    EXPECT_EQ(text, "Vornhag Gmbh");
    m_link.SetToolTipText(nullptr);
    m_link.GetToolTip().GetText(text, &m_link, 1);
    EXPECT_EQ(text, "");
}

TEST_F(LinkTest, ToolTipTakesWhatWasSetBeforeTheWindowExisted)
{
    m_link.SetURL(kUrl);
    CreateLink(true, false);
    CString text;
    m_link.GetToolTip().GetText(text, &m_link, 1);
    EXPECT_EQ(text, kUrl);
}

TEST_F(LinkTest, HandCursorOverTheClientArea)
{
    CreateLink();
    ASSERT_NE(CVeltLinkCtrl::m_hHandCursor, nullptr);
    EXPECT_EQ(m_link.SendMessage(WM_SETCURSOR, WPARAM(m_link.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(::GetCursor(), CVeltLinkCtrl::m_hHandCursor);
    EXPECT_EQ(m_link.SendMessage(WM_SETCURSOR, WPARAM(m_link.GetSafeHwnd()), MAKELPARAM(HTCAPTION, WM_MOUSEMOVE)), FALSE);
}

TEST(LinkClipboardFormat, IsTheRegisteredUrlFormat)
{
    EXPECT_GE(CVeltLinkCtrl::m_cfURL, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("UniformResourceLocator"), CVeltLinkCtrl::m_cfURL);
    EXPECT_EQ(RegisterClipboardFormat("uniformresourcelocator"), CVeltLinkCtrl::m_cfURL);
    EXPECT_NE(RegisterClipboardFormat("UniformResourceLocatorW"), CVeltLinkCtrl::m_cfURL);
}

// With a real pointer: the hover comes once the pointer has rested for the hover time, once per
// entry however long it stays; a click ends the entry, and the next move starts a new one with
// its own hover. Every report carries the screen position of the pointer.
TEST_F(LinkTest, RealPointerHoversOncePerEntry)
{
    CreateLink();
    GiveFocusElsewhere();
    m_parent.m_notifications.clear();
    const auto count = [this](UINT code) {
        const std::vector<UINT> codes = m_parent.Codes();
        return std::count(codes.begin(), codes.end(), code);
    };
    const auto waitForHover = [&](long expected) {
        for (int i = 0; i < 120 && count(LCN_MOUSEHOVER) < expected; ++i)
            platform::testing::ProcessEvents(25);
    };
    MovePointer({20, 10});
    ASSERT_EQ(m_parent.Codes(), std::vector<UINT>{LCN_MOUSEENTER});
    CPoint screen{20, 10};
    m_link.ClientToScreen(&screen);
    EXPECT_EQ(m_parent.m_notifications[0].x, screen.x);
    EXPECT_EQ(m_parent.m_notifications[0].y, screen.y);

    waitForHover(1);
    EXPECT_EQ(m_parent.Codes(), (std::vector<UINT>{LCN_MOUSEENTER, LCN_MOUSEHOVER}));
    // Resting far longer than the hover time brings no second one.
    platform::testing::ProcessEvents(1000);
    EXPECT_EQ(count(LCN_MOUSEHOVER), 1);

    QWidget* top = ParentWidget();
    CPoint point{24, 12};
    m_link.ClientToScreen(&point);
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFromGlobal(QPoint(point.x, point.y)));
    QTest::mouseMove(top, top->mapFromGlobal(QPoint(point.x + 2, point.y)));
    waitForHover(2);
    EXPECT_EQ(m_launches.size(), 1u);
    EXPECT_EQ(count(LCN_MOUSEENTER), 2);
    EXPECT_EQ(count(LCN_MOUSEHOVER), 2);
    EXPECT_EQ(count(LCN_MOUSELEAVE), 0);
}
