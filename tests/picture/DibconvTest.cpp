// The converter as its users run it: exit status, one message line on standard error for a
// refusal, no output file left behind, and the same pixels as the library gives.
#include "PictureFixtures.h"

#include "_TDIB.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
    int status = -1;
    std::string errors;
};

// Runs dibconv with the arguments (each quoted for the shell that popen uses) and returns its
// exit status and what it wrote to standard error.
RunResult RunDibconv(const std::vector<std::string>& args)
{
    std::string command = "'" DIBCONV_PATH "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>&1 >/dev/null";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), pipe) != nullptr)
        result.errors += buffer.data();
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(Dibconv, BmpIsWrittenAgainWithTheSamePixels)
{
    BmpShape shape;
    shape.width = 3;
    shape.height = 2;
    shape.bits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    const std::string input = WriteTempFile("in.bmp", BuildBmp(shape));
    const std::string output = TempPath("out.bmp");
    const RunResult run = RunDibconv({input, output});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    _TDIB original;
    _TDIB converted;
    ASSERT_EQ(original.LoadFromPath(input.c_str()), 0);
    ASSERT_EQ(converted.LoadFromPath(output.c_str()), 0);
    ASSERT_EQ(converted.m_nDibSize, original.m_nDibSize);
    EXPECT_EQ(std::memcmp(converted.m_pInfo, original.m_pInfo, std::size_t(original.m_nDibSize)), 0);
}

TEST(Dibconv, JpegBecomesA24BitBmp)
{
    const std::string input = TempPath("in.jpg");
    WriteJpeg(input, 5, 4, 3, JCS_RGB, PatternPixel);
    const std::string output = TempPath("out.bmp");
    const RunResult run = RunDibconv({input, output});
    ASSERT_EQ(run.status, 0) << run.errors;
    _TDIB converted;
    ASSERT_EQ(converted.LoadFromPath(output.c_str()), 0);
    EXPECT_EQ(converted.m_pInfo->bmiHeader.biWidth, 5);
    EXPECT_EQ(converted.m_pInfo->bmiHeader.biHeight, 4);
    ASSERT_EQ(converted.m_pInfo->bmiHeader.biBitCount, 24);
    // The same pixels as libjpeg's own decode: rows top-down there, bottom-up in the BMP.
    const Decoded ref = DecodeWithLibjpeg(input);
    ASSERT_EQ(ref.components, 3);
    const int stride = converted.RowStride();
    for (int y = 0; y < 4; ++y) {
        const BYTE* row = converted.m_pBits + std::size_t(3 - y) * std::size_t(stride);
        for (int x = 0; x < 5; ++x) {
            const BYTE* want = &ref.samples[(std::size_t(y) * 5 + std::size_t(x)) * 3];
            EXPECT_TRUE(row[3 * x] == want[2] && row[3 * x + 1] == want[1] && row[3 * x + 2] == want[0])
                << "x " << x << " y " << y;
        }
    }
}

TEST(Dibconv, OptionsSelectAnArrayElement)
{
    BmpShape first;
    first.bits = {1, 1, 1, 0};
    BmpShape second;
    second.bits = {2, 2, 2, 0};
    const std::string input = WriteTempFile("array.bmp", BuildArray({BuildBmp(first), BuildBmp(second)}));
    const std::string output = TempPath("out.bmp");
    ASSERT_EQ(RunDibconv({"-o", "index=1", input, output}).status, 0);
    const Bytes written = ReadWholeFile(output);
    ASSERT_GE(written.size(), 54u + 3u);
    EXPECT_EQ(written[54], 2);
}

struct Refusal {
    const char* name;
    std::function<std::vector<std::string>(const std::string& output)> args;
    int status;
};

class DibconvRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DibconvRefusal, OneLineAndNoOutputLeft)
{
    const std::string output = TempPath(std::string(GetParam().name) + ".bmp");
    std::filesystem::remove(output);
    const RunResult run = RunDibconv(GetParam().args(output));
    EXPECT_EQ(run.status, GetParam().status) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(output));
    // A JPEG that libjpeg rejects also carries libjpeg's own line before ours.
    EXPECT_GE(Lines(run.errors), 1) << run.errors;
    EXPECT_LE(Lines(run.errors), 2) << run.errors;
    const std::size_t lastLine = run.errors.rfind('\n', run.errors.size() >= 2 ? run.errors.size() - 2 : 0);
    const std::string last = run.errors.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
    EXPECT_TRUE(last.rfind("dibconv: ", 0) == 0 || last.rfind("usage: dibconv", 0) == 0) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DibconvRefusal,
    ::testing::Values(
        Refusal{"NoArguments", [](const std::string&) { return std::vector<std::string>{}; }, 2},
        Refusal{"MissingInput",
                [](const std::string& out) { return std::vector<std::string>{TempPath("nothing-here.bmp"), out}; }, 8},
        Refusal{"BmpWithTwoPlanes",
                [](const std::string& out) {
                    BmpShape shape;
                    shape.planes = 2;
                    shape.bits = {0, 0, 0, 0};
                    return std::vector<std::string>{WriteTempFile("planes.bmp", BuildBmp(shape)), out};
                },
                12},
        Refusal{"NotAJpeg",
                [](const std::string& out) {
                    return std::vector<std::string>{WriteTempFile("junk.jpg", Bytes{0x0B, 0x30, 1, 2, 3}), out};
                },
                1},
        Refusal{"OutputDirectoryMissing",
                [](const std::string&) {
                    BmpShape shape;
                    shape.bits = {0, 0, 0, 0};
                    return std::vector<std::string>{WriteTempFile("fine.bmp", BuildBmp(shape)),
                                                    TempPath("no-such-dir/out.bmp")};
                },
                1}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
