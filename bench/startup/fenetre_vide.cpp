// The smallest Qt Widgets program that shows a window: the yardstick for the editor's start-up time.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("fenetre_vide"));
    fenetre.show();
    return app.exec();
}
