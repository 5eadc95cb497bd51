// What the start costs, counted: the language file is read once per language
// choice, and the controller's identity is read only where a step of the
// start asks for it.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>

#include "AppState.h"
#include "frame_fixture.h"
#include "resource.h"
#include "ui/app.h"

namespace {

// Opens of the files in one folder, as the kernel reports them.
class OpenWatch {
 public:
  explicit OpenWatch(const std::filesystem::path& folder) : fd_(::inotify_init1(IN_NONBLOCK)) {
    // Closes between the opens keep the kernel from merging them into one event.
    ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE);
  }
  ~OpenWatch() { ::close(fd_); }
  // File names opened since the last call, once per open.
  std::vector<std::string> Take() {
    std::vector<std::string> opened;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
        const auto* event = reinterpret_cast<inotify_event*>(p);
        if (event->mask & IN_OPEN) opened.emplace_back(event->name);
      }
    return opened;
  }

 private:
  int fd_;
};

using Names = std::vector<std::string>;

TEST_F(FrameTest, LanguageFileIsReadOncePerLanguageChoice) {
  OpenWatch watch(language_dir / "lang");
  StartWithDevices();
  ClickRow(1);
  ClickRow(0);
  EXPECT_EQ(watch.Take(), Names{"English.ini"}) << "every caption of the start, the pages and the clicks";

  auto& selector = dlg->Item<ui::ComboBox>(IDC_LANGUAGE_COMBO);
  ASSERT_TRUE(selector.UserSelect(1));
  ui::PumpMessages();
  EXPECT_EQ(watch.Take(), Names{"German.ini"});
  ASSERT_TRUE(selector.UserSelect(1));
  ui::PumpMessages();
  EXPECT_EQ(watch.Take(), Names{"German.ini"}) << "choosing the same language again reads its file again";
}

// A machine with PCT controllers only, so that the first device is a PCT controller.
class PctOnlyStartTest : public FrameTest {
 protected:
  nlohmann::json profile() const override {
    auto p = FrameTest::profile();
    p["devices"] = nlohmann::json::array({Pct(), Pct("0x0102")});
    return p;
  }

  // Firmware-id reads and XML-id reads of the first controller since the last mark.
  std::pair<std::size_t, std::size_t> IdentityReads() const {
    std::size_t firmware = 0, xml = 0;
    for (const std::string& answer : reports_answered("pct1")) {
      // The identity read asks for 16 bytes; the enumeration's class check for 32.
      if (answer.rfind("F2 ", 0) == 0 && answer.size() == 16 * 3 - 1) ++firmware;
      if (answer.rfind("F4 ", 0) == 0) ++xml;
    }
    return {firmware, xml};
  }
};

// The device-button rebuild reads the identity of the controller it makes
// active, and the information page reads it again when it is first painted.
const std::pair<std::size_t, std::size_t> kRebuildAndFirstPaint{2, 2};

TEST_F(PctOnlyStartTest, StartReadsTheIdentityForTheRebuildAndTheFirstPaintOnly) {
  StartWithDevices();
  ASSERT_EQ(ShownPage(), &dlg->pct_general);
  EXPECT_EQ(IdentityReads(), kRebuildAndFirstPaint);
}

TEST_F(PctOnlyStartTest, ProgramStartedWithoutDisplayReadsNoMoreIdentityForItsPicture) {
  const auto shot = machine_dir() / "main-window.png";
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("VELMORA_SCREENSHOT", shot.c_str(), 1);
  const auto run = velmora_test::run_program("Velmora", {});
  ::unsetenv("VELMORA_SCREENSHOT");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_EQ(IdentityReads(), kRebuildAndFirstPaint);
}

}  // namespace
