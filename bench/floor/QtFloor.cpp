// The floor under the game's start and memory: a Qt 6 Widgets program with the game's window and
// nothing else. The same menu bar (the game's own captions, in IPA P Gothic, Fusion style) over a
// 320 x 480 view painted in one colour at once; no game, no sound, no SDL, no pictures. What it
// takes to its first coloured pixels, and the memory it holds, no program built on this toolkit
// with this window can go under. bench/qt-floor.sh measures it beside the game.
#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

#include "platform/Menu.h"

namespace {
class View : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0x30, 0x60, 0xC0)); }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("fusion"));
    for (const char* kind : {"QMenuBar", "QMenu"}) {
        QFont font = QApplication::font(kind);
        font.setFamilies({QStringLiteral("IPAPGothic"), font.family()});
        QApplication::setFont(font, kind);
    }
    QMainWindow window;
    QMenu* menu = nullptr;
    for (const MenuItemInfo& info : MenuItems()) {
        const QString caption = QString::fromUtf8(info.Caption.data(), static_cast<int>(info.Caption.size()));
        if (info.TopLevel)
            menu = window.menuBar()->addMenu(caption);
        else if (info.Caption == "-")
            menu->addSeparator();
        else
            menu->addAction(caption);
    }
    auto* view = new View;
    view->setFixedSize(320, 480);
    window.setCentralWidget(view);
    window.show();
    return QApplication::exec();
}
