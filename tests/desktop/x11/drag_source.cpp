// A window to drag from in the drag tests: pressing the mouse on it and moving starts a drag
// of what the command line names; the effect the drop target chose is printed when the drag
// ends, and the program ends a little later.
//
//     drag_source link URL TITLE     a web link with its title, and the link as text
//     drag_source files PATH...      files, and their paths as text
//     drag_source uris URI...        a file list as given, each URI already percent-encoded
//                                    (so a name may hold any byte), as a file manager offers it
//     drag_source bigtext BYTES      plain text of that many bytes
//     drag_source text TEXT          plain text only
//     drag_source other              data of a kind no drop target takes
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

QMimeData* MakeData(const QStringList& args) {
    auto* data = new QMimeData;
    const QString kind = args.value(1);
    if (kind == "link") {
        const QByteArray url = args.value(2).toUtf8();
        data->setData("text/uri-list", url + "\r\n");
        data->setData("_NETSCAPE_URL", url + "\n" + args.value(3).toUtf8());
        data->setData("text/plain", url);
    } else if (kind == "files") {
        QList<QUrl> urls;
        for (const QString& path : args.mid(2)) urls.push_back(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        data->setData("text/plain", args.mid(2).join('\n').toUtf8());
    } else if (kind == "uris") {
        QByteArray list;
        for (const QString& uri : args.mid(2)) list += uri.toLatin1() + "\r\n";
        data->setData("text/uri-list", list);
    } else if (kind == "bigtext") {
        data->setData("text/plain", QByteArray(args.value(2).toInt(), 'x'));
    } else if (kind == "other") {
        data->setData("application/x-test-other", "other");
    } else {
        data->setData("text/plain", args.value(2).toUtf8());
    }
    return data;
}

const char* ActionName(Qt::DropAction action) {
    switch (action) {
        case Qt::CopyAction:
            return "copy";
        case Qt::MoveAction:
            return "move";
        case Qt::LinkAction:
            return "link";
        default:
            return "none";
    }
}

class SourceWindow : public QWidget {
  public:
    explicit SourceWindow(QStringList args) : args_(std::move(args)) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override { pressedAt_ = event->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (dragging_ || !(event->buttons() & Qt::LeftButton)) return;
        if ((event->position().toPoint() - pressedAt_).manhattanLength() <
            QApplication::startDragDistance()) {
            return;
        }
        dragging_ = true;
        auto* drag = new QDrag(this);
        drag->setMimeData(MakeData(args_));
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction);
        std::printf("dragged %s\n", ActionName(result));
        std::fflush(stdout);
        // The drag ends when the drop is sent; the target fetches the data after that, so
        // the program stays a while longer to hand it over.
        QTimer::singleShot(3000, qApp, &QApplication::quit);
    }

  private:
    QStringList args_;
    QPoint pressedAt_;
    bool dragging_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SourceWindow window(app.arguments());
    window.setWindowTitle("drag source");
    window.setGeometry(40, 60, 240, 200);
    window.show();
    // The test takes the window's place from here once it is on the screen.
    QTimer::singleShot(500, &window, [&window] {
        const QPoint center = window.mapToGlobal(window.rect().center());
        std::printf("ready %d %d\n", center.x(), center.y());
        std::fflush(stdout);
    });
    return app.exec();
}
