// Which lines of a banner list become banners (the text alone, then a few files through the
// dialog's start-up), and when the rotation starts.
#include "BannerFixture.h"

#include "BannerList.h"
#include "CFile.h"

#include <ostream>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string kSeven = "a;pic.jpg;target;2000;1.1.2005;Text;0";
const std::string kSix = "a;pic.jpg;target;2000;1.1.2005;Text";
const std::string kOther = "b;two.jpg;https://b.example;1500;2.2.2006;Zwei;1";

struct ListCase {
    const char* name;
    std::string file;
    std::vector<std::string> banners;
};

std::vector<std::string> Lines(const CArray<CString, CString>& banners)
{
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < banners.GetSize(); ++i)
        lines.push_back(banners[i].str());
    return lines;
}

std::vector<std::string> Banners()
{
    return Lines(g_banners);
}

void PrintTo(const ListCase& row, std::ostream* os)
{
    // A row near the size limit is a megabyte of text: its name and length say enough.
    *os << row.name << ": ";
    if (row.file.size() > 200)
        *os << row.file.size() << " bytes";
    else
        *os << ::testing::PrintToString(row.file);
}

std::string ListCaseName(const ::testing::TestParamInfo<ListCase>& info)
{
    return info.param.name;
}

// The list's text alone: no dialog, no program directory.
class BannerListParseTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(BannerListParseTest, AcceptsWellFormedLines)
{
    const ListCase& row = GetParam();
    EXPECT_EQ(Lines(ParseBannerList(row.file)), row.banners);
}

// A line whose newline is the limit's last byte; the same line one byte later, which loses its
// last character; and past the limit altogether.
std::string AtLimitEnd(std::size_t shift)
{
    return std::string(kMaxBannerListBytes - kSeven.size() - 1 + shift, '\n') + kSeven + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BannerListParseTest,
    ::testing::Values(
        ListCase{"SevenFieldsAccepted", kSeven + "\n", {kSeven}},
        ListCase{"SixFieldsRefused", kSix + "\n", {}},
        ListCase{"SixSemicolonsEmptyLastField", "a;b;c;1;d;e;\n", {"a;b;c;1;d;e;"}},
        ListCase{"TenFieldsAccepted", kSeven + ";x;y;z", {kSeven + ";x;y;z"}},
        ListCase{"CrLfAsLf", kSeven + "\r\n" + kOther + "\r\n", {kSeven, kOther}},
        ListCase{"LoneCrJoinsLines", kSeven + "\r" + kOther + "\r", {kSeven + kOther}},
        ListCase{"ZeroByteEndsTheList", kSeven + "\n\0"s + kOther + "\n", {kSeven}},
        ListCase{"ZeroByteInsideALine", "a;b;c;1;d\0;e;f\n"s + kOther, {}},
        ListCase{"ByteOrderMarkStaysInFieldZero", "\xEF\xBB\xBF" + kSeven, {"\xEF\xBB\xBF" + kSeven}},
        ListCase{"EmptyLinesAndSpacesIgnoredOrderKept",
                 "\n\n   \n  " + kOther + "  \n\t\n\t" + kSeven + "\n\n", {kOther, kSeven}},
        ListCase{"ShortLinesAmongGoodOnes", "x;y\n" + kSeven + "\n;\n" + kSix + "\n" + kOther, {kSeven, kOther}},
        ListCase{"EmptyFile", "", {}},
        ListCase{"BlankFile", " \r\n\t\n", {}},
        ListCase{"LineEndingAtTheLimitCounts", AtLimitEnd(0), {kSeven}},
        ListCase{"LineCutAtTheLimit", AtLimitEnd(2), {kSeven.substr(0, kSeven.size() - 1)}},
        ListCase{"LinePastTheLimitIgnored", AtLimitEnd(kSeven.size() + 1), {}}),
    ListCaseName);

// The same through the dialog's start-up: the file as the program reads it, and the rotation
// timer that a non-empty list starts.
class BannerListFileTest : public BannerTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(BannerListFileTest, AcceptsWellFormedLinesAndStartsTheRotationForThem)
{
    const ListCase& row = GetParam();
    WriteProgramFile("banner1.txt", row.file);
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(Banners(), row.banners);
        EXPECT_EQ(BannerTimer(dlg), row.banners.empty() ? -1 : 3000);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Files, BannerListFileTest,
    ::testing::Values(ListCase{"SevenFieldsAccepted", kSeven + "\n", {kSeven}},
                      ListCase{"SixFieldsRefused", kSix + "\n", {}},
                      ListCase{"CrLfAsLf", kSeven + "\r\n" + kOther + "\r\n", {kSeven, kOther}},
                      ListCase{"ZeroByteEndsTheList", kSeven + "\n\0"s + kOther + "\n", {kSeven}},
                      ListCase{"EmptyFile", "", {}}),
    ListCaseName);

TEST_F(BannerTest, NoListMeansNoRotation)
{
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(g_banners.GetSize(), 0);
        EXPECT_EQ(BannerTimer(dlg), -1);
        EXPECT_EQ(BannerTip(dlg), "Kestrum's Homepage");
    });
}

// Another program that has the list open, for writing or for reading, keeps it from being read.
class BannerListHeldOpenTest : public BannerTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(BannerListHeldOpenTest, ListHeldOpenByAnotherIsNotRead)
{
    WriteProgramFile("banner1.txt", kSeven + "\n" + kOther + "\n");
    CFile other;
    ASSERT_TRUE(other.Open((ProgramDir() + "banner1.txt").c_str(), GetParam()));
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(g_banners.GetSize(), 0);
        EXPECT_EQ(BannerTimer(dlg), -1);
    });
    other.Close();

    // Once it is closed again, the next start reads it.
    g_banners.RemoveAll();
    RunDialog([&](CQuorvelDlg& dlg) {
        EXPECT_EQ(g_banners.GetSize(), 2);
        EXPECT_EQ(BannerTimer(dlg), 3000);
    });
}

INSTANTIATE_TEST_SUITE_P(Sharing, BannerListHeldOpenTest,
                         ::testing::Values(CFile::modeReadWrite | CFile::shareExclusive,
                                           CFile::modeRead | CFile::shareDenyNone),
                         [](const ::testing::TestParamInfo<UINT>& info) {
                             return std::string(info.param & CFile::shareExclusive ? "Exclusive" : "SharedReader");
                         });

} // namespace
