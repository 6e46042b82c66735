// Long runs of the banner rotation: each iteration is one banner change of the real dialog
// (timer tick, JPEG decode, old picture freed, tooltip and timer renewed). The counters show the
// resident memory after a warm-up and at the end, so that a leak per change stands out.
//
// Run: build/bench/bench/bench_BannerRotation (offscreen unless a platform is chosen). It
// writes its banner files next to itself and removes them again.
#include "BannerArea.h"
#include "BannerList.h"
#include "CQuorvelApp.h"
#include "CQuorvelDlg.h"
#include "CSysInfo.h"
#include "Resources.h"
#include "TestHooks.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

long ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void WriteBannerJpeg(const std::string& path, unsigned rgb)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    // A banner at the size the area shows it.
    constexpr int width = CPicStatic::kPictureWidth;
    cinfo.image_width = width;
    cinfo.image_height = CPicStatic::kPictureHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(width * 3);
    for (JDIMENSION y = 0; y < cinfo.image_height; ++y) {
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = static_cast<JSAMPLE>((rgb >> 16) ^ (x * 3));
            row[x * 3 + 1] = static_cast<JSAMPLE>((rgb >> 8) ^ y);
            row[x * 3 + 2] = static_cast<JSAMPLE>(rgb);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// The program directory of the benchmark with a demo-like banner list whose display times are
// 0, so every change is immediately followed by the next.
class BannerFiles {
public:
    BannerFiles() : m_dir(CSysInfo().m_szProgramDir)
    {
        Write("berechnung1.dat", "required");
        WriteBannerJpeg(m_dir + "berechnung13.dat", 0x0B4F9C);
        const unsigned colours[] = {0x2E9E4F, 0xD9480F, 0x5B2C83, 0x0B7285};
        std::string list;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "bench_banner" + std::to_string(i) + ".jpg";
            WriteBannerJpeg(m_dir + name, colours[i]);
            m_names.push_back(name);
            list += "Kestrum;" + name + ";https://www.kestrum.example/" + std::to_string(i) +
                    ";0;01.03.2024;Kestrum – für Ihr Büro;" + std::to_string(i) + "\r\n";
        }
        Write("banner1.txt", list);
        m_names.insert(m_names.end(), {"berechnung13.dat"});
    }
    ~BannerFiles()
    {
        for (const std::string& name : m_names)
            std::filesystem::remove(m_dir + name);
    }

private:
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_dir + name, std::ios::binary) << text;
        m_names.push_back(name);
    }

    std::string m_dir;
    std::vector<std::string> m_names;
};

void BM_BannerChange(benchmark::State& state)
{
    // Settings and the toolkit stay off the user's desktop and configuration.
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "quorvel_bench_banner";
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (config / "system").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::testing::EnsureApplication();
    RegisterQuorvelResources();
    theApp.SetRegistryKey("Tellaryn");

    const BannerFiles files;
    g_banners.RemoveAll();
    long warm = 0;
    long end = 0;
    platform::testing::SetModalDialogHandler([&](CWnd& wnd) {
        auto* dlg = dynamic_cast<CQuorvelDlg*>(&wnd);
        if (dlg == nullptr)
            return;
        auto change = [dlg] {
            dlg->SendMessage(WM_TIMER, kBannerTimerId);
            // What the event loop does between two ticks: the replaced timer objects go, the
            // area repaints, and the delivered events leave the toolkit's queue. Deleting alone
            // would leave one spent queue entry per change behind, which no real run keeps.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
        };
        for (int i = 0; i < 1000; ++i)
            change();
        warm = ResidentKiB();
        for (auto _ : state)
            change();
        end = ResidentKiB();
        dlg->EndDialog(IDCANCEL);
    });
    CQuorvelDlg dlg;
    dlg.DoModal();
    platform::testing::SetModalDialogHandler(nullptr);
    std::filesystem::remove_all(config);

    state.counters["rss_after_warmup_KiB"] = static_cast<double>(warm);
    state.counters["rss_at_end_KiB"] = static_cast<double>(end);
    state.counters["rss_growth_KiB"] = static_cast<double>(end - warm);
    state.counters["banners"] = static_cast<double>(g_banners.GetSize());
}

} // namespace

BENCHMARK(BM_BannerChange)->Iterations(100000)->Unit(benchmark::kMicrosecond);
