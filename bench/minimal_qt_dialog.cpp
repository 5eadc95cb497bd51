// The yardstick of the start benchmark: a dialog with a list, a button and a
// text, shown until it has painted, then saved as a PNG like the settings
// program's start without a display (VELMORA_SCREENSHOT names the file).
// VELMORA_DIALOG_SIZE ("<width>x<height>") gives it the program's window size,
// so both save a picture of the same number of pixels.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget;
  list->addItems({"Information", "Mouse", "Sound"});
  layout->addWidget(list);
  layout->addWidget(new QLabel("Firmware Version:"));
  layout->addWidget(new QPushButton("Search Device"));
  int width = 0, height = 0;
  if (const char* size = std::getenv("VELMORA_DIALOG_SIZE"); size && std::sscanf(size, "%dx%d", &width, &height) == 2)
    dialog.setFixedSize(width, height);
  dialog.show();
  QApplication::processEvents();
  const char* file = std::getenv("VELMORA_SCREENSHOT");
  return file && dialog.grab().save(QString::fromUtf8(file), "PNG") ? 0 : 1;
}
