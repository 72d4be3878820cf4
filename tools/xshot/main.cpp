// orvel-xshot OUT.png [WINDOW]: what the X display shows, the whole screen or one window (an X
// window id, decimal or 0x hex), as a PNG file.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: orvel-xshot OUT.png [WINDOW]\n";
    return 2;
  }
  const WId window = argc == 3 ? std::stoull(argv[2], nullptr, 0) : 0;
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
  if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::cerr << "orvel-xshot: cannot grab or write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
