// The yardstick for tarnwick's start-up: the least a Qt Widgets program does to show one window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(489, 280); // the size of tarnwick's splash
    window.show();
    return QApplication::exec();
}
