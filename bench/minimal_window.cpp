// The yardstick for tarnwick's start-up: the least a Qt Widgets program does to show one window.
// With --text it shows a line of Arial text as well, to tell the cost of the fonts apart.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(489, 280); // the size of tarnwick's splash
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("Tarnwick"), &window);
        label->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    }
    window.show();
    return QApplication::exec();
}
