// The reminder schedule file: written once per frame of changes, never waited on, and read with
// every field checked.
#include "engine/sdk/notifications.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/harness.h"
#include "support/temp_path.h"

namespace {

eng::sdk::LocalNotification reminder(int id, double hours) {
    eng::sdk::LocalNotification n;
    n.id = id;
    n.delay_hours = hours;
    n.title = "t";
    return n;
}

}  // namespace

// A launch clears the schedule and sends a reminder a day for two weeks: the file is written
// when the frame ends, whole, not once per change.
TEST(NotificationSchedule, ALaunchsChangesReachTheFileOnceAtTheEndOfTheFrame) {
    const std::string dir = eng::test::unique_temp_dir();
    const std::string path = dir + "/notifications.json";
    eng::test::Harness h;
    auto& n = eng::sdk::notifications();
    n.settings().schedule_path = path;
    n.cancel_all();
    for (int day = 1; day <= 14; ++day) EXPECT_EQ(n.send(reminder(day, 24.0 * day)), "");
    EXPECT_FALSE(std::filesystem::exists(path)) << "written before the frame ended";
    h.step();
    std::vector<eng::sdk::LocalNotification> read;
    std::string error;
    ASSERT_TRUE(eng::sdk::Notifications::read_file(path, read, error)) << error;
    EXPECT_EQ(read.size(), 14u);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A FIFO or folder where the temporary file goes is refused at once; the reason names it.
TEST(NotificationSchedule, AFifoOrFolderInPlaceOfTheTemporaryFileIsRefusedAtOnce) {
    const std::string dir = eng::test::unique_temp_dir();
    const std::string path = dir + "/notifications.json";
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        std::filesystem::remove_all(path + ".tmp");
        if (fifo)
            ASSERT_EQ(mkfifo((path + ".tmp").c_str(), 0600), 0);
        else
            std::filesystem::create_directory(path + ".tmp");
        eng::test::Harness h;
        auto& n = eng::sdk::notifications();
        n.settings().schedule_path = path;
        n.send(reminder(1, 24));
        n.flush();
        EXPECT_NE(n.last_error().find(path + ".tmp is a"), std::string::npos) << n.last_error();
        EXPECT_TRUE(std::filesystem::exists(path + ".tmp")) << "what was there is left alone";
    }
}

// Every number is checked against its range before it is converted; the fault names the file,
// the entry and the field.
TEST(NotificationSchedule, AScheduleWithNumbersOutOfRangeIsRefusedNamingTheField) {
    const std::string dir = eng::test::unique_temp_dir();
    const std::string path = dir + "/notifications.json";
    struct Case {
        const char* entry;
        const char* field;
    } cases[] = {
        {R"({"id": 1e30})", "notifications[0].id"},
        {R"({"id": -1})", "notifications[0].id"},
        {R"({"id": 2.5})", "notifications[0].id"},
        {R"({"id": 1, "delay_hours": 1e308})", "notifications[0].delay_hours"},
        {R"({"id": 1, "delay_hours": -3})", "notifications[0].delay_hours"},
        {R"({"id": 1, "scheduled_at": 1e300})", "notifications[0].scheduled_at"},
        {R"({"id": 1, "title": 7})", "notifications[0].title"},
        {R"({"id": 1, "sound": "yes"})", "notifications[0].sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::ofstream(path) << R"({"notifications": [)" << c.entry << "]}";
        std::vector<eng::sdk::LocalNotification> read;
        std::string error;
        EXPECT_FALSE(eng::sdk::Notifications::read_file(path, read, error));
        EXPECT_EQ(error.rfind(path + ": " + c.field + ":", 0), 0u) << error;
    }
    std::ofstream(path) << R"({"notifications": )" << std::string(100, '[') << std::string(100, ']')
                        << "}";
    std::vector<eng::sdk::LocalNotification> read;
    std::string error;
    EXPECT_FALSE(eng::sdk::Notifications::read_file(path, read, error));
    EXPECT_NE(error.find("nests lists and objects"), std::string::npos) << error;
}
