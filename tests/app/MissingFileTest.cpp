// Start-up without the required file "berechnung1.dat" in the program directory. This test
// executable lives in a directory that never holds the file.
#include "DialogFixture.h"

#include "SettingsKeys.h"
#include "TestHooks.h"

#include <filesystem>
#include <vector>

namespace {

TEST_F(DialogTest, MissingRequiredFileIsReportedAndTheDialogCloses)
{
    const std::string required = ProgramDir() + "berechnung1.dat";
    ASSERT_FALSE(std::filesystem::exists(required)) << required;
    Store(KEY_GROSS, "116,00");
    Store(KEY_NET, "abc");
    Store(KEY_RATE, "19,0");
    StoreInt(KEY_COUNTRY, 4);
    Store("UST4", "19,6");

    std::vector<platform::testing::MessageBoxCall> boxes;
    platform::testing::RecordMessageBoxes(&boxes);
    const INT_PTR result = RunDialogUntilItEnds();

    EXPECT_NE(result, kWatchdogResult) << "the dialog did not close by itself";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Die Datei\n\n'" + required + "'\n\nkonnte nicht gefunden werden!");
    EXPECT_EQ(boxes[0].caption, "Fehler");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OK);
    // Written back unchanged.
    EXPECT_STREQ(Stored(KEY_GROSS), "116,00");
    EXPECT_STREQ(Stored(KEY_NET), "abc");
    EXPECT_STREQ(Stored(KEY_VAT), "");
    EXPECT_STREQ(Stored(KEY_RATE), "19,0");
    EXPECT_EQ(StoredInt(KEY_COUNTRY), 4);
    EXPECT_EQ(StoredInt(KEY_THOUSANDS_POINTS), 0);
    EXPECT_STREQ(Stored("UST4"), "19,6");
}

} // namespace
