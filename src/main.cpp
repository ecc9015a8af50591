#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere Rira-Vira"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quillmere Rira-Vira"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
