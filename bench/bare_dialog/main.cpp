// The yardstick for the calculator's start-up: the smallest Qt dialog there is, one label.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Bare dialog");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Mehrwertsteuerberechnung"));
    dialog.show();
    return app.exec();
}
