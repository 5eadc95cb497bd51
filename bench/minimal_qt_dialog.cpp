// The yardstick of the start benchmark: a dialog with a list, a button and a
// text, shown until it has painted, then saved as a PNG like the settings
// program's start without a display (VELMORA_SCREENSHOT names the file).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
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
  dialog.show();
  QApplication::processEvents();
  const char* file = std::getenv("VELMORA_SCREENSHOT");
  return file && dialog.grab().save(QString::fromUtf8(file), "PNG") ? 0 : 1;
}
