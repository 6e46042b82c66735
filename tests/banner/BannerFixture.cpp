#include "BannerFixture.h"

#include "BannerArea.h"
#include "BannerList.h"
#include "TestHooks.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/file.h>
#include <unistd.h>


std::string BannerLine(const std::string& picture, const std::string& target, const std::string& time,
                       const std::string& tip)
{
    return "Kestrum;" + picture + ";" + target + ";" + time + ";01.03.2024;" + tip + ";1";
}

void BannerTest::SetUp()
{
    m_lockFd = ::open((ProgramDir() + "banner_tests.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(m_lockFd, 0);
    ASSERT_EQ(::flock(m_lockFd, LOCK_EX), 0);

    DialogTest::SetUp();

    // Whatever an earlier test left behind must not count here.
    for (const char* stale : {"banner1.txt", "berechnung13.dat"})
        std::filesystem::remove(ProgramDir() + stale);
    WriteProgramFile("berechnung1.dat", "required");
    g_banners.RemoveAll();
    g_ptMouse = CPoint(0, 0);
    platform::testing::SetShellHandler([this](const platform::testing::ShellRequest& request) -> INT_PTR {
        m_requests.push_back(request);
        return kShellExecuteOk;
    });
}

void BannerTest::TearDown()
{
    platform::testing::SetShellHandler(nullptr);
    for (auto it = m_written.rbegin(); it != m_written.rend(); ++it)
        std::filesystem::remove(ProgramDir() + *it);
    g_banners.RemoveAll();
    DialogTest::TearDown();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

void BannerTest::WriteProgramFile(const std::string& name, const std::string& bytes)
{
    const std::filesystem::path path = ProgramDir() + name;
    // Directories are remembered before their files so that they go after them.
    std::filesystem::path dir;
    for (const auto& part : std::filesystem::path(name).parent_path()) {
        dir /= part;
        if (std::filesystem::create_directory(ProgramDir() + dir.string()))
            m_written.push_back(dir.string());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out.good()) << path;
    m_written.push_back(name);
}

void BannerTest::RemoveProgramFile(const std::string& name)
{
    std::filesystem::remove(ProgramDir() + name);
}

void BannerTest::WriteJpeg(const std::string& name, int width, int height,
                           const std::function<unsigned(int, int)>& pixel)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    // Full-resolution colour, so that flat areas keep their exact colour.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned rgb = pixel(x, y);
            row[x * 3 + 0] = static_cast<JSAMPLE>(rgb >> 16);
            row[x * 3 + 1] = static_cast<JSAMPLE>(rgb >> 8);
            row[x * 3 + 2] = static_cast<JSAMPLE>(rgb);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    WriteProgramFile(name, std::string(reinterpret_cast<const char*>(buffer), size));
    std::free(buffer);
}

void BannerTest::WriteSolidJpeg(const std::string& name, int width, int height, unsigned rgb)
{
    WriteJpeg(name, width, height, [rgb](int, int) { return rgb; });
}

long long BannerTest::BannerTimer(const CQuorvelDlg& dlg)
{
    return platform::testing::GetTimerInterval(dlg, kBannerTimerId);
}

std::string BannerTest::BannerTip(const CQuorvelDlg& dlg)
{
    if (dlg.m_pToolTip == nullptr)
        return "<no tooltip>";
    CString text;
    dlg.m_pToolTip->GetText(text, const_cast<CQuorvelDlg*>(&dlg), kBannerToolId);
    return text.str();
}

void BannerTest::Tick(CQuorvelDlg& dlg)
{
    dlg.SendMessage(WM_TIMER, kBannerTimerId);
}

QImage BannerTest::BannerAreaImage(CQuorvelDlg& dlg)
{
    CPoint origin(0, 0);
    dlg.m_picBanner.ClientToScreen(&origin);
    QWidget* widget = QApplication::widgetAt(origin.x + 1, origin.y + 1);
    if (widget == nullptr)
        return {};
    QWidget* top = widget->window();
    const QImage image = top->grab().toImage();
    const QPoint o = top->mapFromGlobal(QPoint(origin.x, origin.y)) * image.devicePixelRatio();
    return image.copy(o.x(), o.y(), 79, 550);
}
