// A window with an editor that takes drops through a drop target, for the drag tests. It
// prints what the target reports, one line per event, and ends after the first drop:
//     enter EFFECT / leave / drop FORMAT EFFECT title=TITLE text=TEXT
// (CR and LF in texts printed as \r and \n).
#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>
#include <string>

#include "desktop/text_target.h"

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

const char* EffectName(desktop::TDropEffect effect) {
    switch (effect) {
        case desktop::TDropEffect::deCopy:
            return "copy";
        case desktop::TDropEffect::deMove:
            return "move";
        case desktop::TDropEffect::deLink:
            return "link";
        case desktop::TDropEffect::deNone:
            break;
    }
    return "none";
}

void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using enum desktop::TDropTextFormat;
    QApplication app(argc, argv);
    QWidget form;
    form.setWindowTitle("drop window");
    form.setGeometry(520, 60, 300, 240);
    QPlainTextEdit editor(&form);
    editor.setGeometry(10, 10, 280, 220);
    desktop::TZVTextTarget target(&form);
    target.SetAcceptTextFormats({dtfURL, dtfText, dtfFiles});
    target.SetAcceptorControl(&editor);
    desktop::TDropEffect lastEffect = desktop::TDropEffect::deNone;
    target.OnDragEnter = [](desktop::TZVTextTarget&, desktop::TDropEffect effect, int32_t,
                            int32_t) { Print(std::string("enter ") + EffectName(effect)); };
    target.OnDragOver = [&](desktop::TZVTextTarget&, desktop::TDropEffect effect, int32_t,
                            int32_t) { lastEffect = effect; };
    target.OnDragLeave = [](desktop::TZVTextTarget&) { Print("leave"); };
    target.OnDrop = [&](desktop::TZVTextTarget& sender, QWidget*, const std::string& text, int32_t,
                        int32_t) {
        Print("drop " + std::to_string(static_cast<int>(sender.DroppedFormat())) + " " +
              EffectName(lastEffect) + " title=" + sender.URLTitle() + " text=" + Escaped(text));
        // Ends once the answer to the drop has gone out to the source.
        QTimer::singleShot(300, qApp, &QApplication::quit);
    };
    form.show();
    QTimer::singleShot(500, &form, [&editor] {
        const QPoint center = editor.mapToGlobal(editor.rect().center());
        Print("ready " + std::to_string(center.x()) + " " + std::to_string(center.y()));
    });
    return app.exec();
}
