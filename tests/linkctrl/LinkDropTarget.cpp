// A drop target in a process of its own, for the drag-and-drop test on a real X server: shows a
// window at the given place, prints "ready" once it is shown, and writes what a drop delivers
// into files in the given directory (one file per MIME type asked for, plus the list of the
// types offered), then quits.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

const char kUrlFormat[] = "application/x-qt-windows-mime;value=\"UniformResourceLocator\"";

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

class DropWindow : public QWidget {
public:
    explicit DropWindow(QString directory) : m_directory(std::move(directory)) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        const QMimeData* mime = event->mimeData();
        WriteFile(m_directory + "/formats", mime->formats().join('\n').toUtf8());
        WriteFile(m_directory + "/uri-list", mime->data("text/uri-list"));
        WriteFile(m_directory + "/url-format", mime->data(kUrlFormat));
        WriteFile(m_directory + "/action", QByteArray::number(int(event->proposedAction())));
        event->acceptProposedAction();
        // Written last: the test reads the others once this one exists.
        WriteFile(m_directory + "/done", "1");
        QTimer::singleShot(200, qApp, &QApplication::quit);
    }

private:
    QString m_directory;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s directory x y width height\n", argv[0]);
        return 2;
    }
    DropWindow window(QString::fromLocal8Bit(argv[1]));
    window.setWindowTitle("drop target");
    window.setGeometry(QString(argv[2]).toInt(), QString(argv[3]).toInt(), QString(argv[4]).toInt(),
                       QString(argv[5]).toInt());
    window.show();
    QTimer::singleShot(300, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    // Never outlive the test that started it.
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
